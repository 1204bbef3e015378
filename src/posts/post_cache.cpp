// Loading a site's posts, with what this process read before kept for as long as the files show no
// change. The files stay the only truth: a load lists the folders and takes every file's stamp again,
// so a change made by any other process is seen by the next load. Only where a watch on the folders
// heard of no change since they were last looked at (and the folders themselves are still the ones
// watched) are their files taken as they were. The steps are the cache_*.h files': listing, stamps,
// reading, assembly and the watch.

#include "src/posts/post_cache.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <list>
#include <map>
#include <mutex>
#include <ranges>
#include <set>
#include <system_error>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "base/held_alone.h"
#include "platform/disk.h"
#include "platform/parallel.h"
#include "src/posts/cache_assembly.h"
#include "src/posts/cache_watch.h"
#include "src/posts/posts.h"

namespace inkharbour {
namespace {

using namespace cache;

/// The window, a publish job and an assistant's server each work on a site or two.
constexpr size_t kCachedSites = 4;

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

/// The files of the last snapshot, found by folder and path. The indices are made before the reads start,
/// one per folder, so that the threads look them up without waiting for each other.
class KeptFiles {
 public:
  KeptFiles(const Snapshot* snapshot, const std::vector<FolderRead>& reads) : snapshot_(snapshot) {
    if (!snapshot_) return;
    by_read_.resize(reads.size());
    same_files_.resize(reads.size());
    for (size_t i = 0; i < reads.size(); ++i) {
      if (reads[i].clean || reads[i].carried) continue;
      // Mostly the folder lists what it listed: then each file is where it was.
      const auto& last = snapshot_->reads;
      if (i < last.size() && last[i].same_folder(reads[i]) && last[i].same_files(reads[i])) {
        same_files_[i] = &snapshot_->files[i];
      } else {
        by_read_[i] = &index_of(reads[i]);
      }
    }
  }

  /// `next` are the next snapshot's files: a carried read's are moved there from the last one before
  /// they are looked at, each where it is listed now.
  const ReadFile* find(size_t i, const FolderRead& read, size_t j,
                       const std::vector<std::vector<ReadFile>>& next) const {
    if (!snapshot_) return nullptr;
    if (read.carried) return read.carried->last[j] < 0 ? nullptr : &next[i][j];
    if (same_files_[i]) return &(*same_files_[i])[j];
    const auto& index = *by_read_[i];
    const auto found = index.find(read.files()[j]);
    return found == index.end() ? nullptr : found->second;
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

class SiteCache;
/// Told on a watch's thread: see SitePostsKeptCurrent.
void heard_of_change(std::weak_ptr<SiteCache> cache, const Path& site);

class SiteCache : public std::enable_shared_from_this<SiteCache> {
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
      const bool ways_hold = watching_->ways_hold();
      if (!same_settings || !ways_hold) clean.clear();
    }
    // Of a read the watch heard only of some files of, only those are looked at.
    std::vector<const HeardFiles*> files_heard;
    for (size_t i = 0; i < clean.size(); ++i) files_heard.push_back(watching_->files_heard(i));
    const auto plan_stamp = platform::file_version(plan_path(site));
    look_ = {};
    read_ = 0;
    if (same_settings && plan_stamp == snapshot_->plan_stamp && !snapshot_->plan_recent &&
        all_still_there(clean, context))
      return snapshot_->posts;

    if (snapshot_ && !watching_) {
      watching_ = Watching::open();
      if (watching_) watching_->tell_when_heard([cache = weak_from_this(), site] { heard_of_change(cache, site); });
    }
    // A file given a second name in another of the site's folders since the last load may be written
    // through that name, which no watch of this folder hears: every folder is then stamped whole once.
    const auto look_at = [&] {
      if (watching_ && snapshot_) {
        for (size_t i = 0; i < snapshot_->reads.size(); ++i) snapshot_->reads[i].clean = i < clean.size() && clean[i];
        watching_->watch_before(snapshot_->reads, context);
      }
      return folder_reads(site, config, langs, context, now, same_settings ? &snapshot_->reads : nullptr, clean,
                          files_heard);
    };
    auto [reads, open] = look_at();
    // A first load takes each post's stamp as it opens the file to read it, through its open folder.
    const bool first = !snapshot_;
    auto stamps = stamps_of(reads, open, !first);
    // Of the reads that are not clean, all files but those of a carried read that the watch heard nothing of.
    FileIndices stamped = files_to_stamp(reads);
    if (!first && std::ranges::any_of(clean, [](char c) { return c != 0; }) && newly_linked(stamps, stamped)) {
      std::ranges::fill(clean, 0);
      std::ranges::fill(files_heard, nullptr);
      std::tie(reads, open) = look_at();
      stamps = stamps_of(reads, open, true);
      stamped = files_to_stamp(reads);
    }
    linked_ = linked_files(stamps, stamped);
    look_.stamped = stamped.size();
    // A carried read's other files are as the last load took them, their stamps left unset here: the read
    // was clean, so none of them has several names.

    if (snapshot_ && is_unchanged(site, now, config, context, reads, stamps, plan_stamp)) {
      settle(reads, stamps, context);
      look_.read = read_;
      return snapshot_->posts;
    }

    const bool plan_kept = snapshot_ && plan_stamp == snapshot_->plan_stamp && !snapshot_->plan_recent;
    // From here on the last snapshot is taken apart for the next one: a load that fails on the way leaves
    // none, and the next load starts afresh.
    Unfinished unfinished(*this);
    Snapshot next{.config = config,
                  .within = context.within,
                  .plan = plan_kept ? snapshot_->plan : load_shared_plan(site),
                  .plan_stamp = plan_stamp,
                  .plan_recent = plan_stamp && plan_stamp->is_recent(now),
                  .reads = std::move(reads)};
    next.files.resize(next.reads.size());
    // While the plan is the same, a clean read's lists are the last snapshot's, made of none of its files.
    Readings readings(next.reads, !plan_kept);
    readings.tally = &read_;
    // A post is kept only while it would be read the same way: its date may come from another key now.
    const bool same_reading = snapshot_ && snapshot_->within == context.within &&
                              post_reading(snapshot_->config) == context.reading;
    const KeptFiles kept(same_reading ? &*snapshot_ : nullptr, next.reads);
    // A carried read's files move from the last snapshot to where they are listed now, the whole list at
    // once where no name came or went; the others start empty.
    for (size_t i = 0; i < next.reads.size(); ++i) {
      const auto& carried = next.reads[i].carried;
      auto& files = next.files[i];
      if (same_reading && carried) {
        auto& before = snapshot_->files[i];
        if (std::ranges::equal(carried->last, std::views::iota(int32_t{0}, static_cast<int32_t>(before.size())))) {
          files = std::move(before);
        } else {
          files.reserve(carried->last.size());
          for (const int32_t last : carried->last) files.push_back(last < 0 ? ReadFile() : std::move(before[last]));
        }
      } else if (!next.reads[i].clean) {
        files.resize(next.reads[i].files().size());
      }
    }
    // The records that a carried read's changed files held, for the list's changes: their entries are
    // emptied for what they read now.
    std::map<std::pair<size_t, size_t>, const Post*> replaced;
    // Only the files that changed are read, on all cores.
    FileIndices changed;
    for (const auto& [i, j] : stamped) {
      auto& entry = next.files[i][j];
      const ReadFile* before = kept.find(i, next.reads[i], j, next.files);
      if (!first && before && before->stamps == stamps[i][j] && !before->recent) {
        readings.reuse(*before, i, j);
        entry.stamps = stamps[i][j];
        entry.recent = entry.stamps.is_recent(now);
        continue;
      }
      changed.emplace_back(i, j);
      if (before == &entry) {
        if (entry.post) replaced.emplace(std::pair(i, j), entry.post.get());
        entry = ReadFile();
      }
      entry.stamps = stamps[i][j];
    }
    for_each_file(changed, [&](size_t i, size_t j) {
      auto& entry = next.files[i][j];
      if (first && open[i].folder) {
        readings.read(next.reads[i], context, i, j, &*open[i].folder, &entry.stamps.post);
      } else if (open[i].folder) {
        // Through the folder opened to stamp it, without a walk down the whole path; the stamp taken
        // before stays the file's.
        std::optional<FileVersion> opened;
        readings.read(next.reads[i], context, i, j, &*open[i].folder, &opened);
      } else {
        readings.read(next.reads[i], context, i, j);
      }
      entry.recent = entry.stamps.is_recent(now);
    }, first ? std::optional(reading_threads(changed.size())) : std::nullopt,
       // After a change, the few files that changed are shared among all cores.
       first ? kFilesPerThread : std::clamp<size_t>((changed.size() + cores() - 1) / cores(), 1, kFilesPerThread));
    open.clear();
    // A carried read's list is the last one, but for the records of the files that changed.
    std::vector<std::optional<ListChange>> changes(next.reads.size());
    for (size_t i = 0; plan_kept && i < next.reads.size(); ++i) {
      const auto& carried = next.reads[i].carried;
      if (!carried || !next.reads[i].is_blog()) continue;
      // Those listed still are in the next snapshot's files now, and the others where they were.
      const auto& before = snapshot_->files[i];
      const bool moved = same_reading;
      auto& change = changes[i].emplace();
      // A list moved whole is empty there, and lists no file that is gone.
      std::vector<char> still(snapshot_->reads[i].files().size());
      for (size_t j = 0; j < carried->heard.size(); ++j) {
        const int32_t last = carried->last[j];
        if (last >= 0) still[last] = 1;
        if (!carried->heard[j]) continue;
        const Post* was = nullptr;
        if (!moved) {
          was = last >= 0 ? before[last].post.get() : nullptr;
        } else if (const auto found = replaced.find({i, j}); found != replaced.end()) {
          was = found->second;
        } else {
          was = next.files[i][j].post.get();
        }
        const Post* is = readings.posts[i][j].get();
        if (is == was) continue;
        if (was) change.gone.push_back(was);
        if (is) change.fresh.push_back(j);
      }
      for (size_t j = 0; j < before.size(); ++j) {
        if (!still[j] && before[j].post) change.gone.push_back(before[j].post.get());
      }
    }
    // A clean read's files are those of the same read in the last load, in the same order, and while the
    // plan is the same, so are its lists. So are a carried read's files that the watch heard nothing of.
    for (size_t i = 0; i < next.reads.size(); ++i) {
      if (const auto& carried = next.reads[i].carried) {
        // A list made of the last one but for its changes wants only the records of the files heard of.
        const bool changed_list = changes[i] && (next.reads[i].place == Place::blog_queue ||
                                                 next.reads[i].place == Place::blog_published);
        for (size_t j = 0; j < carried->heard.size(); ++j) {
          if (carried->heard[j]) continue;
          if (!same_reading) next.files[i][j] = std::move(snapshot_->files[i][carried->last[j]]);
          if (!changed_list) readings.reuse(next.files[i][j], i, j);
        }
      }
      if (!next.reads[i].clean) continue;
      next.files[i] = std::move(snapshot_->files[i]);
      if (plan_kept) continue;
      for (size_t j = 0; j < next.files[i].size(); ++j) readings.reuse(next.files[i][j], i, j);
    }
    const SitePosts* last = plan_kept && snapshot_ ? snapshot_->posts.get() : nullptr;
    // Every snapshot's posts are made by `assemble` as a SitePosts to change; while this cache alone holds
    // the last, none else sees it change as it is taken apart.
    SitePosts* spare = last && base::held_alone(snapshot_->posts) ? const_cast<SitePosts*>(last) : nullptr;
    next.posts = assemble(langs, next.reads, std::move(readings), *next.plan, next.files, last, changes, spare);
    std::optional<Snapshot> last_snapshot = std::exchange(snapshot_, std::move(next));
    unfinished.done = true;
    settle(snapshot_->reads, stamps, context);
    for (auto& read : snapshot_->reads) read.carried.reset();
    look_.read = read_;
    // What is left of the last snapshot is thousands of frees that the caller need not wait for.
    if (last_snapshot) platform::let_go(std::make_shared<const Snapshot>(*std::move(last_snapshot)));
    return snapshot_->posts;
  }

  PostCacheLook look() {
    std::lock_guard lock(mutex_);
    return look_;
  }

 private:
  using FileId = std::pair<uint64_t, uint64_t>;

  /// Forgets all that was kept unless `done`: what the last load kept may be in pieces.
  struct Unfinished {
    explicit Unfinished(SiteCache& cache) : cache(cache) {}
    Unfinished(const Unfinished&) = delete;
    Unfinished& operator=(const Unfinished&) = delete;
    ~Unfinished() {
      if (done) return;
      cache.snapshot_.reset();
      cache.watching_.reset();
      cache.linked_.clear();
    }
    SiteCache& cache;
    bool done = false;
  };

  /// The files of several names among those `stamped`, by device and inode.
  static std::set<FileId> linked_files(const std::vector<std::vector<Stamps>>& stamps, const FileIndices& stamped) {
    std::set<FileId> linked;
    for (const auto& [i, j] : stamped) {
      const Stamps& file = stamps[i][j];
      for (const auto* stamp : {&file.post, &file.teaser, &file.stray_teaser}) {
        if (*stamp && (*stamp)->links > 1) linked.emplace((*stamp)->device, (*stamp)->inode);
      }
    }
    return linked;
  }

  /// Whether a file stamped has several names and had not at the last load.
  bool newly_linked(const std::vector<std::vector<Stamps>>& stamps, const FileIndices& stamped) const {
    return std::ranges::any_of(linked_files(stamps, stamped), [&](const FileId& id) { return !linked_.contains(id); });
  }

  /// Whether every read of the last load is clean, and its folders are where they were.
  bool all_still_there(const std::vector<char>& clean, const ReadContext& context) const {
    if (clean.size() != snapshot_->reads.size() || std::ranges::count(clean, 0) > 0) return false;
    MissingFolders missing;
    return std::ranges::all_of(snapshot_->reads,
                               [&](const FolderRead& read) { return still_there(read, context, missing, true); });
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
      const auto& carried = reads[i].carried;
      for (size_t j = 0; j < stamps[i].size(); ++j) {
        if ((!carried || carried->heard[j]) && stamps[i][j] != last.files[i][j].stamps) return false;
      }
    }
    if (last.plan_recent && *load_shared_plan(site) != *last.plan) return false;

    FileIndices recent;
    for (size_t i = 0; i < reads.size(); ++i) {
      if (reads[i].clean) continue;
      for (size_t j = 0; j < reads[i].files().size(); ++j) {
        if (reads[i].carried && !reads[i].carried->heard[j]) continue;  // The watch heard nothing of it.
        if (last.files[i][j].recent) recent.emplace_back(i, j);
      }
    }
    if (!recent.empty()) {
      Readings readings(reads, false);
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
  std::set<FileId> linked_;  ///< The files of several names that the last load stamped.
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

/// The thread that loads the sites whose watches heard of changes, while a SitePostsKeptCurrent lives.
class Refresher {
 public:
  /// Never destroyed: a watch may tell of a change as the process ends.
  static Refresher& shared() {
    static auto* const refresher = new Refresher;
    return *refresher;
  }

  void keep(SitePostsKeptCurrent::Then then) {
    std::lock_guard lock(mutex_);
    // A process keeps its sites current once: a keeper within another adds nothing, its `then` neither.
    if (keepers_++ > 0) return;
    stopping_ = false;
    then_ = std::move(then);
    try {
      thread_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
      // No thread to spare: each load reads what changed, as it would without.
    }
  }

  void let_go() {
    std::thread ending;
    {
      std::lock_guard lock(mutex_);
      if (--keepers_ > 0) return;
      stopping_ = true;
      due_.clear();
      ending = std::move(thread_);
    }
    more_.notify_all();
    if (ending.joinable()) ending.join();
  }

  void heard(std::weak_ptr<SiteCache> cache, const Path& site) {
    {
      std::lock_guard lock(mutex_);
      if (!thread_.joinable() || stopping_) return;
      // Changes that come while a load is under way are all read by the one after it.
      const auto same = [&](const Due& due) { return !due.cache.owner_before(cache) && !cache.owner_before(due.cache); };
      if (std::ranges::any_of(due_, same)) return;
      due_.push_back({std::move(cache), site});
    }
    more_.notify_one();
  }

 private:
  struct Due {
    std::weak_ptr<SiteCache> cache;
    Path site;
  };

  void run() {
    std::unique_lock lock(mutex_);
    while (true) {
      more_.wait(lock, [&] { return stopping_ || !due_.empty(); });
      if (stopping_) return;
      auto due = std::move(due_);
      due_.clear();
      lock.unlock();
      const auto start = std::chrono::steady_clock::now();
      for (auto& [cache, site] : due) {
        // A load that fails here fails again at the caller's, which says why. A site cache let go
        // meanwhile may end here, with its watch: nothing of this thread's is held then.
        if (const auto held = cache.lock()) {
          try {
            const auto posts = held->load(site);
            if (then_) then_(posts);
          } catch (...) {
          }
        }
      }
      lock.lock();
      // While changes keep coming (a hundred posts written, a branch checked out), the loads ahead take
      // a fifth of a processor at most: what comes meanwhile is read by one load after the rest.
      more_.wait_for(lock, kRest * (std::chrono::steady_clock::now() - start), [&] { return stopping_; });
    }
  }

  static constexpr int kRest = 4;

  std::mutex mutex_;
  std::condition_variable more_;
  std::vector<Due> due_;
  std::thread thread_;
  SitePostsKeptCurrent::Then then_;  ///< Set before the thread starts, and only read by it.
  size_t keepers_ = 0;
  bool stopping_ = false;
};

void heard_of_change(std::weak_ptr<SiteCache> cache, const Path& site) { Refresher::shared().heard(std::move(cache), site); }

}  // namespace

SitePostsKeptCurrent::SitePostsKeptCurrent(Then then) { Refresher::shared().keep(std::move(then)); }
SitePostsKeptCurrent::~SitePostsKeptCurrent() { Refresher::shared().let_go(); }

std::shared_ptr<const SitePosts> load_shared_site_posts(const Path& site) { return site_caches().of(site)->load(site); }

SitePosts load_site_posts(const Path& site) { return *load_shared_site_posts(site); }

PostCacheLook last_post_cache_look(const Path& site) { return site_caches().of(site)->look(); }

}  // namespace inkharbour
