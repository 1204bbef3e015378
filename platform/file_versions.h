#pragma once

// What tells one version of a file from another without reading it: a write in place changes its
// size or times, a write through a temporary file its inode. Links are followed.

#include <chrono>
#include <compare>
#include <cstdint>
#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/disk.h"
#include "platform/paths.h"

struct stat;

namespace platform {

struct FileVersion {
  uint64_t device = 0;
  uint64_t inode = 0;
  uint64_t size = 0;
  int64_t modified_ns = 0;
  int64_t changed_ns = 0;  ///< The inode's change time, which no program can set back.
  uint64_t links = 1;  ///< Its names: a change made through another is heard in none of this one's folder.

  auto operator<=>(const FileVersion&) const = default;

  /// Whether a write after `then` could still leave the stamp as it is: file systems keep times in
  /// ticks of up to two seconds, and a later write in the same tick keeps them.
  bool is_recent(std::chrono::system_clock::time_point then) const;
};

/// None when the file cannot be reached.
std::optional<FileVersion> file_version(const Path& path);
/// Of what the system said of a file.
FileVersion file_version_of(const struct stat& status);

/// What was last made of each of a few files, kept while the file shows the same version, and that
/// version is old enough to trust. Any thread may ask.
template <class Value>
class FileMemo {
 public:
  /// Keeps what was made of at most `files` files.
  explicit FileMemo(size_t files = 8) : files_(files) {}

  /// The value of the file at `path`: `make` reads it afresh when the file changed or may have.
  std::shared_ptr<const Value> get(const Path& path, const std::function<Value()>& make) {
    const auto now = disk().now();
    const auto version = file_version(path);  // Before the read, so that a later write shows.
    {
      std::lock_guard lock(mutex_);
      const auto found = std::ranges::find(kept_, path.native(), &Kept::path);
      if (found != kept_.end() && found->version == version && !found->recent) return found->value;
    }
    auto value = std::make_shared<const Value>(make());
    std::lock_guard lock(mutex_);
    std::erase_if(kept_, [&](const Kept& kept) { return kept.path == path.native(); });
    if (kept_.size() >= files_) kept_.erase(kept_.begin());
    kept_.push_back({path.native(), version, version && version->is_recent(now), value});
    return value;
  }

 private:
  const size_t files_;
  struct Kept {
    std::string path;
    std::optional<FileVersion> version;
    bool recent = false;
    std::shared_ptr<const Value> value;
  };

  std::mutex mutex_;
  std::vector<Kept> kept_;  ///< The oldest first.
};

}  // namespace platform
