#pragma once

// A blocking HTTP client: http and https only, certificates checked, no cookies, at most ten
// redirects, answers of a bounded size. Any thread may call it.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "base/result.h"

namespace platform::http {

using Headers = std::vector<std::pair<std::string, std::string>>;

/// The most that an API's answer may weigh, headers included.
inline constexpr size_t kAnswerLimit = size_t{16} << 20;

/// Codes of the errors of `send`, besides errc::timed_out when `timeout` ran out.
inline constexpr std::errc kWentQuiet = std::errc::stream_timeout;
inline constexpr std::errc kAnswerTooLarge = std::errc::message_size;
inline constexpr std::errc kUnencrypted = std::errc::permission_denied;

struct Request {
  std::string method = "GET";
  std::string url;
  Headers headers;  ///< Sent in this order; User-Agent and Content-Type go only when listed.
  std::optional<std::string> body;
  std::chrono::milliseconds timeout{0};      ///< For the whole exchange; zero for no limit.
  std::chrono::milliseconds quiet_limit{0};  ///< Gives up when nothing came for this long; zero: never.
  size_t answer_limit = kAnswerLimit;        ///< Bytes of headers and body, redirects' headers included.
  bool status_only = false;                  ///< Hang up instead of reading the answer's body.
  bool body_optional = false;                ///< An error's body that breaks off reads as empty.
  /// A password or token goes along: plain http, redirects included, is allowed to this machine only.
  bool carries_secret = false;
  /// The same rule for an answer that must come from where it was asked, such as what decides an update.
  bool encrypted_or_local_only = false;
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

/// https, or http to a loopback address: where a password or token may go.
bool is_encrypted_or_local(std::string_view url);
/// "16 MiB", "512 KiB", "100 bytes".
std::string size_text(size_t bytes);

}  // namespace platform::http
