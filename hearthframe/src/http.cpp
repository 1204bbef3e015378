/*
 * Turns a caller's arguments into an HttpRequest and hands it to the hook of the registered
 * application; net_get builds on net_send and keeps only the body of a successful answer.
 */
#include "hearthframe/src/http.h"

#include <fmt/core.h>

#include "hearthframe/src/identity.h"

namespace hearthframe {

std::optional<HttpResponse> net_send(HttpMethod method, std::string_view url, std::string_view purpose,
                                     HttpHeaders headers, std::optional<std::string> json_body,
                                     std::chrono::milliseconds timeout, Redirects redirects) {
  const AppIdentity* app = registered_app();
  // An application registered without a hook counts as none, and the caller sees the same empty
  // result as when no answer came.
  if (!app || !app->http) return std::nullopt;
  return app->http({.method = method,
                    .url = std::string(url),
                    .user_agent = fmt::format("{}/{} ({})", app->id, app->version, purpose),
                    .headers = std::move(headers),
                    .json_body = std::move(json_body),
                    .timeout = timeout,
                    .redirects = redirects});
}

std::optional<std::string> net_get(std::string_view url, std::string_view purpose,
                                   std::chrono::milliseconds timeout, Redirects redirects) {
  auto response = net_send(HttpMethod::Get, url, purpose, {}, std::nullopt, timeout, redirects);
  // A 204 gives an empty body, not none; a redirect the hook left unfollowed gives none.
  if (!response || response->status < 200 || response->status > 299) return std::nullopt;
  return std::move(response->body);
}

}  // namespace hearthframe
