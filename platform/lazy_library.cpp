/*
 * Opens a shared library on the first lookup and finds functions in it, ending the process when
 * either fails.
 */
#include "platform/lazy_library.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

[[noreturn]] void missing(const char* what) {
  std::fprintf(stderr, "inkharbour: %s\n", what ? what : "a shared library could not be loaded");
  std::abort();
}

}  // namespace

void* LazyLibrary::function(const char* name) {
  // Threads that race here open the library once; it is never closed.
  std::call_once(opened_, [&] {
    handle_ = ::dlopen(soname_, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) missing(::dlerror());
  });
  ::dlerror();
  void* found = ::dlsym(handle_, name);
  if (!found) missing(::dlerror());
  return found;
}

}  // namespace platform
