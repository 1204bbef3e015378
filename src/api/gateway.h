#pragma once

// The client of zuro, the maker's AI gateway. Every model call of the program is one chat_completion.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "src/site/app_config.h"

namespace inkharbour {

/// ZURO_API_KEY, trimmed and read afresh; none when it is unset, blank or not text.
std::optional<std::string> gateway_access_key();
/// What to tell the user when there is no key.
std::string key_missing_message();

/// What a model call needs besides its prompts.
struct ModelAccess {
  LlmProvider provider;
  std::string access_key;
};

/// The provider with the access key; fails with key_missing_message when there is none.
Result<ModelAccess> model_access_for(LlmProvider provider);

/// How long a model call may take. A gateway that accepts a call and never answers would otherwise hold
/// the assistant's whole session, or a busy screen, until the program ends.
struct CallLimits {
  std::chrono::milliseconds quiet{std::chrono::seconds(120)};  ///< With nothing received.
  std::chrono::milliseconds total{std::chrono::minutes(10)};
};

struct ChatRequest {
  ModelAccess access;
  std::string system;
  std::string user;
  CallLimits limits{};
};

/// The model's reply as it came, possibly empty. Blocks until the gateway answers or a limit runs out.
Result<std::string> chat_completion(const ChatRequest& request);

/// One region's price.
struct GatewayModel {
  std::string id;
  double multiplier = 1;
  int64_t tokens_per_credit = 0;

  bool operator==(const GatewayModel&) const = default;
};

/// The known regions that the gateway lists, in its order. Costs no credits; blocks for up to 15 s.
/// The error is a message without causes.
Result<std::vector<GatewayModel>> query_gateway_status();

}  // namespace inkharbour
