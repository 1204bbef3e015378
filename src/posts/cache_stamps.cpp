#include "src/posts/cache_stamps.h"

#include <algorithm>

#include "src/posts/cache_reading.h"

namespace inkharbour::cache {

FileIndices files_to_stamp(const std::vector<FolderRead>& reads) {
  FileIndices all;
  for (size_t i = 0; i < reads.size(); ++i) {
    if (reads[i].clean) continue;
    const auto& carried = reads[i].carried;
    for (size_t j = 0; j < reads[i].files().size(); ++j) {
      if (!carried || carried->heard[j]) all.emplace_back(i, j);
    }
  }
  return all;
}

std::vector<std::vector<Stamps>> stamps_of(const std::vector<FolderRead>& reads,
                                           const std::vector<OpenFolders>& open, bool posts) {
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
  const auto looked_of = [&](size_t i, size_t j) -> const FileVersion* {
    const auto& carried = reads[i].carried;
    if (!carried) return nullptr;
    const auto looked = std::ranges::lower_bound(carried->looked, j, {}, &std::pair<size_t, FileVersion>::first);
    return looked != carried->looked.end() && looked->first == j ? &looked->second : nullptr;
  };
  const auto stamp = [&](size_t i, size_t j) {
    const Listing& listing = *reads[i].listing;
    const std::string& file = listing.files[j];
    Stamps& stamp = stamps[i][j];
    if (posts) {
      // A file the listing looked at is stamped by that look.
      const FileVersion* looked = looked_of(i, j);
      stamp.post = looked ? std::optional(*looked) : open[i].folder->version(file);
    }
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
  };
  // Whether the file's stamps want a call to the system: a post the listing looked at, with no teaser
  // listed, has them all already.
  const auto wants_look = [&](size_t i, size_t j) {
    const Listing& listing = *reads[i].listing;
    if (posts && !looked_of(i, j)) return true;
    if (!reads[i].is_blog()) return false;
    return listing.teaser_beside[j] || (listing.drafts_apart && listing.teaser_apart[j] && open[i].apart);
  };
  // Those are stamped here, and only the others wake the pool's threads.
  FileIndices looks;
  for (const auto& [i, j] : files_to_stamp(reads)) {
    if (wants_look(i, j)) {
      looks.emplace_back(i, j);
    } else {
      stamp(i, j);
    }
  }
  // The files of a load after a change are shared evenly among the cores, in runs worth a thread.
  const size_t per_run = std::clamp<size_t>((looks.size() + cores() - 1) / cores(), kFewStamps, kStampsPerThread);
  for_each_file(looks, stamp, threads, per_run);
  return stamps;
}

}  // namespace inkharbour::cache
