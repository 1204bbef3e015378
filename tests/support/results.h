#pragma once

#include <gmock/gmock.h>

#include <ostream>
#include <stdexcept>

#include "base/result.h"

inline void PrintTo(const Error& error, std::ostream* out) { *out << error.full(); }

namespace test {

/// The result's value; an error ends the test with its text.
template <class T>
T must(Result<T> result) {
  if (!result) throw std::runtime_error("unexpected error: " + result.error().full());
  return *std::move(result);
}

/// The error with its causes, or "(no error)".
template <class T>
std::string error_of(const Result<T>& result) {
  return result ? "(no error)" : result.error().full();
}

}  // namespace test
