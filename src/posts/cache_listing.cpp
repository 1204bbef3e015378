#include "src/posts/cache_listing.h"

#include <algorithm>
#include <atomic>
#include <numeric>
#include <unordered_map>

#include "base/text.h"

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
    if (!found.listed.empty()) {
      std::vector<std::string> teaser_names;
      for (const std::string& name : found.listed.front()) {
        if (name.ends_with(".social.json")) teaser_names.push_back(name);
      }
      listing->teaser_names = std::make_shared<const std::vector<std::string>>(std::move(teaser_names));
    }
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

/// Whether a listing of the read's folder lists its file `name` as a post.
bool lists_as_post(const FolderRead& read, const ProjectConfig& config, std::string_view name) {
  if (!is_markdown_name(name)) return false;
  if (!read.is_blog()) return true;
  if (name.starts_with("index.") || name.starts_with("_index.")) return false;
  const auto known = known_suffixes(config);
  if (known.empty()) return true;
  const LangPaths* paths = find_lang_paths(config, read.lang);
  return matches_language_suffix(known, paths ? paths->suffix : "", name);
}

std::string_view first_part(std::string_view file) { return file.substr(0, file.find('/')); }

/// Fewer looks than this are made sooner than another thread wakes for them.
constexpr size_t kFewLooks = 32;

using Kind = platform::OpenFolder::Kind;
/// What a name of a folder is now, and where a look found it a plain file, its stamp.
struct Look {
  std::string_view name;
  Kind kind = Kind::missing;
  std::optional<FileVersion> version;
};
using Kinds = std::vector<Look>;

/// What the names heard of in a folder of about `entries` entries are now, and the teaser files beside
/// those that may be new posts, sorted by name: each looked at, or where they are many of the folder's
/// names, all found in one listing of it. A name whose last change heard removed it is gone without a
/// look (`unlooked` tells there was one): a change to it since is heard by the next load. None where one
/// cannot be told.
std::optional<Kinds> kinds_of(const platform::OpenFolder& folder, size_t entries, const HeardFiles& heard,
                              const std::vector<std::string>& teasers, bool& unlooked) {
  Kinds kinds;
  kinds.reserve(heard.size() + teasers.size());
  size_t looks = 0;
  for (const auto& [name, gone] : heard) looks += !gone;
  for (const std::string& name : teasers) looks += !heard.contains(name);
  // A listing of a folder takes about as long as a look at a fifth of its names.
  if (looks <= 64 + entries / 5) {
    // The looks are the system's calls, shared among the cores where they are enough to be worth a
    // thread's wake-up; the heard names' own come first, and only theirs keep the stamp.
    std::vector<size_t> to_look;
    to_look.reserve(looks);
    for (const auto& [name, gone] : heard) {
      if (gone) {
        unlooked = true;
      } else {
        to_look.push_back(kinds.size());
      }
      kinds.push_back({name, Kind::missing});
    }
    const size_t first_teaser = kinds.size();
    for (const std::string& name : teasers) {
      if (heard.contains(name)) continue;
      to_look.push_back(kinds.size());
      kinds.push_back({name, Kind::missing});
    }
    std::atomic<bool> told = true;
    // Even runs of at least kFewLooks each.
    const size_t runs = std::clamp<size_t>(to_look.size() / kFewLooks, 1, cores());
    platform::parallel_for(runs, runs, [&](size_t run) {
      for (size_t k = to_look.size() * run / runs; k < to_look.size() * (run + 1) / runs; ++k) {
        Look& look = kinds[to_look[k]];
        const auto kind = folder.kind(look.name, to_look[k] < first_teaser ? &look.version : nullptr);
        if (kind) {
          look.kind = *kind;
        } else {
          told = false;
        }
      }
    });
    if (!told) return std::nullopt;
  } else {
    std::unordered_map<std::string_view, std::optional<Kind>> wanted;
    wanted.reserve(heard.size() + teasers.size());
    for (const auto& [name, gone] : heard) wanted.emplace(name, Kind::missing);
    for (const std::string& name : teasers) wanted.emplace(name, Kind::missing);
    const auto listed = folder.each_entry([&](std::string_view name, std::optional<Kind> kind) {
      if (const auto found = wanted.find(name); found != wanted.end()) found->second = kind;
    });
    if (!listed) return std::nullopt;
    for (const auto& [name, kind] : wanted) {
      if (!kind) return std::nullopt;
      kinds.push_back({name, *kind});
    }
  }
  std::ranges::sort(kinds, {}, &Look::name);
  return kinds;
}

/// The read's listing made of `before`'s, where the watch heard only of the files `heard` in its folder
/// since `before` was made: only those are looked at. None where any of them is not plainly a file (a
/// folder, a link) or a new post would need its teasers apart looked for: the folder is listed afresh.
std::optional<std::pair<std::shared_ptr<const Listing>, FolderRead::Carried>> list_heard(
    const FolderRead& read, const Listing& before, const HeardFiles& heard, const ProjectConfig& config,
    const ReadContext& context, Clock::time_point now, OpenFolders& open) {
  if (!before.version || before.has_links) return std::nullopt;
  // Where most of the folder changed, a fresh listing of it is as quick.
  if (heard.size() > 256 + before.files.size() / 2) return std::nullopt;
  auto folder = platform::OpenFolder::open(read.folder);
  if (!folder) return std::nullopt;
  const auto real = folder->real_path();
  if (real ? !context.within.holds_real(*real) : !context.within.holds(read.folder)) return std::nullopt;
  // Taken before the names are looked at: a change after it changes it.
  const auto version = folder->version(".");
  // The same folder: a watch hears nothing of one put in its place.
  if (!version || version->device != before.version->device || version->inode != before.version->inode)
    return std::nullopt;
  open.folder = *std::move(folder);
  if (before.drafts_apart) {
    const auto apart = teasers_apart_folder(context.teasers, read.folder);
    if (apart) {
      if (auto opened = platform::OpenFolder::open(*apart)) open.apart = *std::move(opened);
    }
    if ((open.apart ? open.apart->version(".") : std::nullopt) != before.apart_version) return std::nullopt;
  }
  const bool blog = read.is_blog();
  const std::vector<std::string>& files = before.files.all();
  // Where a name is, or would be, in a fresh listing's order: by the name of the folder's entry.
  const auto place_of = [&](std::string_view name) {
    return static_cast<size_t>(std::ranges::lower_bound(files, name, {}, first_part) - files.begin());
  };
  const auto listed_at = [&](std::string_view name) -> std::optional<size_t> {
    const size_t at = place_of(name);
    return at < files.size() && files[at] == name ? std::optional(at) : std::nullopt;
  };
  // A new post's teaser beside it is looked for too, unless the folder's teaser files are known: one
  // whose name the watch did not hear of is as the last listing found it.
  std::vector<std::string> teasers;
  if (blog && !before.teaser_names) {
    for (const auto& [name, gone] : heard) {
      if (!gone && is_markdown_name(name) && !listed_at(name)) teasers.push_back(teaser_file_name(name));
    }
  }
  bool unlooked = false;
  const auto kinds =
      kinds_of(*open.folder, files.size() + std::ranges::count(before.teaser_beside, 1), heard, teasers, unlooked);
  if (!kinds) return std::nullopt;
  const auto look_of = [&](std::string_view name) -> const Look* {
    const auto found = std::ranges::lower_bound(*kinds, name, {}, &Look::name);
    return found != kinds->end() && found->name == name ? &*found : nullptr;
  };
  const auto kind_of = [&](std::string_view name) {
    const Look* look = look_of(name);
    return look ? look->kind : Kind::missing;
  };
  const auto teaser_listed = [&](const std::string& teaser) {
    if (before.teaser_names && !heard.contains(teaser)) return std::ranges::binary_search(*before.teaser_names, teaser);
    return kind_of(teaser) != Kind::missing;
  };

  // By file of `before`: 0 as it was, 1 heard of and still a post, 2 gone or no post now.
  std::vector<char> state(files.size());
  std::vector<std::pair<size_t, bool>> teased;  // Files whose teaser beside was heard of, and whether it is there.
  std::vector<std::pair<size_t, const std::string*>> added;  // Where each new post goes, in order.
  for (const auto& [name, gone] : heard) {
    const Kind kind = kind_of(name);
    if (kind != Kind::missing && kind != Kind::file) return std::nullopt;
    const bool post = kind == Kind::file && lists_as_post(read, config, name);
    const size_t at = place_of(name);
    const bool listed = at < files.size() && files[at] == name;
    if (post && !listed) {
      if (at < files.size() && first_part(files[at]) == name) return std::nullopt;
      if (before.drafts_apart) return std::nullopt;  // Its teaser apart would be looked for.
      added.emplace_back(at, &name);
    } else if (listed) {
      state[at] = post ? 1 : 2;
    }
    if (!blog) continue;
    if (const auto stem = base::strip_suffix(name, ".social.json")) {
      for (const char* extension : {".md", ".mdx", ".markdown"}) {
        if (const auto file = listed_at(std::string(*stem) + extension)) teased.emplace_back(*file, kind == Kind::file);
      }
    }
  }

  auto listing = std::make_shared<Listing>();
  FolderRead::Carried carried;
  if (added.empty() && std::ranges::find(state, 2) == state.end()) {
    // No name came or went: the same names, shared.
    listing->files = before.files;
    listing->teaser_beside = before.teaser_beside;
    listing->teaser_apart = before.teaser_apart;
    carried.last.resize(files.size());
    std::iota(carried.last.begin(), carried.last.end(), 0);
    carried.heard = std::move(state);
    for (const auto& [at, listed] : teased) {
      listing->teaser_beside[at] = listed;
      carried.heard[at] = 1;
    }
  } else {
    std::vector<char> teaser_heard(files.size()), teaser_now(files.size());
    for (const auto& [at, listed] : teased) {
      teaser_heard[at] = 1;
      teaser_now[at] = listed;
    }
    std::vector<std::string> names;
    const size_t most = files.size() + added.size();
    names.reserve(most);
    listing->teaser_beside.reserve(most);
    carried.last.reserve(most);
    carried.heard.reserve(most);
    auto next = added.begin();
    for (size_t j = 0; j <= files.size(); ++j) {
      for (; next != added.end() && next->first == j; ++next) {
        names.push_back(*next->second);
        if (blog) listing->teaser_beside.push_back(teaser_listed(teaser_file_name(*next->second)));
        carried.last.push_back(-1);
        carried.heard.push_back(1);
      }
      if (j == files.size()) break;
      if (state[j] == 2) continue;
      names.push_back(files[j]);
      if (blog) listing->teaser_beside.push_back(teaser_heard[j] ? teaser_now[j] : before.teaser_beside[j]);
      if (before.drafts_apart) listing->teaser_apart.push_back(before.teaser_apart[j]);
      carried.last.push_back(static_cast<int32_t>(j));
      carried.heard.push_back(state[j] == 1 || teaser_heard[j]);
    }
    listing->files = std::move(names);
  }
  // The teaser files listed now: those heard of are as they were looked at.
  listing->teaser_names = before.teaser_names;
  if (before.teaser_names) {
    std::vector<std::string> teaser_names;
    bool changed = false;
    for (const auto& [name, gone] : heard) {
      if (!name.ends_with(".social.json")) continue;
      const bool listed = kind_of(name) != Kind::missing;
      if (listed != std::ranges::binary_search(*before.teaser_names, name)) changed = true;
    }
    if (changed) {
      for (const std::string& name : *before.teaser_names) {
        if (!heard.contains(name)) teaser_names.push_back(name);
      }
      for (const auto& [name, gone] : heard) {
        if (name.ends_with(".social.json") && kind_of(name) != Kind::missing) teaser_names.push_back(name);
      }
      std::ranges::sort(teaser_names);
      listing->teaser_names = std::make_shared<const std::vector<std::string>>(std::move(teaser_names));
    }
  }
  // The stamps of the looks that found the heard posts plain files are theirs: taken after what was heard.
  const std::vector<std::string>& now_files = listing->files.all();
  for (const Look& look : *kinds) {
    if (!look.version) continue;
    const auto at = std::ranges::lower_bound(now_files, look.name, {}, first_part) - now_files.begin();
    if (at < static_cast<ptrdiff_t>(now_files.size()) && now_files[at] == look.name && carried.heard[at])
      carried.looked.emplace_back(at, *look.version);
  }
  std::ranges::sort(carried.looked, {}, &std::pair<size_t, FileVersion>::first);
  listing->drafts_apart = before.drafts_apart;
  listing->version = version;
  listing->subfolders = before.subfolders;
  listing->apart_version = before.apart_version;
  // A name taken as gone without a look may have come again before the folder's stamp was taken: the
  // stamp alone would not tell, so only the watch may take the listing as it is.
  listing->trusted = before.trusted && !unlooked && !is_recent(version, now);
  return std::pair(std::shared_ptr<const Listing>(std::move(listing)), std::move(carried));
}

}  // namespace

bool MissingFolders::operator()(const Path& folder) {
  // A stamp of a folder fails wherever one of a folder on its way does.
  const std::string_view path = folder.native();
  for (size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
    const std::string_view part = path.substr(0, end);
    if (!part.empty() && !part.ends_with('/') && !part.ends_with("/.") && !part.ends_with("/..")) {
      auto at = missing_.find(part);
      if (at == missing_.end()) at = missing_.emplace(std::string(part), !platform::file_version(Path(part))).first;
      if (at->second) return true;
    }
    if (end == std::string_view::npos) return false;
  }
}

bool still_there(const FolderRead& read, const ReadContext& context, MissingFolders& missing, bool clean) {
  const Listing& listing = *read.listing;
  // A folder missing at the last look is mostly missing still, as is the one on its way that was.
  if (listing.version ? !clean && platform::file_version(read.folder) != listing.version : !missing(read.folder))
    return false;
  if (!listing.drafts_apart) return true;
  const auto apart = teasers_apart_folder(context.teasers, read.folder);
  return (apart ? platform::file_version(*apart) : std::nullopt) == listing.apart_version;
}

std::pair<std::vector<FolderRead>, std::vector<OpenFolders>> folder_reads(
    const Path& site, const ProjectConfig& config, const std::vector<std::string>& langs,
    const ReadContext& context, Clock::time_point now, const std::vector<FolderRead>* last,
    const std::vector<char>& clean, const std::vector<const HeardFiles*>& files_heard) {
  std::vector<FolderRead> reads;
  if (last) {
    // The same site and settings give the same folders, which are quicker copied than made again.
    reads.reserve(last->size());
    for (const FolderRead& before : *last) reads.push_back({before.folder, before.lang, before.place, before.network});
  } else {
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
  }
  if (last && last->size() != reads.size()) last = nullptr;
  static const auto kNothing = std::make_shared<const Listing>();
  std::vector<OpenFolders> open(reads.size());
  const auto before_of = [&](size_t i) { return last && (*last)[i].same_folder(reads[i]) ? &(*last)[i] : nullptr; };
  // A look at a clean read's folder is quicker than a thread's start.
  std::vector<size_t> looked_at;
  MissingFolders missing;
  for (size_t i = 0; i < reads.size(); ++i) {
    const FolderRead* before = before_of(i);
    if (before && i < clean.size() && clean[i] && still_there(*before, context, missing, true)) {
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
    if (before && i < files_heard.size() && files_heard[i]) {
      if (auto heard = list_heard(read, *before->listing, *files_heard[i], config, context, now, open[i])) {
        read.listing = std::move(heard->first);
        read.carried = std::move(heard->second);
        return;
      }
      open[i] = {};
    }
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
