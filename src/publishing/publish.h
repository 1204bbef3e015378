#pragma once

// Taking one post out of its queue. Both operations block; neither runs the pre-publish checks.

#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "src/publishing/site_commands.h"
#include "src/site/post_dates.h"
#include "src/site/project_config.h"
#include "src/site/site_folders.h"

namespace inkharbour {

struct PublishOutcome {
  Path path;                          ///< The published file.
  std::optional<CommandRun> publish;  ///< None when the command did not run, as for `deploy`.
  std::optional<CommandRun> deploy;

  /// Whether no command that ran failed.
  bool commands_ok() const { return (!publish || publish->ok) && (!deploy || deploy->ok); }

  bool operator==(const PublishOutcome&) const = default;
};

/// Marks a blog draft published and dates it `moment` (else now), moves it into the blog folder, forgets
/// its plan entry and runs the site's commands. A command that fails is part of the outcome, not an error.
/// `filename` is relative to the language's queue folder: my-post.md or my-post/index.md.
Result<PublishOutcome> publish_post_file(const Path& site, std::string_view lang, std::string_view filename,
                                         const ProjectConfig& config,
                                         const std::optional<PostMoment>& moment = std::nullopt);

/// Marks a queued network post as posted at `moment` (else today) and moves it, with its media, among
/// the posted ones; under the next free name when one posted before has its name. Gives where it went.
Result<Path> publish_network_post(const Path& site, const ProjectConfig& config, Network network,
                                  std::string_view lang, std::string_view filename,
                                  const std::optional<PostMoment>& moment = std::nullopt);

struct PostedRecord {
  Path path;
  std::optional<std::string> url;  ///< The address that was written into the post.
};

/// publish_network_post for a post that went out by hand. `url`, where it is on the network, is kept in
/// the post when it is a web address.
Result<PostedRecord> record_network_post(const Path& site, const ProjectConfig& config, Network network,
                                         std::string_view lang, std::string_view filename,
                                         const std::optional<PostMoment>& moment, std::string_view url);

/// One line for the user, such as "Published my-post.md; hugo ran. Deployed."
std::string describe_publish_outcome(const PublishOutcome& outcome);

/// The site's publish command, and its deploy command where it deploys after publishing: what runs after
/// a post went into the blog. None ran when the site has neither.
struct SiteCommandRuns {
  std::optional<CommandRun> publish;
  std::optional<CommandRun> deploy;
  /// Due commands that a run which was cut off had already started: not run again, since they may have
  /// done their work (a deploy twice is worse than none).
  bool started_before_cut = false;

  bool ok() const { return (!publish || publish->ok) && (!deploy || deploy->ok); }
  bool operator==(const SiteCommandRuns&) const = default;
};

/// A publish notes in the site that its commands are due before it moves anything, marks the note when
/// it starts them, and clears it once they have run. A note that a run cut off left behind means they
/// never started, or, marked, that they started and may or may not have ended.
bool site_commands_due(const Path& site);
/// Runs the commands that such a note asks for, unless it says they had started, and clears it.
SiteCommandRuns run_due_site_commands(const Path& site, const ProjectConfig& config);
/// "The site's commands, which a run that was cut off had left undone: hugo ran. Deployed."
std::string describe_due_site_commands(const SiteCommandRuns& runs);

}  // namespace inkharbour
