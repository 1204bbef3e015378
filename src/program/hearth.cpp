/*
 * Gives hearthframe the program's identity and its way of sending HTTP requests. app_identity()
 * hands over http_request as the hook, which turns hearthframe's request into a platform one and
 * the answer back.
 */
#include "src/program/hearth.h"

#include <fmt/format.h>

#include "base/unicode.h"
#include "platform/http.h"

namespace inkharbour {

std::string_view app_version() { return INKHARBOUR_VERSION; }

std::string user_agent() { return fmt::format("{}/{}", kAppName, app_version()); }

hearthframe::AppIdentity app_identity() {
  return {.id = std::string(kAppId),
          .name = std::string(kAppName),
          .version = std::string(app_version()),
          .data_id = std::string(kAppDataId),
          .http = http_request};
}

std::optional<hearthframe::HttpResponse> http_request(const hearthframe::HttpRequest& request) {
  platform::http::Headers headers{{"User-Agent", request.user_agent}};
  // Appended rather than merged: a header that the request names again stands in the list twice.
  headers.insert(headers.end(), request.headers.begin(), request.headers.end());
  if (request.json_body) headers.emplace_back("Content-Type", "application/json");

  auto response =
      platform::http::send({.method = request.method == hearthframe::HttpMethod::Post ? "POST" : "GET",
                            .url = request.url,
                            .headers = std::move(headers),
                            .body = request.json_body,
                            .timeout = request.timeout,
                            .encrypted_or_local_only = request.redirects == hearthframe::Redirects::secure});
  // None means that no answer came. An answer with an error status is passed on with that status,
  // its body made valid UTF-8, so binary content doesn't survive unchanged.
  if (!response) return std::nullopt;
  return hearthframe::HttpResponse{static_cast<uint16_t>(response->status), base::lossy_utf8(response->body)};
}

}  // namespace inkharbour
