#pragma once

// Shared by this layer's implementations; not for use outside it.

#include <unistd.h>

#include <cerrno>
#include <utility>

#include "base/result.h"

namespace platform {

/// Every call of this layer that changes the file system passes here first, where a test may have the
/// process end (kCutOffVariable of files.h).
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
  bool close() { return number_ < 0 || ::close(std::exchange(number_, -1)) == 0; }

 private:
  int number_;
};

}  // namespace platform
