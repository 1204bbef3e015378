#pragma once

// One JSON exchange with a blog platform or a social network. These calls block.

#include <string>
#include <string_view>

#include "base/json.h"
#include "base/result.h"
#include "platform/http.h"

namespace inkharbour {

struct CrosspostRequest {
  std::string method = "POST";
  std::string url;
  platform::http::Headers headers;
  base::Json body;  ///< Not sent with a GET.
};

/// An address as typed into the accounts, ready to have a path appended.
std::string service_base(std::string_view typed_address);

/// The answer's JSON. A status outside 200 to 299 is an error that quotes the start of the answer.
/// Every request carries a password or token, so plain http goes only to this machine. `service`
/// names the platform in messages; one that cannot be reached is named by the request's address.
Result<base::Json> send_crosspost_request(const CrosspostRequest& request, std::string_view service);
/// The same, naming `unreachable` when it cannot be reached.
Result<base::Json> send_social_request(const CrosspostRequest& request, std::string_view service,
                                       std::string_view unreachable);

}  // namespace inkharbour
