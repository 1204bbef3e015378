/*
 * Flattens a load's reads into (read, file) pairs and spreads work on them over threads in runs.
 */
#include "src/posts/cache_reading.h"

#include <algorithm>

#include "platform/parallel.h"

namespace inkharbour::cache {

size_t cores() {
  return platform::usable_cores();
}

// The division rounds down: 4'000 files ask for 2 threads, and fewer than 3'000 get one.
size_t reading_threads(size_t files) {
  return std::clamp<size_t>(files / kFilesPerReadingThread, 1, std::min(cores(), kReadingThreads));
}

// `per_run` must not be zero; 130 files at 64 make 3 runs, the last of 2.
void for_each_file(const FileIndices& files, const std::function<void(size_t, size_t)>& work,
                   std::optional<size_t> threads, size_t per_run) {
  // In runs of files, so that the threads do not contend for every next one.
  const size_t runs = (files.size() + per_run - 1) / per_run;
  platform::parallel_for(runs, threads.value_or(cores()), [&](size_t run) {
    for (size_t k = run * per_run; k < std::min(files.size(), (run + 1) * per_run); ++k) {
      work(files[k].first, files[k].second);
    }
  });
}

// Unlike files_to_stamp, takes a carried read's files whole, heard of or not.
FileIndices files_looked_at(const std::vector<FolderRead>& reads) {
  FileIndices all;
  for (size_t i = 0; i < reads.size(); ++i) {
    if (reads[i].clean) continue;
    for (size_t j = 0; j < reads[i].files().size(); ++j) all.emplace_back(i, j);
  }
  return all;
}

}  // namespace inkharbour::cache
