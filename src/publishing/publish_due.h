#pragma once

// Publishing the blog drafts whose publish time has come.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "src/posts/file_moves.h"
#include "src/publishing/publish.h"
#include "src/publishing/site_files.h"

namespace inkharbour {

struct DuePublish {
  std::string name;  ///< As the plan knows the draft: en/my-post.md.
  Result<PublishOutcome> result;
};

struct DueRun {
  /// What was added to the generator's settings to keep Inkharbour's files out of the site's build.
  std::vector<std::string> notes;
  /// What runs that were cut off had left half done, and that this one finished first.
  std::vector<FinishedMoves> finished;
  std::vector<DuePublish> drafts;  ///< Earliest publish time first.
  /// The site's commands, where a run cut off after moving a post had left them undone.
  std::optional<SiteCommandRuns> due_commands;
  /// Drafts are due, but another window or command is publishing this site's, so none was touched.
  bool skipped = false;
  /// Why nothing of the site was looked at: see check_site_files.
  std::optional<Error> unreadable;
};

/// What to tell the user about a skipped site, after its name.
inline constexpr std::string_view kDueRunSkipped =
    "skipped: another Inkharbour is publishing this site's due drafts";
/// What to tell the user about a site that cannot be read, before the reason.
inline constexpr std::string_view kDueRunUnreadable = "nothing was published: ";

/// Publishes the site's due drafts. One that fails its checks is held back and loses its publish time.
DueRun publish_due_posts(const Path& site);

/// The publish-due command, for a site folder, "--all", or (with no argument) the open site. Prints a line
/// per due draft and gives the exit code: 0, 1 when anything failed, 2 when there is no site to work on.
int publish_due(std::optional<std::string_view> argument);

}  // namespace inkharbour
