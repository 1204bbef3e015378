#include "platform/open_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <unistd.h>

#include <climits>
#include <cstdio>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/disk.h"

namespace platform {
namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

Result<Descriptor> open_at(int folder, const char* name) {
  const int number = ::openat(folder, name, kFolderFlags);
  if (number < 0) return system_failure();
  return Descriptor(number);
}

/// Calls `use` with the name as a C string, without a copy on the heap for a name of usual length.
template <class Use>
auto with_c_name(std::string_view name, Use use) {
  char buffer[512];
  if (name.size() >= sizeof buffer) return use(std::string(name).c_str());
  name.copy(buffer, name.size());
  buffer[name.size()] = '\0';
  return use(static_cast<const char*>(buffer));
}

}  // namespace

Result<OpenFolder> OpenFolder::open(const Path& folder) {
  if (is_cut_short(folder)) return system_failure(EINVAL);
  return OpenFolder(TRY(open_at(AT_FDCWD, folder.c_str())));
}

Result<OpenFolder> OpenFolder::open_folder(std::string_view name) const {
  if (is_cut_short(name)) return system_failure(EINVAL);
  return OpenFolder(TRY(with_c_name(name, [&](const char* c_name) { return open_at(folder_.get(), c_name); })));
}

namespace {

/// A listing of the folder `folder`: it moves its descriptor's position and closes it at the end, so it
/// gets one of its own.
Result<std::unique_ptr<DIR, int (*)(DIR*)>> list_of(int folder) {
  const int own = ::openat(folder, ".", kFolderFlags);
  if (own < 0) return system_failure();
  std::unique_ptr<DIR, int (*)(DIR*)> listing(::fdopendir(own), ::closedir);
  if (!listing) {
    const int error = errno;
    ::close(own);
    return system_failure(error);
  }
  return listing;
}

OpenFolder::Kind kind_of_mode(mode_t mode) {
  return S_ISREG(mode) ? OpenFolder::Kind::file
         : S_ISDIR(mode) ? OpenFolder::Kind::folder
         : S_ISLNK(mode) ? OpenFolder::Kind::link
                         : OpenFolder::Kind::other;
}

}  // namespace

Result<std::vector<FolderEntry>> OpenFolder::entries() const {
  const auto listing = TRY(list_of(folder_.get()));
  std::vector<FolderEntry> entries;
  while (const dirent* found = ::readdir(listing.get())) {
    const std::string_view name = found->d_name;
    if (name == "." || name == "..") continue;
    // The listing tells most entries' kind, which saves asking for each.
    if (found->d_type == DT_LNK || found->d_type == DT_UNKNOWN) {
      struct stat status, own_status;
      const bool reached = ::fstatat(folder_.get(), found->d_name, &status, 0) == 0;
      const bool is_link = found->d_type == DT_LNK ||
                           (::fstatat(folder_.get(), found->d_name, &own_status, AT_SYMLINK_NOFOLLOW) == 0 &&
                            S_ISLNK(own_status.st_mode));
      entries.push_back({std::string(name), reached && S_ISREG(status.st_mode), reached && S_ISDIR(status.st_mode),
                         is_link});
    } else {
      entries.push_back({std::string(name), found->d_type == DT_REG, found->d_type == DT_DIR});
    }
  }
  std::ranges::sort(entries, {}, &FolderEntry::name);
  return entries;
}

Result<> OpenFolder::each_entry(const std::function<void(std::string_view, std::optional<Kind>)>& found) const {
  const auto listing = TRY(list_of(folder_.get()));
  errno = 0;
  while (const dirent* entry = ::readdir(listing.get())) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    switch (entry->d_type) {
      case DT_REG: found(name, Kind::file); break;
      case DT_DIR: found(name, Kind::folder); break;
      case DT_LNK: found(name, Kind::link); break;
      case DT_UNKNOWN: found(name, kind(name)); break;  // Some file systems do not tell.
      default: found(name, Kind::other); break;
    }
    errno = 0;
  }
  // A listing cut short would pass for one without the names it did not reach.
  if (errno != 0) return system_failure();
  return {};
}

std::optional<OpenFolder::Kind> OpenFolder::kind(std::string_view name, std::optional<FileVersion>* version) const {
  if (version) version->reset();
  if (is_cut_short(name) || name.empty() || name.contains('/')) return std::nullopt;
  struct stat status;
  const int result = with_c_name(
      name, [&](const char* c_name) { return disk().stat(folder_.get(), c_name, &status, AT_SYMLINK_NOFOLLOW); });
  if (result != 0) return errno == ENOENT ? std::optional(Kind::missing) : std::nullopt;
  const Kind kind = kind_of_mode(status.st_mode);
  if (version && kind == Kind::file) *version = file_version_of(status);
  return kind;
}

std::optional<FileVersion> OpenFolder::version(std::string_view name) const {
  if (is_cut_short(name)) return std::nullopt;
  struct stat status;
  const bool reached =
      with_c_name(name, [&](const char* c_name) { return disk().stat(folder_.get(), c_name, &status, 0) == 0; });
  if (!reached) return std::nullopt;
  return file_version_of(status);
}

Result<std::string> OpenFolder::read_bytes(std::string_view name, std::optional<FileVersion>* version) const {
  if (is_cut_short(name)) return system_failure(EINVAL);
  // Without blocking, or a named pipe among the posts would hang the program.
  const int number = with_c_name(
      name, [&](const char* c_name) { return open_to_read(folder_.get(), c_name, O_RDONLY | O_NONBLOCK | O_CLOEXEC); });
  if (number < 0) return system_failure();
  const Descriptor file(number);
  struct stat status;
  if (disk().stat(file.get(), "", &status, AT_EMPTY_PATH) != 0) return system_failure();
  if (S_ISDIR(status.st_mode)) return system_failure(EISDIR);
  if (!S_ISREG(status.st_mode)) return fail("not a regular file");
  if (version) *version = file_version_of(status);

  // One byte to spare, so that the read that finds the end needs no larger buffer; nothing is filled in
  // before the read, which writes every byte kept.
  std::string bytes;
  size_t size = 0;
  for (size_t room = static_cast<size_t>(status.st_size) + 1;; room = 2 * room + 4096) {
    ssize_t count = 0;
    bytes.resize_and_overwrite(room, [&](char* data, size_t) {
      while ((count = TEMP_FAILURE_RETRY(disk().read(file.get(), data + size, room - size))) > 0) {
        size += count;
        if (size == room) break;
      }
      return size;
    });
    if (count < 0) return system_failure();
    if (size < room) return bytes;
  }
}

std::optional<Path> OpenFolder::real_path() const {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", folder_.get());
  std::string real(PATH_MAX, '\0');
  const ssize_t size = ::readlink(link, real.data(), real.size());
  // A folder that was removed is named with a mark after its former path.
  if (size <= 0 || static_cast<size_t>(size) == real.size() || real[0] != '/') return std::nullopt;
  real.resize(size);
  if (real.ends_with(" (deleted)")) return std::nullopt;
  return Path(std::move(real));
}

}  // namespace platform
