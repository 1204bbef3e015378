#pragma once

// A shared library opened by the first call that needs it. libcurl alone brings some thirty libraries
// into a process, and the keyring's and the Trash's GLib a dozen more: loading them all at every start
// was most of the loader's share of a headless run that goes to neither.

#include <mutex>

namespace platform {

class LazyLibrary {
 public:
  explicit LazyLibrary(const char* soname) : soname_(soname) {}
  LazyLibrary(const LazyLibrary&) = delete;

  /// The function's address, looked up in the library and in those it needs. A library or function that
  /// is missing ends the process, naming it: the program is installed with them, and before they were
  /// loaded lazily it would not have started at all.
  void* function(const char* name);

 private:
  const char* soname_;
  std::once_flag opened_;
  void* handle_ = nullptr;
};

/// The function `name` of `library`, typed as its declaration in the library's header, and looked up
/// once for each place that calls it.
#define PLATFORM_LAZY(library, name)                                                         \
  ([]() -> decltype(&::name) {                                                               \
    static const auto found = reinterpret_cast<decltype(&::name)>((library).function(#name)); \
    return found;                                                                            \
  }())

}  // namespace platform
