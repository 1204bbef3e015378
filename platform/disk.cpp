/*
 * Passes each file operation straight to its system call and leaves the result and errno to the
 * caller. Nothing is retried or completed here, so a short read or write, or an interrupted call,
 * reaches the caller as it is.
 */
#include "platform/disk.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

constinit base::NeverDestroyed<Disk> detail::real_disk;

int Disk::open(int folder, const char* path, int flags, mode_t mode) {
  return ::openat(folder, path, flags, mode);
}

ssize_t Disk::read(int file, void* bytes, size_t size) { return ::read(file, bytes, size); }

ssize_t Disk::write(int file, const void* bytes, size_t size) { return ::write(file, bytes, size); }

int Disk::flush(int file) { return ::fdatasync(file); }

int Disk::close(int file) { return ::close(file); }

int Disk::rename(const char* from, const char* to, unsigned flags) {
  return flags == 0 ? ::rename(from, to) : ::renameat2(AT_FDCWD, from, AT_FDCWD, to, flags);
}

int Disk::unlink(const char* path) { return ::unlink(path); }

int Disk::stat(int folder, const char* path, struct stat* status, int flags) {
  return ::fstatat(folder, path, status, flags);
}

int Disk::lock(int file, std::optional<std::pair<uint32_t, uint32_t>> bytes, bool wait) {
  if (!bytes) return ::flock(file, wait ? LOCK_EX : LOCK_EX | LOCK_NB);
  // Both ends are included, hence the + 1: bytes 10 to 19 give a length of 10. The fields not
  // named are zero, which the F_OFD commands require of l_pid.
  struct flock range = {.l_type = F_WRLCK, .l_whence = SEEK_SET, .l_start = bytes->first,
                        .l_len = bytes->second - bytes->first + 1};
  return ::fcntl(file, wait ? F_OFD_SETLKW : F_OFD_SETLK, &range);
}

std::chrono::system_clock::time_point Disk::now() { return std::chrono::system_clock::now(); }

}  // namespace platform
