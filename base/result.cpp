/*
 * Builds errors from system codes and wraps them in outer messages, which full() joins outermost
 * first.
 */
#include "base/result.h"

#include <cerrno>

Error Error::from(std::error_code code) {
  // The system's words for these do not say plainly what the user must do.
  if (code == std::errc::no_space_on_device)
    return {.message = "the disk is full (no space left on the device)", .code = code};
  // std::errc has no name for EDQUOT, and a bare number has a meaning only within its category.
  if (code.category() == std::generic_category() && code.value() == EDQUOT)
    return {.message = "the disk is full: your share of it is used up (disk quota exceeded)", .code = code};
  return {.message = code.message(), .code = code};
}

Error Error::context(std::string outer) const {
  // The code is carried along so that not_found() still answers after wrapping.
  Error wrapped{.message = std::move(outer), .causes = {message}, .code = code};
  wrapped.causes.insert(wrapped.causes.end(), causes.begin(), causes.end());
  return wrapped;
}

std::string Error::full() const {
  std::string text = message;
  for (const auto& cause : causes) text.append(": ").append(cause);
  return text;
}
