#pragma once

// A blocking HTTP client: http and https only, certificates checked, no cookies, at most ten
// redirects. Any thread may call it.

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/result.h"

namespace platform::http {

using Headers = std::vector<std::pair<std::string, std::string>>;

struct Request {
  std::string method = "GET";
  std::string url;
  Headers headers;  ///< Sent in this order; User-Agent and Content-Type go only when listed.
  std::optional<std::string> body;
  std::chrono::milliseconds timeout{0};  ///< For the whole exchange; zero for no limit.
  bool status_only = false;              ///< Hang up instead of reading the answer's body.
  bool body_optional = false;            ///< An error's body that breaks off reads as empty instead of failing.
};

struct Response {
  int status = 0;
  Headers headers;   ///< Names in lower case.
  std::string body;  ///< Raw bytes.

  bool ok() const { return status >= 200 && status < 300; }
  std::optional<std::string> header(std::string_view lower_case_name) const;
};

/// Any status is a Response. An error means no answer came; its `code` is errc::timed_out when the
/// time ran out. Error texts never hold header values.
Result<Response> send(const Request& request);

/// "404 Not Found", or "599 <unknown status code>".
std::string status_text(int status);

}  // namespace platform::http
