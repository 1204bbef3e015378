#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "base/unicode.h"
#include "platform/clock.h"
#include "platform/descriptor.h"
#include "platform/disk.h"
#include "platform/open_folder.h"
#include "platform/parallel.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

Result<> checked(int status) { return status == 0 ? Result<>() : system_failure(); }
Result<> checked(std::error_code code) { return code ? fail(Error::from(code)) : Result<>(); }

std::optional<struct stat> status_of(const Path& path) {
  struct stat status;
  if (is_cut_short(path) || disk().stat(AT_FDCWD, path.c_str(), &status, 0) != 0) return std::nullopt;
  return status;
}

/// Without blocking, or a named pipe among the posts would hang the program.
Result<Descriptor> open_for_reading(const Path& path) {
  if (is_cut_short(path)) return system_failure(EINVAL);
  const int number = open_to_read(AT_FDCWD, path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (number < 0) return system_failure();
  return Descriptor(number);
}

Result<size_t> read_some(const Descriptor& file, char* buffer, size_t size) {
  const ssize_t count = TEMP_FAILURE_RETRY(disk().read(file.get(), buffer, size));
  if (count < 0) return system_failure();
  return count;
}

Result<> write_all(const Descriptor& file, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = TEMP_FAILURE_RETRY(disk().write(file.get(), bytes.data(), bytes.size()));
    if (count < 0) return system_failure();
    bytes.remove_prefix(count);
  }
  return {};
}

Result<> rename_without_replacing(const Path& from, const Path& to) {
  before_file_change();
  if (disk().rename(from.c_str(), to.c_str(), RENAME_NOREPLACE) == 0) return {};
  if (errno != EINVAL && errno != ENOSYS) return system_failure();
  // Not every file system can do it in one step.
  if (path_exists(to)) return system_failure(EEXIST);
  return checked(disk().rename(from.c_str(), to.c_str(), 0));
}

/// The name of a temporary file that write_through_temporary made in a process that is gone.
bool is_stale_temporary(std::string_view name) {
  if (!name.starts_with('.') || !name.ends_with(".tmp")) return false;
  name = name.substr(1, name.size() - 5);
  const auto dash = name.find('-');
  if (dash == std::string_view::npos) return false;
  pid_t pid = 0;
  uint64_t counter = 0;
  const auto [pid_end, pid_error] = std::from_chars(name.data(), name.data() + dash, pid);
  const auto [end, error] = std::from_chars(name.data() + dash + 1, name.data() + name.size(), counter);
  if (pid_error != std::errc() || pid_end != name.data() + dash || error != std::errc() ||
      end != name.data() + name.size() || pid <= 0 || pid == ::getpid())
    return false;
  return ::kill(pid, 0) != 0 && errno == ESRCH;
}

/// Whether the folder is due for a look for what crashed writers left in it. A long-lived process looks
/// again now and then, as other processes may have crashed since.
bool due_for_sweep(const Path& folder) {
  static Pacer pacer(std::chrono::minutes(10));
  return pacer.due(folder.native());
}

struct SweptFolder {
  std::vector<std::string> temporaries;  ///< Names that a temporary file may have.
  std::vector<std::string> subfolders;   ///< To look through in turn: not links, hidden or node_modules.
};

/// A posts folder holds thousands of files and is looked through by every run of publish-due, so its
/// names are taken once, as they come, unsorted, and only the kind of those that matter is asked for.
SweptFolder look_through(const Path& folder, bool subfolders) {
  SweptFolder found;
  if (folder.native().contains('\0')) return found;
  const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.c_str()), ::closedir);
  if (!listing) return found;
  while (const dirent* entry = ::readdir(listing.get())) {
    const std::string_view name = entry->d_name;
    if (name.starts_with('.')) {
      if (name.ends_with(".tmp")) found.temporaries.emplace_back(name);
      continue;
    }
    if (!subfolders || name == "node_modules" || (entry->d_type != DT_DIR && entry->d_type != DT_UNKNOWN)) continue;
    struct stat status;
    if (entry->d_type == DT_UNKNOWN &&
        (::lstat((folder / name).c_str(), &status) != 0 || !S_ISDIR(status.st_mode)))
      continue;
    found.subfolders.emplace_back(name);
  }
  return found;
}

/// Removes those of the temporary files that are files and whose writer is gone.
void remove_stale(const Path& folder, const std::vector<std::string>& temporaries) {
  for (const auto& name : temporaries) {
    struct stat status;
    const Path path = folder / name;
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || !is_stale_temporary(name)) continue;
    before_file_change();
    disk().unlink(path.c_str());
  }
}

void remove_stale_temporaries(const Path& folder) {
  if (due_for_sweep(folder)) remove_stale(folder, look_through(folder, false).temporaries);
}

void remove_stale_temporaries_in(const Path& folder, int depth) {
  const bool due = due_for_sweep(folder);
  if (!due && depth == 0) return;
  const auto found = look_through(folder, depth > 0);
  if (due) remove_stale(folder, found.temporaries);
  for (const auto& name : found.subfolders) remove_stale_temporaries_in(folder / name, depth - 1);
}

/// Where a write to `path` should land: the file behind a link rather than the link.
Path behind_link(const Path& path) {
  std::error_code error;
  if (!fs::is_symlink(path, error)) return path;
  auto target = fs::canonical(path, error);
  return error ? path : target;
}

/// A file on its way through its temporary file: created and filled, not yet in place.
struct PendingWrite {
  Path target;
  Path temporary;
  std::optional<struct stat> existing;
  WriteOptions options;
  std::optional<Descriptor> file;

  PendingWrite() = default;
  PendingWrite(const PendingWrite&) = delete;
  /// One that never got into place leaves nothing behind.
  ~PendingWrite() {
    if (file) disk().unlink(temporary.c_str());
  }
};

/// Creates the temporary file beside `path`, or behind it where it is a link.
Result<std::unique_ptr<PendingWrite>> begin_write(const Path& path, WriteOptions options) {
  if (is_cut_short(path)) return system_failure(EINVAL);
  if (options.create_folders && path.has_parent_path()) TRY(create_folders(path.parent_path()));
  auto pending = std::make_unique<PendingWrite>();
  pending->options = options;
  // One look tells a new file, which most are, from one that is there and from a link.
  struct stat own;
  const bool found = disk().stat(AT_FDCWD, path.c_str(), &own, AT_SYMLINK_NOFOLLOW) == 0;
  if (found && S_ISLNK(own.st_mode)) {
    pending->target = behind_link(path);
    pending->existing = status_of(pending->target);
  } else {
    pending->target = path;
    if (found) pending->existing = own;
  }
  if (pending->existing && options.keep_existing) return system_failure(EEXIST);
  // A rename would replace a file that its owner has made read-only.
  if (pending->existing) TRY(checked(::access(pending->target.c_str(), W_OK)));
  const Path folder = pending->target.parent_path();
  remove_stale_temporaries(folder);

  static std::atomic<uint64_t> counter;
  while (true) {
    pending->temporary = folder / fmt::format(".{}-{}.tmp", ::getpid(), counter++);
    before_file_change();
    auto file = open_file(pending->temporary, O_WRONLY | O_CREAT | O_EXCL,
                          options.owner_only || pending->existing ? 0600 : 0666);
    if (file) {
      pending->file = *std::move(file);
      return pending;
    }
    if (file.error().code != std::errc::file_exists) return fail(file.error());
  }
}

/// What is left once the file holds its bytes, flushed to the disk: the name.
Result<> finish_write(PendingWrite& pending) {
  if (pending.existing && !pending.options.owner_only) ::fchmod(pending.file->get(), pending.existing->st_mode & 0777);
  const bool closed = pending.file->close();
  if (!closed) return system_failure();
  const auto renamed = pending.options.keep_existing ? rename_without_replacing(pending.temporary, pending.target)
                                                     : rename_path(pending.temporary, pending.target);
  if (renamed) pending.file.reset();
  return renamed;
}

using Fill = std::function<Result<>(const Descriptor&)>;

Result<> write_through_temporary(const Path& path, WriteOptions options, const Fill& fill) {
  const auto pending = TRY(begin_write(path, options));
  TRY(fill(*pending->file));
  // On the disk before the name, or a power loss could leave the name on an empty file.
  if (disk().flush(pending->file->get()) != 0) return system_failure();
  TRY(finish_write(*pending));
  sync_folder(pending->target.parent_path());
  return {};
}

}  // namespace

Result<Descriptor> open_file(const Path& path, int flags, mode_t mode) {
  if (is_cut_short(path)) return system_failure(EINVAL);
  const int number = disk().open(AT_FDCWD, path.c_str(), flags | O_CLOEXEC, mode);
  if (number < 0) return system_failure();
  return Descriptor(number);
}

int open_to_read(int folder, const char* name, int flags) {
  // A file's first read after a write changes its time of access (relatime), and so its inode, which the
  // file system's journal then writes: for each post just saved, on every thread reading at once.
  const int number = disk().open(folder, name, flags | O_NOATIME, 0);
  // Only the file's owner may ask that.
  if (number >= 0 || errno != EPERM) return number;
  return disk().open(folder, name, flags, 0);
}

void before_file_change() { disk().before_change(); }

Result<std::string> read_bytes(const Path& path) {
  const auto file = TRY(open_for_reading(path));
  struct stat status;
  TRY(checked(::fstat(file.get(), &status)));
  if (S_ISDIR(status.st_mode)) return system_failure(EISDIR);
  if (!S_ISREG(status.st_mode)) return fail("not a regular file");

  // One byte to spare, so that the read that finds the end needs no larger buffer.
  std::string bytes(status.st_size + 1, '\0');
  size_t size = 0;
  while (const size_t count = TRY(read_some(file, bytes.data() + size, bytes.size() - size))) {
    size += count;
    if (size == bytes.size()) bytes.resize(2 * size + 4096);
  }
  bytes.resize(size);
  return bytes;
}

Result<> read_in_pieces(const Path& path, size_t piece_size,
                        const std::function<void(std::string_view)>& take) {
  const auto file = TRY(open_for_reading(path));
  std::string piece(piece_size, '\0');
  while (const size_t count = TRY(read_some(file, piece.data(), piece.size()))) {
    take(std::string_view(piece).substr(0, count));
  }
  return {};
}

Result<std::string> read_text(const Path& path) {
  auto bytes = read_bytes(path);
  if (bytes && !base::is_valid_utf8(*bytes)) {
    return fail({.message = "the file is not valid UTF-8",
                 .code = make_error_code(std::errc::illegal_byte_sequence)});
  }
  return bytes;
}

Result<std::optional<std::string>> read_text_if_exists(const Path& path) {
  auto text = read_text(path);
  if (text) return std::optional(*std::move(text));
  if (text.error().not_found()) return std::nullopt;
  return fail(text.error());
}

Result<> write_file(const Path& path, std::string_view bytes, WriteOptions options) {
  return write_through_temporary(path, options,
                                 [&](const Descriptor& file) { return write_all(file, bytes); });
}

std::vector<Result<>> write_files(std::span<const FileWrite> files) {
  std::vector<Result<>> outcomes(files.size());
  std::vector<std::unique_ptr<PendingWrite>> pending(files.size());
  for (size_t i = 0; i < files.size(); ++i) {
    auto begun = begin_write(files[i].path, files[i].options);
    if (begun && (outcomes[i] = write_all(*(*begun)->file, files[i].bytes))) {
      pending[i] = *std::move(begun);
      // The disk starts on it now, so that the flushes below mostly find it done.
      ::sync_file_range(pending[i]->file->get(), 0, 0, SYNC_FILE_RANGE_WRITE);
    } else if (!begun) {
      outcomes[i] = fail(begun.error());
    }
  }
  // Flushes on several threads share the file system's journal commits.
  constexpr size_t kFlushingThreads = 8;
  parallel_for(files.size(), kFlushingThreads, [&](size_t i) {
    if (pending[i] && disk().flush(pending[i]->file->get()) != 0) {
      outcomes[i] = system_failure();
      pending[i].reset();
    }
  });
  std::vector<Path> folders;
  for (size_t i = 0; i < files.size(); ++i) {
    if (!pending[i]) continue;
    outcomes[i] = finish_write(*pending[i]);
    const Path folder = pending[i]->target.parent_path();
    if (outcomes[i] && std::ranges::find(folders, folder) == folders.end()) folders.push_back(folder);
  }
  for (const Path& folder : folders) sync_folder(folder);
  return outcomes;
}

void remove_stale_temporaries_below(const Path& folder, int depth) {
  remove_stale_temporaries_in(folder, depth);
}

Result<> append_to_file(const Path& path, std::string_view bytes) {
  const auto file = TRY(open_file(path, O_WRONLY | O_CREAT | O_APPEND));
  return write_all(file, bytes);
}

Result<> copy_file(const Path& from, const Path& to, WriteOptions options) {
  const auto source = TRY(open_for_reading(from));
  return write_through_temporary(to, options, [&](const Descriptor& file) -> Result<> {
    std::string buffer(256 << 10, '\0');
    while (const size_t count = TRY(read_some(source, buffer.data(), buffer.size()))) {
      TRY(write_all(file, {buffer.data(), count}));
    }
    return {};
  });
}

Result<> rename_path(const Path& from, const Path& to) {
  before_file_change();
  return checked(disk().rename(from.c_str(), to.c_str(), 0));
}

Result<> rename_new(const Path& from, const Path& to) {
  if (is_cut_short(from) || is_cut_short(to)) return system_failure(EINVAL);
  TRY(rename_without_replacing(from, to));
  sync_folder(to.parent_path());
  if (from.parent_path() != to.parent_path()) sync_folder(from.parent_path());
  return {};
}

Result<> move_file(const Path& from, const Path& to) {
  if (rename_path(from, to)) return {};
  TRY(platform::copy_file(from, to));
  auto removed = remove_file(from);
  if (!removed) (void)remove_file(to);
  return removed;
}

Result<> create_folders(const Path& folder) {
  if (is_folder(folder)) return {};
  before_file_change();
  std::error_code error;
  fs::create_directories(folder, error);
  TRY(checked(error));
  sync_folder(folder.parent_path());
  return {};
}

Result<> create_private_folder(const Path& folder) {
  before_file_change();
  return checked(::mkdir(folder.c_str(), 0700));
}

Result<> remove_file(const Path& path) {
  before_file_change();
  return checked(disk().unlink(path.c_str()));
}

Result<> remove_folder(const Path& folder) {
  before_file_change();
  std::error_code error;
  fs::remove_all(folder, error);
  return checked(error);
}

bool path_exists(const Path& path) { return status_of(path).has_value(); }


bool is_file(const Path& path) {
  const auto status = status_of(path);
  return status && S_ISREG(status->st_mode);
}

bool is_folder(const Path& path) {
  const auto status = status_of(path);
  return status && S_ISDIR(status->st_mode);
}

bool is_writable_folder(const Path& folder) {
  return is_folder(folder) && ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

std::optional<FileInfo> file_info(const Path& path) {
  const auto status = status_of(path);
  if (!status) return std::nullopt;
  const auto modified =
      std::chrono::seconds(status->st_mtim.tv_sec) + std::chrono::nanoseconds(status->st_mtim.tv_nsec);
  return FileInfo{static_cast<uint64_t>(status->st_size), std::chrono::system_clock::time_point(modified)};
}

Result<std::vector<FolderEntry>> list_folder(const Path& folder) {
  return TRY(OpenFolder::open(folder)).entries();
}

std::vector<FolderEntry> folder_entries(const Path& folder) {
  return list_folder(folder).value_or(std::vector<FolderEntry>{});
}


void sync_folder(const Path& folder) {
  if (auto opened = open_file(folder.empty() ? "." : folder, O_RDONLY | O_DIRECTORY)) ::fsync(opened->get());
}

bool Pacer::due(const std::string& key) {
  const auto now = current_clock().steady_now();
  const std::scoped_lock lock(mutex_);
  const auto [found, first] = last_.try_emplace(key, now);
  if (!first && now - found->second < every_) return false;
  found->second = now;
  return true;
}

}  // namespace platform
