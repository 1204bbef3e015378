#include "src/posts/cache_listing.h"

#include <algorithm>

#include "platform/parallel.h"
#include "src/posts/cache_reading.h"
#include "src/site/post_files.h"

namespace inkharbour::cache {
namespace {

std::vector<std::string> known_suffixes(const ProjectConfig& config) {
  std::vector<std::string> suffixes;
  if (!config.content_paths) return suffixes;
  for (const auto& [lang, paths] : config.content_paths->langs) {
    if (!paths.suffix.empty()) suffixes.push_back(paths.suffix);
  }
  return suffixes;
}

PostFileListing scan_blog_files(const Path& folder, const ProjectConfig& config, std::string_view lang,
                                const platform::Enclosure& within) {
  auto listing = scan_post_files(folder, &within, sections_of(config));
  // Languages with suffixes share their folders, so each reads only its own files.
  if (const auto known = known_suffixes(config); !known.empty()) {
    const LangPaths* paths = find_lang_paths(config, lang);
    const std::string suffix = paths ? paths->suffix : "";
    size_t kept = 0;
    for (size_t j = 0; j < listing.files.size(); ++j) {
      if (!matches_language_suffix(known, suffix, std::string_view(listing.files[j]))) continue;
      if (kept != j) {
        listing.files[kept] = std::move(listing.files[j]);
        listing.listed_beside[kept] = listing.listed_beside[j];
      }
      ++kept;
    }
    listing.files.resize(kept);
    listing.listed_beside.resize(kept);
  }
  return listing;
}

bool is_recent(const std::optional<FileVersion>& version, Clock::time_point now) {
  return version && version->is_recent(now);
}

/// Whether the folders show that they list what they listed for `kept`.
bool still_lists(const Listing& kept, const OpenFolders& open) {
  if (!kept.trusted || open.folder->version(".") != kept.version) return false;
  for (const auto& [name, version] : kept.subfolders) {
    if (open.folder->version(name) != version) return false;
  }
  return !kept.drafts_apart || (open.apart ? open.apart->version(".") : std::nullopt) == kept.apart_version;
}

/// Lists a folder afresh, with `open` made its open folders.
std::shared_ptr<const Listing> list_afresh(const FolderRead& read, const ProjectConfig& config,
                                           const ReadContext& context, Clock::time_point now,
                                           OpenFolders& open) {
  auto found = read.is_blog() ? scan_blog_files(read.folder, config, read.lang, context.within)
                              : scan_network_post_files(read.folder, context.within);
  open.folder = std::move(found.folder);
  auto listing = std::make_shared<Listing>(Listing{.files = std::move(found.files),
                                                   .version = found.version,
                                                   .subfolders = std::move(found.subfolders)});
  bool recent = is_recent(listing->version, now) ||
                std::ranges::any_of(listing->subfolders, [&](const auto& sub) { return is_recent(sub.second, now); });
  if (read.is_blog()) {
    for (size_t j = 0; j < listing->files.size(); ++j) {
      const std::string teaser = teaser_file_name(listing->files[j]);
      listing->teaser_beside.push_back(found.lists_beside(j, teaser.substr(teaser.rfind('/') + 1)));
    }
    if (const auto apart = teasers_apart_folder(context.teasers, read.folder)) {
      listing->drafts_apart = true;
      listing->teaser_apart.resize(listing->files.size());
      if (auto opened = platform::OpenFolder::open(*apart)) {
        listing->apart_version = opened->version(".");
        recent |= is_recent(listing->apart_version, now);
        std::vector<std::string> names;
        for (auto& entry : opened->entries().value_or(std::vector<platform::FolderEntry>{})) {
          names.push_back(std::move(entry.name));
        }
        for (size_t j = 0; j < listing->files.size(); ++j) {
          // A bundle's teasers apart are in a folder of its name: their file is looked at when it exists.
          const std::string teaser = teaser_file_name(listing->files[j]);
          listing->teaser_apart[j] = std::ranges::binary_search(names, teaser.substr(0, teaser.find('/')));
        }
        open.apart = *std::move(opened);
      }
    }
  }
  listing->has_links = found.has_links;
  listing->trusted = open.folder && !found.has_links && !recent;
  return listing;
}

}  // namespace

bool still_there(const FolderRead& read, const ReadContext& context) {
  const Listing& listing = *read.listing;
  if (platform::file_version(read.folder) != listing.version) return false;
  if (!listing.drafts_apart) return true;
  const auto apart = teasers_apart_folder(context.teasers, read.folder);
  return (apart ? platform::file_version(*apart) : std::nullopt) == listing.apart_version;
}

std::pair<std::vector<FolderRead>, std::vector<OpenFolders>> folder_reads(
    const Path& site, const ProjectConfig& config, const std::vector<std::string>& langs,
    const ReadContext& context, Clock::time_point now, const std::vector<FolderRead>* last,
    const std::vector<char>& clean) {
  std::vector<FolderRead> reads;
  for (const auto& lang : langs) {
    // A language given twice would read the same again.
    if (std::ranges::count(langs, lang) > 1 && &lang != &*std::ranges::find(langs, lang)) continue;
    const auto blog = language_folders(config, site, lang);
    if (config.drafts == Drafts::flag) {
      reads.push_back({blog.published, lang, Place::blog_flagged});
    } else {
      reads.push_back({blog.queue, lang, Place::blog_queue});
      reads.push_back({blog.published, lang, Place::blog_published});
    }
    for (const Network network : kNetworks) {
      const auto folders = network_folders(config, site, network, lang);
      reads.push_back({folders.queue, lang, Place::network_queue, network});
      reads.push_back({folders.published, lang, Place::network_published, network});
    }
  }
  if (last && last->size() != reads.size()) last = nullptr;
  static const auto kNothing = std::make_shared<const Listing>();
  std::vector<OpenFolders> open(reads.size());
  const auto before_of = [&](size_t i) { return last && (*last)[i].same_folder(reads[i]) ? &(*last)[i] : nullptr; };
  // A look at a clean read's folder is quicker than a thread's start.
  std::vector<size_t> looked_at;
  for (size_t i = 0; i < reads.size(); ++i) {
    const FolderRead* before = before_of(i);
    if (before && i < clean.size() && clean[i] && still_there(*before, context)) {
      reads[i].listing = before->listing;
      reads[i].clean = true;
    } else {
      looked_at.push_back(i);
    }
  }
  platform::parallel_for(looked_at.size(), cores(), [&](size_t k) {
    const size_t i = looked_at[k];
    FolderRead& read = reads[i];
    read.listing = kNothing;
    const FolderRead* before = before_of(i);
    if (before && before->listing->trusted) {
      if (auto folder = platform::OpenFolder::open(read.folder)) {
        // The folder opened is the one to judge, and the system tells its real path in one answer.
        const auto real = folder->real_path();
        if (real ? !context.within.holds_real(*real) : !context.within.holds(read.folder)) return;
        open[i].folder = *std::move(folder);
        if (const auto apart = before->listing->drafts_apart ? teasers_apart_folder(context.teasers, read.folder)
                                                              : std::nullopt) {
          if (auto opened = platform::OpenFolder::open(*apart)) open[i].apart = *std::move(opened);
        }
        if (still_lists(*before->listing, open[i])) {
          read.listing = before->listing;
          return;
        }
      }
    }
    open[i] = {};
    read.listing = list_afresh(read, config, context, now, open[i]);  // Which judges the folder itself.
  });
  return {std::move(reads), std::move(open)};
}

}  // namespace inkharbour::cache
