#include "src/posts/site_stamps.h"

#include <algorithm>
#include <set>

#include "platform/files.h"
#include "src/posts/plan.h"
#include "src/posts/teasers.h"
#include "src/site/post_files.h"
#include "src/site/site_folders.h"
#include "src/site/site_settings.h"

namespace inkharbour {
namespace {

std::set<Path> watched_folders(const Path& site, const ProjectConfig& config) {
  std::set<Path> folders;
  const auto watch = [&](const PostFolders& pair) { folders.insert({pair.queue, pair.published}); };
  for (const auto& lang : site_languages(config.content_paths)) {
    watch(language_folders(config, site, lang));
    for (const Network network : kNetworks) watch(network_folders(config, site, network, lang));
  }
  return folders;
}

void add_stamp(std::vector<FileStamp>& stamps, Path path) {
  if (const auto info = platform::file_info(path)) stamps.push_back({std::move(path), info->modified});
}

/// Saving an index file in place does not change the time of its folder.
void add_bundle_stamps(std::vector<FileStamp>& stamps, const Path& bundle) {
  for (const auto& entry : platform::folder_entries(bundle)) {
    if (entry.is_file && is_bundle_index_name(entry.name)) add_stamp(stamps, bundle / entry.name);
  }
}

/// The teasers of drafts that are kept apart from their posts, at any depth.
void add_files_below(std::vector<FileStamp>& stamps, const Path& folder) {
  for (const auto& entry : platform::folder_entries(folder)) {
    if (entry.is_file) add_stamp(stamps, folder / entry.name);
    if (entry.is_folder) add_files_below(stamps, folder / entry.name);
  }
}

}  // namespace

std::vector<FileStamp> site_file_stamps(const Path& site) {
  const auto config = load_project_config(site);
  std::vector<FileStamp> stamps;
  add_stamp(stamps, plan_path(site));
  const TeaserLayout teasers = teaser_layout(site, config);
  if (teasers.drafts_apart) add_files_below(stamps, teaser_files_root(teasers));
  for (const auto& folder : watched_folders(site, config)) {
    for (const auto& entry : platform::folder_entries(folder)) {
      add_stamp(stamps, folder / entry.name);
      if (entry.is_folder) add_bundle_stamps(stamps, folder / entry.name);
    }
    // Where posts lie within sections, a change deep down shows in no folder above it.
    if (config.drafts == Drafts::flag) {
      for (auto& post : list_post_files(folder, nullptr, sections_of(config))) {
        if (post.parent_path() != folder && !is_bundle_index_name(platform::file_name_of(post)))
          add_stamp(stamps, std::move(post));
      }
    }
  }
  // The list is all but sorted by now, and comparing paths is dear.
  if (!std::ranges::is_sorted(stamps)) std::ranges::sort(stamps);
  return stamps;
}

}  // namespace inkharbour
