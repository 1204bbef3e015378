/*
 * Checks which settings each cross-posting platform needs by blanking them one at a time.
 */
#include "src/crosspost/target.h"

#include <gmock/gmock.h>

#include <tuple>

namespace inkharbour {
namespace {

using enum CrosspostTarget;

TEST(CrosspostTarget, IsConfiguredWhenAllItNeedsIsSet) {
  // Filled in by position, so the order of the fields in Accounts matters here. A lone colon is
  // enough for the Ghost key.
  const Accounts complete{"k", "t", "p", "url", "user", "password", "url", ":"};
  const std::tuple<CrosspostTarget, std::string Accounts::*> needs[] = {
      {devto, &Accounts::devto_key},
      {hashnode, &Accounts::hashnode_token},
      {hashnode, &Accounts::hashnode_publication},
      {wordpress, &Accounts::wordpress_url},
      {wordpress, &Accounts::wordpress_user},
      {wordpress, &Accounts::wordpress_password},
      {ghost, &Accounts::ghost_url},
      {ghost, &Accounts::ghost_key}};
  for (const auto& [needy, field] : needs) {
    auto accounts = complete;
    // Spaces count as unset.
    accounts.*field = "  ";
    for (const auto target : kCrosspostTargets) {
      // Only the platform that needs the blanked field may drop out.
      EXPECT_EQ(crosspost_target_configured(target, accounts), target != needy);
    }
  }
  EXPECT_FALSE(crosspost_target_configured(ghost, {.ghost_url = "url", .ghost_key = "no-colon"}));
}

}  // namespace
}  // namespace inkharbour
