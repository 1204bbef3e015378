#pragma once

// hearthframe owns no HTTP client: its requests go through the hook of the registered application.
// The calls block, and any thread may make them.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hearthframe {

enum class HttpMethod { Get, Post };
/// Where the hook may follow a redirect: anywhere, or only to https, and from plain http on this computer
/// to this computer too. The maker's answers decide what is installed and shown, so no plain leg away
/// from this computer may choose them.
enum class Redirects { anywhere, secure };
using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  HttpMethod method = HttpMethod::Get;
  std::string url;
  std::string user_agent;
  HttpHeaders headers;  ///< Sent in this order.
  std::optional<std::string> json_body;
  std::chrono::milliseconds timeout{};  ///< For the whole exchange.
  Redirects redirects = Redirects::anywhere;
};

struct HttpResponse {
  uint16_t status = 0;
  std::string body;

  bool operator==(const HttpResponse&) const = default;
};

/// Sends one request; none when no answer came.
using HttpHook = std::optional<HttpResponse> (*)(const HttpRequest&);

/// None when no answer came or no application is registered. `purpose` tells the server why we call,
/// in the User-Agent: "inkharbour/0.1.61 (regions)".
std::optional<HttpResponse> net_send(HttpMethod method, std::string_view url, std::string_view purpose,
                                     HttpHeaders headers, std::optional<std::string> json_body,
                                     std::chrono::milliseconds timeout,
                                     Redirects redirects = Redirects::anywhere);

/// The body of a GET that was answered with a 2xx status.
std::optional<std::string> net_get(std::string_view url, std::string_view purpose,
                                   std::chrono::milliseconds timeout,
                                   Redirects redirects = Redirects::anywhere);

}  // namespace hearthframe
