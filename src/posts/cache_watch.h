#pragma once

// The post cache's watch on a site's folders: a read whose folders it heard nothing of is taken as the
// last load took it.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <ranges>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/folder_watch.h"
#include "src/posts/cache_stamps.h"

namespace inkharbour::cache {

/// Watches are the user's to share with every program: a site of more folders is stamped instead.
constexpr size_t kMostWatches = 4096;

/// The folders that a read's listing and stamps come from, where a watch on them hears every change to
/// its files: none where a change could go unheard (a link, a file of several names, a network file
/// system, a folder that cannot be stamped). `stamps` are the read's own, by file.
std::optional<std::vector<Path>> watched_folders(const FolderRead& read, const std::vector<Stamps>& stamps,
                                                 const ReadContext& context);
/// Whether any of the files stamped has several names: a change through another of them goes unheard.
bool any_linked(const std::vector<Stamps>& stamps);

/// A watch on the folders of a site's reads, from its second load on: a process that loads a site
/// once has no use for one. A read is clean while its folders were watched before its files were last
/// looked at, and nothing was heard of them since; a clean read's files are taken as the last load
/// took them. Whatever cannot be watched is never clean, and is stamped at every load as before.
class Watching {
 public:
  static std::optional<Watching> open() {
    auto watch = platform::FolderWatch::open(platform::FolderWatch::Telling::by_folder);
    if (!watch) return std::nullopt;
    return Watching(*std::move(watch));
  }

  /// By read of the last snapshot: whether it is still clean. Takes what was heard.
  const std::vector<char>& clean() {
    // Folded by folder on the watch's own thread: each read's files heard are mostly one folder's,
    // handed over whole.
    auto heard = watch_.take_changes();
    if (heard.lost) {
      std::ranges::fill(clean_, 0);
      std::ranges::fill(files_heard_, std::nullopt);
    }
    for (auto& folder : heard.folders) {
      const auto found = reads_of_.find(folder.watch);
      if (found == reads_of_.end()) continue;
      for (const size_t read : found->second) {
        if (clean_[read]) files_heard_[read].emplace();
        clean_[read] = 0;
        auto& files = files_heard_[read];
        if (!files) continue;
        // Only a change to a file of the read's own folder is told by its name.
        if (folder.others || tops_[read] != folder.watch) {
          files.reset();
        } else if (files->empty() && found->second.size() == 1) {
          *files = std::move(folder.files);
        } else {
          for (const auto& [file, gone] : folder.files) files->insert_or_assign(file, gone);
        }
      }
    }
    return clean_;
  }

  /// Of a read of the last snapshot that is not clean: the files of its own folder the watch heard of,
  /// where it heard of nothing else since the read was clean. None where anything else may have changed.
  const HeardFiles* files_heard(size_t read) const {
    return read < files_heard_.size() && files_heard_[read] ? &*files_heard_[read] : nullptr;
  }

  /// Before the files of a load are looked at: watches the folders of the reads of the last load that
  /// are not clean, as the last load found them. A read the watch heard only of some files of keeps its
  /// watches: each of its folders is the one watched, or the watch would have heard it go.
  void watch_before(const std::vector<FolderRead>& reads, const ReadContext& context) {
    for (size_t i = 0; i < reads.size(); ++i) {
      if (reads[i].clean || files_heard(i)) continue;
      for (const Path& folder : watched_folders(reads[i], {}, context).value_or(std::vector<Path>())) add(folder);
    }
  }

  /// After a load that made `reads` (`stamps` by read and file, for those not clean): a read is clean
  /// from now on where each of its folders is the one that was watched before its files were looked at.
  /// That of a clean read, and of a carried one (the watch heard only of files of its own folder, none of
  /// the folder itself or of its others), are the folders watched at the last load, and are taken as they
  /// were: a look at them would find nothing the watch did not hear.
  void settle(const std::vector<FolderRead>& reads, const std::vector<std::vector<Stamps>>& stamps,
              const ReadContext& context, const std::vector<std::vector<int>>* kept) {
    const auto as_before = [&](size_t i) {
      return kept && i < kept->size() && i < folders_of_.size() && i < tops_.size() &&
             (reads[i].clean ||
              (reads[i].carried && !reads[i].listing->has_links && !any_linked(stamps[i]) && !(*kept)[i].empty()));
    };
    // Where the ways were found to hold at this load's start, a part of them is taken as it was then: one
    // changed since shows at the next load's look at them.
    const Ways* held = ways_checked_ ? &ways_ : nullptr;
    ways_checked_ = false;
    clean_.assign(reads.size(), 0);
    files_heard_.assign(reads.size(), std::nullopt);
    // Mostly every read's folders are as they were: then so are the watches and the ways.
    if (held && kept && *kept == watches_ && reads.size() == watches_.size() &&
        std::ranges::all_of(std::views::iota(size_t(0), reads.size()), as_before)) {
      std::ranges::fill(clean_, 1);
      return;
    }
    std::vector<std::vector<int>> watches(reads.size());
    std::vector<int> tops(reads.size(), -1);
    std::vector<std::vector<Path>> folders_of(reads.size());
    Ways ways;
    for (size_t i = 0; i < reads.size(); ++i) {
      if (as_before(i)) {
        watches[i] = (*kept)[i];
        tops[i] = tops_[i];
        clean_[i] = 1;
        folders_of[i] = std::move(folders_of_[i]);
        for (const Path& folder : folders_of[i]) note_way(ways, folder, held);
        continue;
      }
      const auto folders = watched_folders(reads[i], stamps[i], context);
      bool settled = folders.has_value();
      for (const Path& folder : folders.value_or(std::vector<Path>())) {
        settled &= note_way(ways, folder, held);
        const auto before = folders_.find(folder.native());
        const auto watch = add(folder);
        if (!watch) {
          settled = false;
          continue;
        }
        // A number the folder had before: the same folder, watched all along.
        settled &= before != folders_.end() && before->second == *watch;
        watches[i].push_back(*watch);
        if (folder == reads[i].folder) tops[i] = *watch;
      }
      clean_[i] = settled;
      if (settled) folders_of[i] = *folders;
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
    tops_ = std::move(tops);
    folders_of_ = std::move(folders_of);
    ways_ = std::move(ways);
  }

  /// By read, the watches of its folders.
  const std::vector<std::vector<int>>& watches() const { return watches_; }

  /// See platform::FolderWatch::tell_when_heard.
  void tell_when_heard(std::function<void()> tell) { watch_.tell_when_heard(std::move(tell)); }

  /// Whether the folders on the way to those watched are still the ones they were.
  bool ways_hold() {
    ways_checked_ =
        std::ranges::all_of(ways_, [](const auto& part) { return platform::folder_identity(part.first) == part.second; });
    return ways_checked_;
  }

 private:
  /// Each folder on the way to those watched, and what it is.
  using Ways = std::map<std::string, std::pair<uint64_t, uint64_t>>;

  explicit Watching(platform::FolderWatch watch) : watch_(std::move(watch)) {}

  /// Notes the parts of the folder's path, each as `held` has it or else as it is now; false where one
  /// is a link.
  static bool note_way(Ways& ways, const Path& folder, const Ways* held) {
    Path part;
    for (const auto& name : folder) {
      if (name.empty()) continue;  // A trailing separator's.
      part /= name;
      if (ways.contains(part.native())) continue;
      if (held) {
        if (const auto found = held->find(part.native()); found != held->end()) {
          ways.emplace(found->first, found->second);
          continue;
        }
      }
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
  std::vector<int> tops_;  ///< By read, the watch of its own folder.
  std::vector<std::optional<HeardFiles>> files_heard_;  ///< By read: see files_heard.
  std::vector<std::vector<Path>> folders_of_;  ///< By read that settled, its folders watched.
  Ways ways_;
  bool ways_checked_ = false;  ///< This load found ways_ to hold.
};

}  // namespace inkharbour::cache
