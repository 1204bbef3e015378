#pragma once

#include "hearthframe/src/identity.h"
#include "platform/http.h"

namespace test {

/// While it lives, hearthframe runs in this application; afterwards in none.
class RegisteredApp {
 public:
  explicit RegisteredApp(hearthframe::AppIdentity identity) {
    hearthframe::unregister_app();
    hearthframe::register_app(std::move(identity));
  }
  RegisteredApp(const RegisteredApp&) = delete;
  ~RegisteredApp() { hearthframe::unregister_app(); }
};

/// An HTTP hook that sends the request as it is, for tests against fake servers.
inline std::optional<hearthframe::HttpResponse> send_request(const hearthframe::HttpRequest& request) {
  platform::http::Headers headers{{"User-Agent", request.user_agent}};
  headers.insert(headers.end(), request.headers.begin(), request.headers.end());
  auto response =
      platform::http::send({.method = request.method == hearthframe::HttpMethod::Post ? "POST" : "GET",
                            .url = request.url,
                            .headers = std::move(headers),
                            .body = request.json_body,
                            .timeout = request.timeout,
                            .encrypted_or_local_only = request.redirects == hearthframe::Redirects::secure});
  if (!response) return std::nullopt;
  return hearthframe::HttpResponse{static_cast<uint16_t>(response->status), response->body};
}

}  // namespace test
