#include "src/api/gateway.h"

#include <fmt/core.h>

#include <chrono>
#include <utility>

#include "base/json.h"
#include "base/text.h"
#include "base/unicode.h"
#include "hearthframe/src/region.h"
#include "hearthframe/src/service_addresses.h"
#include "platform/environment.h"
#include "platform/http.h"

namespace inkharbour {
namespace {

namespace http = platform::http;
using base::Json;
using base::member;

constexpr double kTemperature = 0.75;
constexpr std::chrono::seconds kStatusTimeout{15};
constexpr int64_t kDefaultTokensPerCredit = 10000;

http::Request gateway_request(std::string method, std::string_view path, const std::string& access_key) {
  return {.method = std::move(method),
          .url = hearthframe::gateway_base_url().append(path),
          .headers = {{"Authorization", "Bearer " + access_key},
                      {"X-Client-App", "inkharbour"},
                      {"X-Task", "text"}},
          .body_optional = true};
}

std::string_view provider_label(const LlmProvider& provider) {
  const auto region = hearthframe::region_by_id(provider.region);
  return region ? region->name : "zuro";
}

std::string chat_body(const ChatRequest& request) {
  const Json system{{"role", "system"}, {"content", request.system}};
  const Json user{{"role", "user"}, {"content", request.user}};
  return base::compact_json(Json{{"model", request.access.provider.region},
                                 {"messages", Json::array({system, user})},
                                 {"temperature", kTemperature}});
}

int64_t tokens_per_credit_in(const Json& answer) {
  const Json& tokens = member(answer, "tokens_per_credit");
  const bool too_large = tokens.is_number_unsigned() && !std::in_range<int64_t>(tokens.get<uint64_t>());
  return tokens.is_number_integer() && !too_large ? tokens.get<int64_t>() : kDefaultTokensPerCredit;
}

std::vector<GatewayModel> models_in(const Json& answer) {
  std::vector<GatewayModel> models;
  const Json& listed = member(answer, "data");
  if (!listed.is_array()) return models;
  const int64_t tokens_per_credit = tokens_per_credit_in(answer);
  for (const Json& entry : listed) {
    auto id = base::text_member(entry, "id");
    if (!id || !hearthframe::region_by_id(*id)) continue;
    const Json& multiplier = member(entry, "multiplier");
    models.push_back(
        {*std::move(id), multiplier.is_number() ? multiplier.get<double>() : 1, tokens_per_credit});
  }
  return models;
}

}  // namespace

std::optional<std::string> gateway_access_key() {
  const auto value = platform::env("ZURO_API_KEY");
  if (!value || !base::is_valid_utf8(*value) || base::is_blank(*value)) return std::nullopt;
  return std::string(base::trim(*value));
}

std::string key_missing_message() {
  return "The gateway access key is missing: set ZURO_API_KEY in the environment or in a .env file.";
}

Result<ModelAccess> model_access_for(LlmProvider provider) {
  auto key = gateway_access_key();
  if (!key) return fail(key_missing_message());
  return ModelAccess{std::move(provider), *std::move(key)};
}

Result<std::string> chat_completion(const ChatRequest& request) {
  const auto label = provider_label(request.access.provider);
  auto call = gateway_request("POST", "/chat/completions", request.access.access_key);
  call.headers.emplace_back("Content-Type", "application/json");
  call.body = chat_body(request);

  const auto response = TRY(with_context(http::send(call), fmt::format("{} request failed", label)));
  if (!response.ok()) {
    return fail(fmt::format("{} error {}: {}", label, http::status_text(response.status),
                            base::lossy_utf8(response.body)));
  }
  const auto answer =
      TRY(with_context(base::parse_json(response.body), fmt::format("{} parse failed", label)));
  auto reply = base::text_member(member(base::element(member(answer, "choices"), 0), "message"), "content");
  if (!reply) return fail(fmt::format("Empty {} response", label));
  return *std::move(reply);
}

Result<std::vector<GatewayModel>> query_gateway_status() {
  const auto key = gateway_access_key();
  if (!key) return fail(key_missing_message());
  auto call = gateway_request("GET", "/models", *key);
  call.timeout = kStatusTimeout;

  const auto response = http::send(call);
  if (!response) return fail("zuro is unreachable: " + response.error().full());
  const Json answer = base::parse_json(response->body).value_or(Json());
  if (!response->ok()) {
    return fail(fmt::format("zuro returned {}: {}", http::status_text(response->status),
                            base::text_member(member(answer, "error"), "message").value_or("")));
  }
  return models_in(answer);
}

}  // namespace inkharbour
