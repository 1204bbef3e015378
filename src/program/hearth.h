#pragma once

// What Inkharbour hands to hearthframe: who it is, and how to send a request.

#include <optional>
#include <string>
#include <string_view>

#include "hearthframe/src/identity.h"

namespace inkharbour {

inline constexpr std::string_view kAppId = "inkharbour";
inline constexpr std::string_view kAppName = "Inkharbour";
/// The program's former name, which its data folders keep.
inline constexpr std::string_view kAppDataId = "vellum-quire";

/// The project's version in the top CMakeLists.txt.
std::string_view app_version();
/// How the program names itself to other services.
std::string user_agent();

hearthframe::AppIdentity app_identity();

/// The HTTP hook. Why a request failed is not passed on.
std::optional<hearthframe::HttpResponse> http_request(const hearthframe::HttpRequest& request);

}  // namespace inkharbour
