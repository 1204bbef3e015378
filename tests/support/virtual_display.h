#pragma once

#include <sys/types.h>

namespace test {

/// An X server of the test's own, 1600 by 1000, without a window manager unless asked for one (Openbox,
/// which places windows and gives them the focus as a desktop does). While it lives, the programs that the
/// test starts open their windows on it.
class VirtualDisplay {
 public:
  enum class Manager { none, openbox };

  explicit VirtualDisplay(Manager manager = Manager::none);
  VirtualDisplay(const VirtualDisplay&) = delete;
  ~VirtualDisplay();

 private:
  pid_t server_;
  pid_t manager_ = -1;
};

}  // namespace test
