#pragma once

#include <sys/types.h>

namespace test {

/// An X server of the test's own, 1600 by 1000 and without a window manager. While it lives, the
/// programs that the test starts open their windows on it.
class VirtualDisplay {
 public:
  VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  ~VirtualDisplay();

 private:
  pid_t server_;
};

}  // namespace test
