#pragma once

namespace base {

/// A static object that is built before any code runs (constinit) and never destroyed: a thread still
/// at work as the process ends may use it after the other static objects are gone.
template <class T>
union NeverDestroyed {
  constexpr NeverDestroyed() : value() {}
  ~NeverDestroyed() {}  // NOLINT: it leaves the object as it is.
  T value;
};

}  // namespace base
