#pragma once

#include <version>
#if defined(__cpp_lib_expected)
#include <expected>
#else
#include "base/expected_fallback.h"
#endif
#include <string>
#include <system_error>
#include <utility>
#include <vector>

// Error, Result and fail are the vocabulary of every layer, hence in no namespace.

/// What went wrong, and the chain of reasons behind it.
struct Error {
  std::string message;
  std::vector<std::string> causes;  ///< Nearest cause first.
  std::error_code code;             ///< Set when the root cause is a system error.

  /// A system error in the system's own words.
  static Error from(std::error_code code);
  /// This error as the cause of `outer`.
  [[nodiscard]] Error context(std::string outer) const;
  /// The message followed by its causes, joined by ": ".
  [[nodiscard]] std::string full() const;
  [[nodiscard]] bool not_found() const { return code == std::errc::no_such_file_or_directory; }

  bool operator==(const Error&) const = default;
};

template <class T = void>
using Result = std::expected<T, Error>;

inline std::unexpected<Error> fail(Error error) { return std::unexpected(std::move(error)); }
inline std::unexpected<Error> fail(std::string message) { return fail(Error{std::move(message)}); }

/// `result`, with its error (if any) made the cause of `outer`.
template <class T>
Result<T> with_context(Result<T> result, std::string outer) {
  if (!result) return fail(result.error().context(std::move(outer)));
  return result;
}

/// The value of a Result, or an early return with its error: `auto text = TRY(read_text(path));`.
/// Not for coroutines, nor inside a braced initialiser.
#define TRY(...)                                                     \
  ({                                                                 \
    auto try_result_ = (__VA_ARGS__);                                \
    if (!try_result_) return ::fail(std::move(try_result_).error()); \
    *std::move(try_result_);                                         \
  })
