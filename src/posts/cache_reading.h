#pragma once

// The post cache's reading: post files read on all cores, and what each gave.

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "src/posts/cache_stamps.h"
#include "src/posts/posts.h"

namespace inkharbour::cache {

/// Fewer files than this are read faster than another thread starts.
constexpr size_t kFilesPerThread = 64;
/// The same for stamps: each is a call to the system, and a thread started for too few of them costs more.
constexpr size_t kStampsPerThread = 128;
/// Fewer stamps than this are not worth another thread's share.
constexpr size_t kFewStamps = 32;
/// A first load reads and parses every file: a thread's share is worth its start and its memory from this
/// many files on, and beyond so many threads they mostly wait for each other in the system's handling of
/// memory, each costing more processor time and none making the load faster.
constexpr size_t kFilesPerReadingThread = 1'500;
constexpr size_t kReadingThreads = 8;

/// Files by the index of their read and their index in it.
using FileIndices = std::vector<std::pair<size_t, size_t>>;

size_t cores();
/// Threads to read `files` files afresh with.
size_t reading_threads(size_t files);

/// Calls `work` with each (read, file) pair of indices, on all cores or on `threads`, `per_run` at a time.
void for_each_file(const FileIndices& files, const std::function<void(size_t, size_t)>& work,
                   std::optional<size_t> threads = std::nullopt, size_t per_run = kFilesPerThread);
/// The files of the reads that are not clean.
FileIndices files_looked_at(const std::vector<FolderRead>& reads);

/// What one file gave: a record in the snapshot, or none. Snapshots share the records of files that
/// did not change.
struct ReadFile {
  Stamps stamps;
  bool recent = false;
  std::shared_ptr<const Post> post;
  std::shared_ptr<const NetworkPost> network_post;
};

/// A record as the reader gives it, before the plan adds to it.
inline Post as_read(Post post) {
  post.stage = Stage::draft;
  post.publish_at.reset();
  return post;
}

inline NetworkPost as_read(NetworkPost post) {
  post.publish_at.reset();
  return post;
}

/// What a load reads of each file, in the order of the reads and their files.
struct Readings {
  std::vector<std::vector<std::shared_ptr<const Post>>> posts;
  std::vector<std::vector<std::shared_ptr<const NetworkPost>>> network_posts;
  std::atomic<size_t>* tally = nullptr;  ///< Counts the files read.

  /// Without `clean_too`, none is kept of a clean read's files.
  explicit Readings(const std::vector<FolderRead>& reads, bool clean_too = true)
      : posts(reads.size()), network_posts(reads.size()) {
    for (size_t i = 0; i < reads.size(); ++i) {
      if (reads[i].clean && !clean_too) continue;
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
  /// Made as a record that a SharedList may change while it alone holds it.
  template <class Record>
  static std::shared_ptr<const Record> shared(std::optional<Record> record) {
    return record ? std::make_shared<Record>(*std::move(record)) : nullptr;
  }
};

}  // namespace inkharbour::cache
