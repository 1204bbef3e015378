#include "base/result.h"

Error Error::from(std::error_code code) { return {.message = code.message(), .code = code}; }

Error Error::context(std::string outer) const {
  Error wrapped{.message = std::move(outer), .causes = {message}, .code = code};
  wrapped.causes.insert(wrapped.causes.end(), causes.begin(), causes.end());
  return wrapped;
}

std::string Error::full() const {
  std::string text = message;
  for (const auto& cause : causes) text.append(": ").append(cause);
  return text;
}
