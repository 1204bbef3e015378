/*
 * Makes or refreshes a post's copy on another blog and notes it in the site's record. crosspost
 * runs the whole course: it checks the account, looks up the earlier copy, makes the links
 * absolute, sends, and records what came back. The sending itself goes through send_post_copy,
 * which builds the platform's request, exchanges it for an answer and reads the copy from that.
 * The lookup has to come before the sending, since its result decides between an update and a new
 * copy.
 */
#include "src/crosspost/send.h"

#include <fmt/format.h>

#include <utility>

#include "platform/clock.h"
#include "src/site/post_addresses.h"

namespace inkharbour {
namespace {

// For messages only: a copy with no address is named by its id, so id 42 reads as "id 42".
std::string whereabouts(const Copy& copy) { return copy.url.empty() ? "id " + copy.id : copy.url; }

/// An update takes a round trip of its own first.
Result<CrosspostRequest> prepare_ghost_request(const Accounts& accounts, const CrosspostArticle& article,
                                               const std::optional<Copy>& earlier) {
  // One reading of the clock serves both requests below, so the update has to follow the read
  // within the five minutes that a token made from it lasts.
  const auto now = platform::unix_seconds();
  if (!earlier) return ghost_request(accounts, article, std::nullopt, now);

  const auto read = TRY(ghost_read_request(accounts, *earlier, now));
  const auto updated_at = read_ghost_updated_at(
      TRY(send_crosspost_request(read, kCrosspostTargetLabels[CrosspostTarget::ghost])));
  // Going on without the time would mean a request with no update in it, and that makes a second
  // post instead of changing the first.
  if (!updated_at) {
    return fail(
        fmt::format("Ghost didn't say when the earlier copy ({}) was last changed, so it can't be updated",
                    whereabouts(*earlier)));
  }
  return ghost_request(accounts, article, GhostUpdate{earlier->id, *updated_at}, now);
}

Result<CrosspostRequest> prepare_request(CrosspostTarget target, const Accounts& accounts,
                                         const CrosspostArticle& article, const std::optional<Copy>& earlier,
                                         const CrosspostServices& services) {
  switch (target) {
    case CrosspostTarget::devto: return devto_request(accounts, article, earlier, services.devto);
    case CrosspostTarget::hashnode: return hashnode_request(accounts, article, earlier, services.hashnode);
    case CrosspostTarget::wordpress: return wordpress_request(accounts, article, earlier);
    case CrosspostTarget::ghost: return prepare_ghost_request(accounts, article, earlier);
  }
  // The switch names all four targets. A fifth one without a case of its own would reach this
  // line, which is undefined behaviour.
  std::unreachable();
}

/// An unusable record fails the send: it may well hold a copy, which would then be made twice.
Result<std::optional<Copy>> earlier_copy(const platform::Path& site, const PostToCopy& post,
                                         CrosspostTarget target) {
  // No entry for the target gives nullopt, which is a success and means a new copy.
  const auto copies = post_copies(TRY(try_load_crossposts(site)), post.lang, post.filename);
  const auto found = copies.find(target);
  if (found == copies.end()) return std::nullopt;
  return found->second;
}

}  // namespace

Result<SentCopy> crosspost(const platform::Path& site, const ProjectConfig& config, const PostToCopy& post,
                           CrosspostTarget target, const Accounts& accounts,
                           const CrosspostServices& services) {
  const auto label = kCrosspostTargetLabels[target];
  if (!crosspost_target_configured(target, accounts)) {
    return fail(fmt::format(
        "{} isn't set up: add the account under Cross-posting in the settings (the flag at the top right of the window)",
        label));
  }
  const auto earlier = TRY(earlier_copy(site, post, target));

  const auto address =
      post_public_url(config, post.lang, post.filename, post.text, post_own_date(config, post.filename, post.text));
  // Relative links are resolved against the post's own public address, the same one that goes back
  // to the caller as canonical_url.
  const auto article = absolutize_links(post.text, site_address(config), address);
  // Without a site address, only a post with links from the site's root, such as /images/a.png, is
  // turned away; other posts still go out.
  if (site_address(config).empty() && leads_from_site_root(article)) {
    return fail(fmt::format(
        "The site's address isn't known, so the copy's links and pictures would lead into {} itself: set "
        "\"Site address\" under This site in the settings (the flag at the top right of the window)",
        label));
  }
  const auto copy = TRY(send_post_copy(target, accounts, article, earlier, services));
  // By now the copy is out and can't be taken back. If recording a first copy fails, the next send
  // finds no earlier one and makes another, so the error names the copy for the user to find.
  TRY(with_context(
      record_crosspost(site, post.lang, post.filename, target, copy),
      fmt::format("the copy exists on {} ({}) but couldn't be recorded", label, whereabouts(copy))));
  return SentCopy{copy, address};
}

// Reads and writes no record: the caller supplies the earlier copy and has to keep the one
// returned. An update on Ghost makes two round trips here, one of them inside prepare_request.
Result<Copy> send_post_copy(CrosspostTarget target, const Accounts& accounts, const CrosspostArticle& article,
                            const std::optional<Copy>& earlier, const CrosspostServices& services) {
  const auto request = TRY(prepare_request(target, accounts, article, earlier, services));
  const auto answer = TRY(send_crosspost_request(request, kCrosspostTargetLabels[target]));
  return read_crosspost_answer(target, answer);
}

}  // namespace inkharbour
