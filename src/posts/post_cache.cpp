// Loading a site's posts, with what this process read before kept for as long as the files show no
// change. The files stay the only truth: a load lists the folders and takes every file's stamp again,
// so a change made by any other process is seen by the next load. Only where a watch on the folders
// heard of no change since they were last looked at (and the folders themselves are still the ones
// watched) are their files taken as they were.

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <list>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>

#include "platform/disk.h"
#include "platform/file_versions.h"
#include "platform/folder_watch.h"
#include "platform/parallel.h"
#include "src/posts/post_cache.h"
#include "src/posts/post_reader.h"
#include "src/posts/posts.h"
#include "src/site/post_files.h"
#include "src/site/site_bounds.h"
#include "src/site/site_settings.h"

namespace inkharbour {
namespace {

using Clock = std::chrono::system_clock;
using platform::FileVersion;

/// Fewer files than this are read faster than another thread starts.
constexpr size_t kFilesPerThread = 64;
/// The same for stamps: each is a call to the system, and a thread started for too few of them costs more.
constexpr size_t kStampsPerThread = 128;
/// A first load reads and parses every file: a thread's share is worth its start and its memory from this
/// many files on, and beyond so many threads they mostly wait for each other in the system's handling of
/// memory, each costing more processor time and none making the load faster.
constexpr size_t kFilesPerReadingThread = 1'500;
constexpr size_t kReadingThreads = 8;
/// The window, a publish job and an assistant's server each work on a site or two.
constexpr size_t kCachedSites = 4;
/// Watches are the user's to share with every program: a site of more folders is stamped instead.
constexpr size_t kMostWatches = 4096;

/// Files by the index of their read and their index in it.
using FileIndices = std::vector<std::pair<size_t, size_t>>;

/// Where the posts of one folder go in a SitePosts.
enum class Place { blog_queue, blog_published, blog_flagged, network_queue, network_published };

/// A folder's post files as a load found them. A later load takes them again while the stamps of the
/// folder, its subfolders and the folder of teasers kept apart are as they were: a name that comes, goes
/// or changes changes the stamp of the folder that lists it. A folder that lists a link is listed afresh
/// at every load, since the link's target may change with no stamp of it.
struct Listing {
  std::vector<std::string> files;  ///< Below the folder: my-post.md, trip/index.md.
  std::vector<char> teaser_beside;  ///< By file: whether the folder that holds it lists its teaser file.
  /// By file: whether the folder of teasers kept apart lists its teaser file, or for a bundle the
  /// bundle's folder.
  std::vector<char> teaser_apart;
  bool drafts_apart = false;  ///< The site keeps some of these posts' teasers apart.
  bool has_links = false;  ///< It lists a link, whose target may change with no stamp or watch of it.

  std::optional<FileVersion> version;
  std::vector<std::pair<std::string, std::optional<FileVersion>>> subfolders;
  std::optional<FileVersion> apart_version;
  bool trusted = false;  ///< Its stamps, all old enough and with no link among the entries, tell.
};

/// One folder as a load reads it.
struct FolderRead {
  Path folder;
  std::string lang;
  Place place = Place::blog_queue;
  Network network = Network::linkedin;  ///< For the network places.
  std::shared_ptr<const Listing> listing;
  /// The watch heard nothing of its folders since the last load, and they are the ones watched: its
  /// listing and files are the last load's.
  bool clean = false;

  const std::vector<std::string>& files() const { return listing->files; }

  bool is_blog() const { return place <= Place::blog_flagged; }
  FolderRole role() const {
    return place == Place::blog_flagged ? FolderRole::flagged
           : place == Place::blog_queue ? FolderRole::queue
                                        : FolderRole::blog;
  }
  bool same_folder(const FolderRead& other) const {
    return folder == other.folder && lang == other.lang && place == other.place && network == other.network;
  }
  bool same_files(const FolderRead& other) const { return files() == other.files(); }
  Path path(size_t file) const { return folder / files()[file]; }
};

/// A read's folders, open while a load runs, so that each file's stamp is taken without a walk down its
/// whole path.
struct OpenFolders {
  std::optional<platform::OpenFolder> folder;
  std::optional<platform::OpenFolder> apart;  ///< Where its drafts' teasers are kept apart.
};

/// How a post file and, for a blog post, the files its teasers may be in looked before they were read.
struct Stamps {
  std::optional<FileVersion> post;
  std::optional<FileVersion> teaser;
  std::optional<FileVersion> stray_teaser;

  bool operator==(const Stamps&) const = default;
  /// A write in the same tick as the last one keeps the stamps, so such a file is read again.
  bool is_recent(Clock::time_point then) const {
    return std::ranges::any_of(std::array{&post, &teaser, &stray_teaser},
                               [&](const auto* stamp) { return *stamp && (*stamp)->is_recent(then); });
  }
};

/// What one file gave: a record in the snapshot, or none. Snapshots share the records of files that
/// did not change.
struct ReadFile {
  Stamps stamps;
  bool recent = false;
  std::shared_ptr<const Post> post;
  std::shared_ptr<const NetworkPost> network_post;
};

struct Snapshot {
  std::shared_ptr<const SitePosts> posts;
  ProjectConfig config;
  platform::Enclosure within;  ///< A link the settings name may lead elsewhere now.
  std::shared_ptr<const Plan> plan;
  std::optional<FileVersion> plan_stamp;
  bool plan_recent = false;
  std::vector<FolderRead> reads;
  std::vector<std::vector<ReadFile>> files;  ///< By read, by file.
};

size_t cores() {
  return platform::usable_cores();
}

/// Threads to read `files` files afresh with.
size_t reading_threads(size_t files) {
  return std::clamp<size_t>(files / kFilesPerReadingThread, 1, std::min(cores(), kReadingThreads));
}

std::vector<std::string> known_suffixes(const ProjectConfig& config) {
  std::vector<std::string> suffixes;
  if (!config.content_paths) return suffixes;
  for (const auto& [lang, paths] : config.content_paths->langs) {
    if (!paths.suffix.empty()) suffixes.push_back(paths.suffix);
  }
  return suffixes;
}

/// What reading a site's files takes besides the file.
struct ReadContext {
  TeaserLayout teasers;
  platform::Enclosure within;
  PostReading reading;
};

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

/// Whether the folder and the place of its teasers apart are still those that its listing was made of,
/// or still missing: a watch hears nothing of a folder put in the place of one it watches.
bool still_there(const FolderRead& read, const ReadContext& context) {
  const Listing& listing = *read.listing;
  if (platform::file_version(read.folder) != listing.version) return false;
  if (!listing.drafts_apart) return true;
  const auto apart = teasers_apart_folder(context.teasers, read.folder);
  return (apart ? platform::file_version(*apart) : std::nullopt) == listing.apart_version;
}

/// Language by language: the blog's folders, then each network's queue and published folders. The
/// listings of `last`, made with the same settings, are taken where the folders show no change, and
/// without a look at them where `clean` (by read of `last`) says the watch heard of none.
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

/// Calls `work` with each (read, file) pair of indices, on all cores or on `threads`, `per_run` at a time.
void for_each_file(const FileIndices& files, const std::function<void(size_t, size_t)>& work,
                   std::optional<size_t> threads = std::nullopt, size_t per_run = kFilesPerThread) {
  // In runs of files, so that the threads do not contend for every next one.
  const size_t runs = (files.size() + per_run - 1) / per_run;
  platform::parallel_for(runs, threads.value_or(cores()), [&](size_t run) {
    for (size_t k = run * per_run; k < std::min(files.size(), (run + 1) * per_run); ++k) {
      work(files[k].first, files[k].second);
    }
  });
}

/// The files of the reads that are not clean.
FileIndices files_looked_at(const std::vector<FolderRead>& reads) {
  FileIndices all;
  for (size_t i = 0; i < reads.size(); ++i) {
    if (reads[i].clean) continue;
    for (size_t j = 0; j < reads[i].files().size(); ++j) all.emplace_back(i, j);
  }
  return all;
}

/// Of the reads that are not clean. With `posts` false, only the teasers' stamps: the posts' are taken as
/// they are read.
std::vector<std::vector<Stamps>> stamps_of(const std::vector<FolderRead>& reads,
                                           const std::vector<OpenFolders>& open, bool posts = true) {
  std::vector<std::vector<Stamps>> stamps(reads.size());
  size_t teasers = 0;
  for (size_t i = 0; i < reads.size(); ++i) {
    if (reads[i].clean) continue;
    stamps[i].resize(reads[i].files().size());
    const Listing& listing = *reads[i].listing;
    teasers += std::ranges::count(listing.teaser_beside, 1) + std::ranges::count(listing.teaser_apart, 1);
  }
  // Without the posts' stamps, only the teaser files that the folders list are looked at.
  const auto threads = posts ? std::nullopt : std::optional(reading_threads(teasers));
  for_each_file(files_looked_at(reads), [&](size_t i, size_t j) {
    const Listing& listing = *reads[i].listing;
    const std::string& file = listing.files[j];
    Stamps& stamp = stamps[i][j];
    if (posts) stamp.post = open[i].folder->version(file);
    if (!reads[i].is_blog()) return;
    // Whether the post is a draft decides which of the two is read, and the file may have changed.
    const auto teaser = [&] { return teaser_file_name(file); };
    const auto beside = listing.teaser_beside[j] ? open[i].folder->version(teaser()) : std::nullopt;
    if (!listing.drafts_apart) {
      stamp.teaser = beside;
      return;
    }
    stamp.stray_teaser = beside;
    if (listing.teaser_apart[j] && open[i].apart) stamp.teaser = open[i].apart->version(teaser());
  }, threads, kStampsPerThread);
  return stamps;
}

/// A record as the reader gives it, before the plan adds to it.
Post as_read(Post post) {
  post.stage = Stage::draft;
  post.publish_at.reset();
  return post;
}

NetworkPost as_read(NetworkPost post) {
  post.publish_at.reset();
  return post;
}

/// What a load reads of each file, in the order of the reads and their files.
struct Readings {
  std::vector<std::vector<std::shared_ptr<const Post>>> posts;
  std::vector<std::vector<std::shared_ptr<const NetworkPost>>> network_posts;
  std::atomic<size_t>* tally = nullptr;  ///< Counts the files read.

  explicit Readings(const std::vector<FolderRead>& reads) : posts(reads.size()), network_posts(reads.size()) {
    for (size_t i = 0; i < reads.size(); ++i) {
      (reads[i].is_blog() ? posts[i].resize(reads[i].files().size())
                          : network_posts[i].resize(reads[i].files().size()));
    }
  }

  /// With `opened`, the read's folder opened, the file is read through it and `stamp` gets its stamp.
  void read(const FolderRead& read, const ReadContext& context, size_t i, size_t j,
            const platform::OpenFolder* opened = nullptr, std::optional<FileVersion>* stamp = nullptr) {
    if (tally) ++*tally;
    const std::optional<ListedFile> listed =
        opened ? std::optional<ListedFile>({*opened, read.folder, read.files()[j]}) : std::nullopt;
    if (read.is_blog()) {
      // Where the folders, listed before this read, list none of its teaser files, none is looked for: one
      // that comes later changes their stamps and the post's, and the next load reads it again.
      const Listing& listing = *read.listing;
      const bool teasers_listed = listing.teaser_beside[j] || (!listing.teaser_apart.empty() && listing.teaser_apart[j]);
      posts[i][j] = shared(listed ? read_listed_post_file(*listed, read.lang, read.role(), context.teasers,
                                                          context.within, context.reading, teasers_listed, *stamp)
                                  : read_post_file(read.folder, read.lang, read.role(), read.path(j), context.teasers,
                                                   context.within, context.reading, teasers_listed));
    } else {
      network_posts[i][j] = shared(listed ? read_listed_network_post_file(*listed, read.network, read.lang, *stamp)
                                          : read_network_post_file(read.network, read.lang, read.path(j)));
    }
  }

  /// The kept record as it is, plan and all: assembling gives it the plan's entry again.
  void reuse(const ReadFile& kept, size_t i, size_t j) {
    if (kept.post) posts[i][j] = kept.post;
    if (kept.network_post) network_posts[i][j] = kept.network_post;
  }

  bool same_as(const ReadFile& kept, size_t i, size_t j) const {
    const auto same = [](const auto& fresh, const auto& kept) {
      return fresh && kept ? *fresh == as_read(*kept) : !fresh && !kept;
    };
    return !posts[i].empty() ? same(posts[i][j], kept.post) : same(network_posts[i][j], kept.network_post);
  }

 private:
  /// Made as a record that a PostList may change while it alone holds it.
  template <class Record>
  static std::shared_ptr<const Record> shared(std::optional<Record> record) {
    return record ? std::make_shared<Record>(*std::move(record)) : nullptr;
  }
};

/// Puts the records of one read into `list` in `in_order`, and notes where each file's record went.
template <class Record>
void place_sorted(std::vector<std::shared_ptr<const Record>>& records, SharedList<Record>& list,
                  FileIndices& origins, size_t read, bool (*in_order)(const Record&, const Record&)) {
  std::vector<size_t> order;
  for (size_t j = 0; j < records.size(); ++j) {
    if (records[j]) order.push_back(j);
  }
  std::ranges::stable_sort(order, [&](size_t a, size_t b) { return in_order(*records[a], *records[b]); });
  list.reserve(list.size() + order.size());
  for (const size_t j : order) {
    list.push_back(std::move(records[j]));
    origins.emplace_back(read, j);
  }
}

/// Queues taken whole from the last snapshot, made with the same plan.
struct KeptQueues {
  std::set<const SharedList<Post>*> blog;
  std::set<const SharedList<NetworkPost>*> network;
};

/// A record is copied only where its entry in the plan changed.
void apply_plan(SitePosts& posts, const Plan& plan, const KeptQueues& kept) {
  for (auto& [lang, lists] : posts.blog) {
    if (kept.blog.contains(&lists.queue)) continue;
    for (size_t k = 0; k < lists.queue.size(); ++k) {
      Entry entry = plan_draft_entry(plan, lang, lists.queue[k].filename);
      if (lists.queue[k].stage == entry.stage && lists.queue[k].publish_at == entry.publish_at) continue;
      Post& post = lists.queue.edit(k);
      post.stage = entry.stage;
      post.publish_at = std::move(entry.publish_at);
    }
  }
  for (auto& [network, by_lang] : posts.social) {
    for (auto& [lang, lists] : by_lang) {
      if (kept.network.contains(&lists.queue)) continue;
      for (size_t k = 0; k < lists.queue.size(); ++k) {
        auto publish_at = plan_network_publish_at(plan, network, lang, lists.queue[k].filename);
        if (lists.queue[k].publish_at != publish_at) lists.queue.edit(k).publish_at = std::move(publish_at);
      }
    }
  }
}

/// Builds the SitePosts of the readings, and points each file's entry at its record. The lists of a clean
/// read are taken from `last`, the last snapshot, where it was made with the same plan.
std::shared_ptr<const SitePosts> assemble(const std::vector<std::string>& langs,
                                          const std::vector<FolderRead>& reads, Readings readings,
                                          const Plan& plan, std::vector<std::vector<ReadFile>>& files,
                                          const SitePosts* last) {
  auto posts = std::make_shared<SitePosts>(SitePosts{.langs = langs});
  KeptQueues kept;
  const auto taken = [&](const FolderRead& read) { return read.clean && last; };
  for (const FolderRead& read : reads) {
    if (!taken(read)) continue;
    if (read.is_blog()) {
      const auto& before = blog_posts_for_lang(*last, read.lang);
      auto& lists = posts->blog[read.lang];
      if (read.place != Place::blog_published) {
        lists.queue = before.queue;
        kept.blog.insert(&lists.queue);
      }
      if (read.place != Place::blog_queue) lists.published = before.published;
    } else {
      const auto& before = network_posts_for_lang(*last, read.network, read.lang);
      auto& lists = posts->social[read.network][read.lang];
      if (read.place == Place::network_queue) {
        lists.queue = before.queue;
        kept.network.insert(&lists.queue);
      } else {
        lists.published = before.published;
      }
    }
  }
  // Flagged drafts are told apart after the sort, keeping its order.
  std::vector<std::pair<FileIndices, SharedList<Post>*>> placed;
  std::vector<std::pair<FileIndices, SharedList<NetworkPost>*>> placed_network;
  for (size_t i = 0; i < reads.size(); ++i) {
    const FolderRead& read = reads[i];
    if (taken(read)) continue;
    FileIndices origins;
    switch (read.place) {
      case Place::blog_queue:
      case Place::blog_published: {
        auto& lists = posts->blog[read.lang];
        auto& list = read.place == Place::blog_queue ? lists.queue : lists.published;
        place_sorted(readings.posts[i], list, origins, i, in_blog_order);
        placed.emplace_back(std::move(origins), &list);
        break;
      }
      case Place::blog_flagged: {
        SharedList<Post> all;
        place_sorted(readings.posts[i], all, origins, i, in_blog_order);
        auto& lists = posts->blog[read.lang];
        FileIndices queue_origins, published_origins;
        for (size_t k = 0; k < all.size(); ++k) {
          const bool draft = all[k].draft;
          (draft ? lists.queue : lists.published).push_back(all.shared(k));
          (draft ? queue_origins : published_origins).push_back(origins[k]);
        }
        placed.emplace_back(std::move(queue_origins), &lists.queue);
        placed.emplace_back(std::move(published_origins), &lists.published);
        break;
      }
      case Place::network_queue:
      case Place::network_published: {
        auto& lists = posts->social[read.network][read.lang];
        auto& list = read.place == Place::network_queue ? lists.queue : lists.published;
        place_sorted(readings.network_posts[i], list, origins, i, in_network_order);
        placed_network.emplace_back(std::move(origins), &list);
        break;
      }
    }
  }
  apply_plan(*posts, plan, kept);

  for (const auto& [origins, list] : placed) {
    for (size_t k = 0; k < origins.size(); ++k) files[origins[k].first][origins[k].second].post = list->shared(k);
  }
  for (const auto& [origins, list] : placed_network) {
    for (size_t k = 0; k < origins.size(); ++k)
      files[origins[k].first][origins[k].second].network_post = list->shared(k);
  }
  return posts;
}

/// The files of the last snapshot, found by folder and path. The indices are made before the reads start,
/// one per folder, so that the threads look them up without waiting for each other.
class KeptFiles {
 public:
  KeptFiles(const Snapshot* snapshot, const std::vector<FolderRead>& reads) : snapshot_(snapshot) {
    if (!snapshot_) return;
    by_read_.resize(reads.size());
    same_files_.resize(reads.size());
    for (size_t i = 0; i < reads.size(); ++i) {
      if (reads[i].clean) continue;
      // Mostly the folder lists what it listed: then each file is where it was.
      const auto& last = snapshot_->reads;
      if (i < last.size() && last[i].same_folder(reads[i]) && last[i].same_files(reads[i])) {
        same_files_[i] = &snapshot_->files[i];
      } else {
        by_read_[i] = &index_of(reads[i]);
      }
    }
  }

  const ReadFile* find(size_t i, const FolderRead& read, size_t j) const {
    if (!snapshot_) return nullptr;
    if (same_files_[i]) return &(*same_files_[i])[j];
    const auto& files = *by_read_[i];
    const auto found = files.find(read.files()[j]);
    return found == files.end() ? nullptr : found->second;
  }

 private:
  using Index = std::unordered_map<std::string, const ReadFile*>;

  const Index& index_of(const FolderRead& read) {
    for (auto& [kept, files] : indices_) {
      if (kept->same_folder(read)) return files;
    }
    auto& [kept, files] = indices_.emplace_back(&read, Index());
    for (size_t i = 0; i < snapshot_->reads.size(); ++i) {
      if (!snapshot_->reads[i].same_folder(read)) continue;
      for (size_t j = 0; j < snapshot_->reads[i].files().size(); ++j) {
        files.emplace(snapshot_->reads[i].files()[j], &snapshot_->files[i][j]);
      }
      break;
    }
    return files;
  }

  const Snapshot* snapshot_;
  std::list<std::pair<const FolderRead*, Index>> indices_;
  std::vector<const Index*> by_read_;
  std::vector<const std::vector<ReadFile>*> same_files_;
};

/// The folders that a read's listing and stamps come from, where a watch on them hears every change to
/// its files: none where a change could go unheard (a link, a file of several names, a network file
/// system, a folder that cannot be stamped). `stamps` are the read's own, by file.
std::optional<std::vector<Path>> watched_folders(const FolderRead& read, const std::vector<Stamps>& stamps,
                                                 const ReadContext& context) {
  const Listing& listing = *read.listing;
  if (listing.has_links) return std::nullopt;
  const auto linked = [](const std::optional<FileVersion>& stamp) { return stamp && stamp->links > 1; };
  for (const Stamps& stamp : stamps) {
    if (linked(stamp.post) || linked(stamp.teaser) || linked(stamp.stray_teaser)) return std::nullopt;
  }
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
      for (size_t slash = teaser.find('/'); slash != std::string::npos; slash = teaser.find('/', slash + 1))
        below.insert(teaser.substr(0, slash));
    }
    for (const auto& name : below) {
      if (platform::is_folder(*apart / name)) folders.push_back(*apart / name);
    }
  }
  return folders;
}

/// A watch on the folders of a site's reads, from its second load on: a process that loads a site
/// once has no use for one. A read is clean while its folders were watched before its files were last
/// looked at, and nothing was heard of them since; a clean read's files are taken as the last load
/// took them. Whatever cannot be watched is never clean, and is stamped at every load as before.
class Watching {
 public:
  static std::optional<Watching> open() {
    auto watch = platform::FolderWatch::open();
    if (!watch) return std::nullopt;
    return Watching(*std::move(watch));
  }

  /// By read of the last snapshot: whether it is still clean. Takes what was heard.
  const std::vector<char>& clean() {
    const auto heard = watch_.take_changes();
    if (heard.lost) std::ranges::fill(clean_, 0);
    for (const int watch : heard.watches) {
      const auto found = reads_of_.find(watch);
      if (found == reads_of_.end()) continue;
      for (const size_t read : found->second) clean_[read] = 0;
    }
    return clean_;
  }

  /// Before the files of a load are looked at: watches the folders of the reads of the last load that
  /// are not clean, as the last load found them.
  void watch_before(const std::vector<FolderRead>& reads, const ReadContext& context) {
    for (const FolderRead& read : reads) {
      if (read.clean) continue;
      for (const Path& folder : watched_folders(read, {}, context).value_or(std::vector<Path>())) add(folder);
    }
  }

  /// After a load that made `reads` (`stamps` by read and file, for those not clean): a read is clean
  /// from now on where each of its folders is the one that was watched before its files were looked at.
  void settle(const std::vector<FolderRead>& reads, const std::vector<std::vector<Stamps>>& stamps,
              const ReadContext& context, const std::vector<std::vector<int>>* kept) {
    std::vector<std::vector<int>> watches(reads.size());
    std::map<std::string, std::pair<uint64_t, uint64_t>> ways;
    clean_.assign(reads.size(), 0);
    for (size_t i = 0; i < reads.size(); ++i) {
      if (reads[i].clean && kept && i < kept->size()) {
        watches[i] = (*kept)[i];
        clean_[i] = 1;
        for (const Path& folder : watched_folders(reads[i], {}, context).value_or(std::vector<Path>())) {
          note_way(ways, folder);
        }
        continue;
      }
      const auto folders = watched_folders(reads[i], stamps[i], context);
      bool settled = folders.has_value();
      for (const Path& folder : folders.value_or(std::vector<Path>())) {
        settled &= note_way(ways, folder);
        const auto before = folders_.find(folder.native());
        const auto watch = add(folder);
        if (!watch) {
          settled = false;
          continue;
        }
        // A number the folder had before: the same folder, watched all along.
        settled &= before != folders_.end() && before->second == *watch;
        watches[i].push_back(*watch);
      }
      clean_[i] = settled;
    }
    reads_of_.clear();
    std::set<int> used;
    for (size_t i = 0; i < reads.size(); ++i) {
      for (const int watch : watches[i]) {
        reads_of_[watch].push_back(i);
        used.insert(watch);
      }
    }
    std::erase_if(folders_, [&](const auto& folder) {
      if (used.contains(folder.second)) return false;
      watch_.unwatch(folder.second);
      return true;
    });
    watches_ = std::move(watches);
    ways_ = std::move(ways);
  }

  /// By read, the watches of its folders.
  const std::vector<std::vector<int>>& watches() const { return watches_; }

  /// Whether the folders on the way to those watched are still the ones they were.
  bool ways_hold() const {
    return std::ranges::all_of(ways_, [](const auto& part) { return platform::folder_identity(part.first) == part.second; });
  }

 private:
  explicit Watching(platform::FolderWatch watch) : watch_(std::move(watch)) {}

  /// Notes the parts of the folder's path; false where one is a link.
  bool note_way(std::map<std::string, std::pair<uint64_t, uint64_t>>& ways, const Path& folder) {
    Path part;
    for (const auto& name : folder) {
      if (name.empty()) continue;  // A trailing separator's.
      part /= name;
      if (ways.contains(part.native())) continue;
      const auto identity = platform::folder_identity(part);
      if (!identity) return false;
      ways.emplace(part.native(), *identity);
    }
    return true;
  }

  std::optional<int> add(const Path& folder) {
    if (folders_.size() >= kMostWatches && !folders_.contains(folder.native())) return std::nullopt;
    const auto watch = watch_.watch(folder);
    if (watch) folders_[folder.native()] = *watch;
    return watch;
  }

  platform::FolderWatch watch_;
  std::map<std::string, int> folders_;  ///< Each folder watched, by the path it was watched at.
  std::unordered_map<int, std::vector<size_t>> reads_of_;
  std::vector<std::vector<int>> watches_;
  std::vector<char> clean_;
  /// Each folder on the way to those watched, and what it is.
  std::map<std::string, std::pair<uint64_t, uint64_t>> ways_;
};

class SiteCache {
 public:
  std::shared_ptr<const SitePosts> load(const Path& site) {
    std::lock_guard lock(mutex_);
    // Taken before anything is looked at: a write after it shows in a later stamp, or in a recent one.
    const auto now = platform::disk().now();
    const ProjectConfig config = load_project_config(site);
    const auto langs = site_languages(config.content_paths);
    const ReadContext context{teaser_layout(site, config), site_enclosure(config, site), post_reading(config)};
    const bool same_settings = snapshot_ && snapshot_->config == config && snapshot_->within == context.within;
    // What was heard before anything is looked at: a change after it is heard by the next load.
    std::vector<char> clean;
    if (watching_) {
      clean = watching_->clean();
      // A folder on the way to those watched that was renamed or replaced hides any change below it.
      if (!same_settings || !watching_->ways_hold()) clean.clear();
    }
    const auto plan_stamp = platform::file_version(plan_path(site));
    look_ = {};
    read_ = 0;
    if (same_settings && plan_stamp == snapshot_->plan_stamp && !snapshot_->plan_recent &&
        all_still_there(clean, context))
      return snapshot_->posts;

    if (snapshot_ && !watching_) watching_ = Watching::open();
    if (watching_ && snapshot_) {
      for (size_t i = 0; i < snapshot_->reads.size(); ++i) snapshot_->reads[i].clean = i < clean.size() && clean[i];
      watching_->watch_before(snapshot_->reads, context);
    }
    auto [reads, open] =
        folder_reads(site, config, langs, context, now, same_settings ? &snapshot_->reads : nullptr, clean);
    // A first load takes each post's stamp as it opens the file to read it, through its open folder.
    const bool first = !snapshot_;
    auto stamps = stamps_of(reads, open, !first);
    if (!first) open.clear();
    for (const auto& of_read : stamps) look_.stamped += of_read.size();

    if (snapshot_ && is_unchanged(site, now, config, context, reads, stamps, plan_stamp)) {
      settle(reads, stamps, context);
      look_.read = read_;
      return snapshot_->posts;
    }

    const bool plan_kept = snapshot_ && plan_stamp == snapshot_->plan_stamp && !snapshot_->plan_recent;
    Snapshot next{.config = config,
                  .within = context.within,
                  .plan = plan_kept ? snapshot_->plan : std::make_shared<const Plan>(load_plan(site)),
                  .plan_stamp = plan_stamp,
                  .plan_recent = plan_stamp && plan_stamp->is_recent(now),
                  .reads = std::move(reads)};
    next.files.resize(next.reads.size());
    Readings readings(next.reads);
    readings.tally = &read_;
    // A post is kept only while it would be read the same way: its date may come from another key now.
    const bool same_reading = snapshot_ && snapshot_->within == context.within &&
                              post_reading(snapshot_->config) == context.reading;
    const KeptFiles kept(same_reading ? &*snapshot_ : nullptr, next.reads);
    for (size_t i = 0; i < next.reads.size(); ++i) {
      if (!next.reads[i].clean) next.files[i].resize(next.reads[i].files().size());
    }
    // Only the files that changed are read, on all cores.
    FileIndices changed;
    for (const auto& [i, j] : files_looked_at(next.reads)) {
      auto& entry = next.files[i][j];
      entry.stamps = stamps[i][j];
      const ReadFile* before = kept.find(i, next.reads[i], j);
      if (!first && before && before->stamps == entry.stamps && !before->recent) {
        readings.reuse(*before, i, j);
        entry.recent = entry.stamps.is_recent(now);
      } else {
        changed.emplace_back(i, j);
      }
    }
    for_each_file(changed, [&](size_t i, size_t j) {
      auto& entry = next.files[i][j];
      if (first && open[i].folder) {
        readings.read(next.reads[i], context, i, j, &*open[i].folder, &entry.stamps.post);
      } else {
        readings.read(next.reads[i], context, i, j);
      }
      entry.recent = entry.stamps.is_recent(now);
    }, first ? std::optional(reading_threads(changed.size())) : std::nullopt);
    open.clear();
    // A clean read's files are those of the same read in the last load, in the same order, and while the
    // plan is the same, so are its lists.
    for (size_t i = 0; i < next.reads.size(); ++i) {
      if (!next.reads[i].clean) continue;
      next.files[i] = std::move(snapshot_->files[i]);
      if (plan_kept) continue;
      for (size_t j = 0; j < next.files[i].size(); ++j) readings.reuse(next.files[i][j], i, j);
    }
    next.posts = assemble(langs, next.reads, std::move(readings), *next.plan, next.files,
                          plan_kept && snapshot_ ? snapshot_->posts.get() : nullptr);
    snapshot_ = std::move(next);
    settle(snapshot_->reads, stamps, context);
    look_.read = read_;
    return snapshot_->posts;
  }

  PostCacheLook look() {
    std::lock_guard lock(mutex_);
    return look_;
  }

 private:
  /// Whether every read of the last load is clean, and its folders are where they were.
  bool all_still_there(const std::vector<char>& clean, const ReadContext& context) const {
    if (clean.size() != snapshot_->reads.size() || std::ranges::count(clean, 0) > 0) return false;
    return std::ranges::all_of(snapshot_->reads, [&](const FolderRead& read) { return still_there(read, context); });
  }

  void settle(const std::vector<FolderRead>& reads, const std::vector<std::vector<Stamps>>& stamps,
              const ReadContext& context) {
    if (!watching_) return;
    // The watches of a clean read are those it had at the last load.
    std::vector<std::vector<int>> kept = watching_->watches();
    watching_->settle(reads, stamps, context, &kept);
  }

  /// Files whose stamps may hide a change are read again and compared; a clean read's are as they were.
  bool is_unchanged(const Path& site, Clock::time_point now, const ProjectConfig& config,
                    const ReadContext& context, const std::vector<FolderRead>& reads, const std::vector<std::vector<Stamps>>& stamps,
                    const std::optional<FileVersion>& plan_stamp) {
    Snapshot& last = *snapshot_;
    if (config != last.config || context.within != last.within || plan_stamp != last.plan_stamp ||
        reads.size() != last.reads.size())
      return false;
    for (size_t i = 0; i < reads.size(); ++i) {
      if (!reads[i].same_folder(last.reads[i]) || !reads[i].same_files(last.reads[i])) return false;
      if (reads[i].clean) continue;
      for (size_t j = 0; j < stamps[i].size(); ++j) {
        if (stamps[i][j] != last.files[i][j].stamps) return false;
      }
    }
    if (last.plan_recent && load_plan(site) != *last.plan) return false;

    FileIndices recent;
    for (size_t i = 0; i < reads.size(); ++i) {
      if (reads[i].clean) continue;
      for (size_t j = 0; j < reads[i].files().size(); ++j) {
        if (last.files[i][j].recent) recent.emplace_back(i, j);
      }
    }
    if (!recent.empty()) {
      Readings readings(reads);
      readings.tally = &read_;
      std::atomic<bool> same = true;
      for_each_file(recent, [&](size_t i, size_t j) {
        readings.read(reads[i], context, i, j);
        if (!readings.same_as(last.files[i][j], i, j)) same = false;
      });
      if (!same) return false;
    }
    // Seen unchanged once more, and perhaps long enough now to be trusted.
    for (const auto& [i, j] : recent) last.files[i][j].recent = stamps[i][j].is_recent(now);
    last.plan_recent = plan_stamp && plan_stamp->is_recent(now);
    // The same files, listed again: their listings now may be old enough to be trusted.
    for (size_t i = 0; i < reads.size(); ++i) {
      last.reads[i].listing = reads[i].listing;
      last.reads[i].clean = reads[i].clean;
    }
    return true;
  }

  std::mutex mutex_;
  std::optional<Snapshot> snapshot_;
  std::optional<Watching> watching_;
  PostCacheLook look_;
  std::atomic<size_t> read_ = 0;
};

/// The sites loaded last, the most recent first.
class SiteCaches {
 public:
  std::shared_ptr<SiteCache> of(const Path& site) {
    std::lock_guard lock(mutex_);
    const auto found = std::ranges::find(sites_, site.native(), &Site::first);
    if (found != sites_.end()) {
      sites_.splice(sites_.begin(), sites_, found);
    } else {
      sites_.emplace_front(site.native(), std::make_shared<SiteCache>());
      if (sites_.size() > kCachedSites) sites_.pop_back();
    }
    return sites_.front().second;
  }

 private:
  using Site = std::pair<std::string, std::shared_ptr<SiteCache>>;
  std::mutex mutex_;
  std::list<Site> sites_;
};

SiteCaches& site_caches() {
  // Never destroyed: freeing thousands of posts would only delay the end of the process.
  static auto* const caches = new SiteCaches;
  return *caches;
}

}  // namespace

std::shared_ptr<const SitePosts> load_shared_site_posts(const Path& site) { return site_caches().of(site)->load(site); }

PostCacheLook last_post_cache_look(const Path& site) { return site_caches().of(site)->look(); }

}  // namespace inkharbour
