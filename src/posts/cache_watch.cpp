/*
 * Works out which folders a watch must cover for one read, and gives up with nullopt as soon as it
 * meets something whose changes could go unheard. The read's own folder and its subfolders come
 * first, then the separate teaser folder with those folders below it that exist.
 */
#include "src/posts/cache_watch.h"

namespace inkharbour::cache {

bool any_linked(const std::vector<Stamps>& stamps) {
  const auto linked = [](const std::optional<FileVersion>& stamp) { return stamp && stamp->links > 1; };
  return std::ranges::any_of(stamps, [&](const Stamps& stamp) {
    return linked(stamp.post) || linked(stamp.teaser) || linked(stamp.stray_teaser);
  });
}

std::optional<std::vector<Path>> watched_folders(const FolderRead& read, const std::vector<Stamps>& stamps,
                                                 const ReadContext& context) {
  const Listing& listing = *read.listing;
  if (listing.has_links || any_linked(stamps)) return std::nullopt;
  std::vector<Path> folders;
  if (listing.version) {
    if (!platform::hears_every_change(read.folder)) return std::nullopt;
    folders.push_back(read.folder);
    for (const auto& [name, version] : listing.subfolders) {
      if (!version) return std::nullopt;
      folders.push_back(read.folder / name);
    }
  }
  const auto apart = listing.drafts_apart ? teasers_apart_folder(context.teasers, read.folder) : std::nullopt;
  if (apart && listing.apart_version) {
    if (!platform::hears_every_change(*apart)) return std::nullopt;
    folders.push_back(*apart);
    // A bundle's or a section's teasers lie in folders of its names below it; one yet to come is heard
    // in the folder above it.
    std::set<std::string> below;
    for (size_t j = 0; j < listing.files.size(); ++j) {
      if (!listing.teaser_apart[j]) continue;
      const std::string teaser = teaser_file_name(listing.files[j]);
      // A teaser named "a/b/c.md" adds "a" and then "a/b", so folders at each depth are listed and
      // not just the innermost. The set keeps a folder that several teasers share from being
      // listed twice.
      for (size_t slash = teaser.find('/'); slash != std::string::npos; slash = teaser.find('/', slash + 1))
        below.insert(teaser.substr(0, slash));
    }
    for (const auto& name : below) {
      if (platform::is_folder(*apart / name)) folders.push_back(*apart / name);
    }
  }
  return folders;
}

}  // namespace inkharbour::cache
