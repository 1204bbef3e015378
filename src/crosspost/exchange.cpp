/*
 * Sends one JSON request to a service and turns the outcome into parsed JSON or a readable error.
 * A request is copied, given its common headers and, unless it is a GET, its body; then transport
 * failures, the status and the JSON are checked in that order.
 */
#include "src/crosspost/exchange.h"

#include <fmt/format.h>

#include "base/text.h"
#include "base/unicode.h"
#include "src/program/hearth.h"

namespace inkharbour {
namespace {

constexpr std::chrono::seconds kTimeLimit{30};
constexpr size_t kQuotedChars = 300;

}  // namespace

// Blanks go first, since one after the last slash would keep that slash from being trimmed.
std::string service_base(std::string_view typed_address) {
  return std::string(base::trim_end(base::trim(typed_address), "/"));
}

Result<base::Json> send_crosspost_request(const CrosspostRequest& request, std::string_view service) {
  return send_social_request(request, service, request.url);
}

Result<base::Json> send_social_request(const CrosspostRequest& request, std::string_view service,
                                       std::string_view unreachable) {
  namespace http = platform::http;
  http::Request outgoing{.method = request.method,
                         .url = request.url,
                         .headers = request.headers,
                         .timeout = kTimeLimit,
                         .body_optional = true,
                         .carries_secret = true};
  outgoing.headers.emplace_back("User-Agent", user_agent());
  // A GET leaves without a body or a content type, whatever `request.body` holds.
  if (request.method != "GET") {
    outgoing.headers.emplace_back("Content-Type", "application/json");
    outgoing.body = base::compact_json(request.body);
  }

  auto response = http::send(outgoing);
  if (!response) {
    const auto& error = response.error();
    // These two failures get messages of their own; the others fall through to the general one,
    // which names `unreachable` instead of `service`.
    if (error.code == http::kUnencrypted) {
      return fail(
          fmt::format("{}'s address is plain http, which would send the password or token "
                      "unencrypted: use https",
                      service));
    }
    if (error.code == http::kAnswerTooLarge) {
      return fail(
          fmt::format("{}'s answer was larger than {}", service, http::size_text(outgoing.answer_limit)));
    }
    return fail(error.context(fmt::format("{} couldn't be reached", unreachable)));
  }
  // Made valid UTF-8 first, because the text is quoted in an error as well as parsed.
  const auto text = base::lossy_utf8(response->body);
  // Checked before parsing, so an HTML error page is reported by its status and not as bad JSON.
  if (!response->ok()) {
    return fail(
        fmt::format("{}: {}", http::status_text(response->status), base::first_chars(text, kQuotedChars)));
  }
  return with_context(base::parse_json(text), "the answer wasn't JSON");
}

}  // namespace inkharbour
