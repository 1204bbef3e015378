#pragma once

// Shared by this layer's implementations; not for use outside it.

#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <utility>

#include "base/result.h"
#include "platform/disk.h"
#include "platform/paths.h"

namespace platform {

/// Every call of this layer that changes the file system passes here first: it tells the installed
/// disk (Disk::before_change).
void before_file_change();

inline std::unexpected<Error> system_failure(int number = errno) {
  return fail(Error::from({number, std::generic_category()}));
}

/// An open file descriptor, closed with its owner.
class Descriptor {
 public:
  explicit Descriptor(int number) : number_(number) {}
  Descriptor(Descriptor&& other) noexcept : number_(std::exchange(other.number_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) {
      close();
      number_ = std::exchange(other.number_, -1);
    }
    return *this;
  }
  ~Descriptor() { close(); }

  int get() const { return number_; }
  /// False when the system reports an error, which can be that of a delayed write.
  bool close() { return number_ < 0 || disk().close(std::exchange(number_, -1)) == 0; }

 private:
  int number_;
};

/// The system ends a path at a NUL, and would work on another file than the one the caller checked.
inline bool is_cut_short(std::string_view name) { return name.contains('\0'); }
inline bool is_cut_short(const Path& path) { return is_cut_short(std::string_view(path.native())); }
/// Opens with O_CLOEXEC; a path cut short by a NUL fails.
Result<Descriptor> open_file(const Path& path, int flags, mode_t mode = 0666);
/// openat of a file to read (`flags` O_RDONLY and more), through the disk, without the system writing the
/// file's time of access where it lets this process (the file's owner, or one that may act as it), and
/// else as it was asked: -1 with errno set on failure.
int open_to_read(int folder, const char* name, int flags);

}  // namespace platform
