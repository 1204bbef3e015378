/*
 * Turns a target's written key into its enum value, and tells whether the accounts are filled in
 * for a target, without asking the platform.
 */
#include "src/crosspost/target.h"

#include "base/json_record.h"
#include "base/text.h"

namespace inkharbour {

Result<CrosspostTarget> parse_crosspost_target(std::string_view key) {
  if (const auto target = kCrosspostTargetKeys.parse(key)) return *target;
  return base::unknown_variant(key, kCrosspostTargetKeys.names);
}

bool crosspost_target_configured(CrosspostTarget target, const Accounts& accounts) {
  // A value of nothing but white space counts as unset.
  const auto all_set = [](const auto&... values) { return (!base::is_blank(values) && ...); };
  switch (target) {
    case CrosspostTarget::devto: return all_set(accounts.devto_key);
    case CrosspostTarget::hashnode: return all_set(accounts.hashnode_token, accounts.hashnode_publication);
    case CrosspostTarget::wordpress:
      return all_set(accounts.wordpress_url, accounts.wordpress_user, accounts.wordpress_password);
    // A Ghost admin key is an id and a secret joined by a colon, so one without a colon can't be
    // used.
    case CrosspostTarget::ghost: return all_set(accounts.ghost_url) && accounts.ghost_key.contains(':');
  }
  return false;
}

}  // namespace inkharbour
