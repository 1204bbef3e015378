/*
 * Moves what is filed under a language code to the new code: the plan, the record of copies, and
 * each network's queue and published folders.
 */
#include "src/crosspost/language_change.h"

#include <fmt/core.h>

#include "platform/files.h"
#include "src/crosspost/record.h"
#include "src/posts/plan.h"

namespace inkharbour {
namespace {

Result<> move_posts_folder(const Path& from, const Path& to) {
  // An empty folder counts as done, so unused networks cause no error.
  if (platform::folder_entries(from).empty()) return {};
  // Renaming needs the parent folder to exist. If it can't be made, the rename is skipped and that
  // error is kept.
  auto moved = platform::create_folders(to.parent_path());
  if (moved) moved = platform::rename_path(from, to);
  return with_context(
      moved, fmt::format("couldn't move {} to {}", platform::path_text(from), platform::path_text(to)));
}

}  // namespace

Result<> carry_over_language(const ProjectConfig& config, const Path& site, const std::string& old_code,
                             const std::string& new_code) {
  // No step depends on another, so one that fails does not hold back the rest.
  std::vector<Result<>> steps{plan_rename_language(site, old_code, new_code),
                              crossposts_rename_language(site, old_code, new_code)};
  for (Network network : kNetworks) {
    const PostFolders from = network_folders(config, site, network, old_code);
    const PostFolders to = network_folders(config, site, network, new_code);
    steps.push_back(move_posts_folder(from.queue, to.queue));
    steps.push_back(move_posts_folder(from.published, to.published));
  }
  // Results are looked at only after all steps have run; the first failure in their order is the
  // one returned.
  for (const Result<>& step : steps) TRY(step);
  return {};
}

}  // namespace inkharbour
