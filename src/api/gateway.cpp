/*
 * Talks to the gateway over HTTP: one call for a chat reply, one for the listed models and their
 * prices. Both build on the same authorized request, send it, and turn what goes wrong into one
 * message for the user. Transport failures are sorted out first, then the HTTP status, and only
 * then is the answer's content used. Nothing is kept between calls, and the access key is read
 * from the environment by whoever needs it.
 */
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

// The shared base of both calls. The caller adds the body and time limits afterwards, so a new
// kind of call has to set its own.
http::Request gateway_request(std::string method, std::string_view path, const std::string& access_key) {
  return {.method = std::move(method),
          .url = hearthframe::gateway_base_url().append(path),
          .headers = {{"Authorization", "Bearer " + access_key},
                      {"X-Client-App", "inkharbour"},
                      {"X-Task", "text"}},
          .body_optional = true,
          .carries_secret = true};
}

/// "120 s", "10 minutes".
std::string duration_text(std::chrono::milliseconds duration) {
  using namespace std::chrono;
  // Minutes are used only from two upwards and only when nothing is left over: 120 s gives "2
  // minutes", 60 s gives "60 s", 150 s gives "150 s", and 1500 ms gives "1500 ms".
  if (duration >= minutes(2) && duration % minutes(1) == 0ms) {
    return fmt::format("{} minutes", duration_cast<minutes>(duration).count());
  }
  if (duration % seconds(1) == 0ms) return fmt::format("{} s", duration_cast<seconds>(duration).count());
  return fmt::format("{} ms", duration.count());
}

/// The failures that say something of their own, as the user should read them; none for the others.
std::optional<std::string> plain_failure(const Error& error, std::string_view service,
                                         const http::Request& call) {
  if (error.code == http::kUnencrypted) {
    return "The gateway's address (ZURO_BASE_URL) is plain http, which would send the access key "
           "unencrypted: use https";
  }
  if (error.code == http::kAnswerTooLarge) {
    return fmt::format("{}'s answer was larger than {}", service, http::size_text(call.answer_limit));
  }
  // None tells the caller to word the failure itself, with the error's own text.
  return std::nullopt;
}

// The name used in messages to the user. A region id that isn't known falls back to the gateway's
// own name instead of failing the call.
std::string_view provider_label(const LlmProvider& provider) {
  const auto region = hearthframe::region_by_id(provider.region);
  return region ? region->name : "zuro";
}

// The region's id goes out as the model's name, so the provider's choice of region is what selects
// the model.
std::string chat_body(const ChatRequest& request) {
  const Json system{{"role", "system"}, {"content", request.system}};
  const Json user{{"role", "user"}, {"content", request.user}};
  return base::compact_json(Json{{"model", request.access.provider.region},
                                 {"messages", Json::array({system, user})},
                                 {"temperature", kTemperature}});
}

int64_t tokens_per_credit_in(const Json& answer) {
  const Json& tokens = member(answer, "tokens_per_credit");
  // An unsigned number above the int64_t range would change its value in the conversion below. It
  // gets the default instead, as do a missing value, a text and a fraction such as 2.5.
  const bool too_large = tokens.is_number_unsigned() && !std::in_range<int64_t>(tokens.get<uint64_t>());
  return tokens.is_number_integer() && !too_large ? tokens.get<int64_t>() : kDefaultTokensPerCredit;
}

// An answer without a list gives no models rather than an error. The tokens per credit stand once
// in the answer, beside the list, and are copied into each entry.
std::vector<GatewayModel> models_in(const Json& answer) {
  std::vector<GatewayModel> models;
  const Json& listed = member(answer, "data");
  if (!listed.is_array()) return models;
  const int64_t tokens_per_credit = tokens_per_credit_in(answer);
  for (const Json& entry : listed) {
    auto id = base::text_member(entry, "id");
    // Entries without an id, or with one this program has no region for, are skipped; the others
    // keep the gateway's order. A missing multiplier counts as 1, the plain price.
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
  // The text check comes first, so that blank testing and trimming work on valid UTF-8.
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
  call.quiet_limit = request.limits.quiet;
  call.timeout = request.limits.total;

  const auto response = http::send(call);
  if (!response) {
    const auto& error = response.error();
    if (auto failure = plain_failure(error, label, call)) return fail(*std::move(failure));
    if (error.code == http::kWentQuiet || error.code == std::errc::timed_out) {
      // Two limits can end the call, and the message must quote the one that ran out: 120 s of
      // silence or 10 minutes in total, unless the request sets others.
      const auto limit = error.code == http::kWentQuiet ? call.quiet_limit : call.timeout;
      return fail(fmt::format("{} didn't answer within {}", label, duration_text(limit)));
    }
    return fail(error.context(fmt::format("{} request failed", label)));
  }
  // Checked before parsing, since an error's body need not be JSON. It is shown as it came, with
  // invalid UTF-8 made printable.
  if (!response->ok()) {
    return fail(fmt::format("{} error {}: {}", label, http::status_text(response->status),
                            base::lossy_utf8(response->body)));
  }
  const auto answer =
      TRY(with_context(base::parse_json(response->body), fmt::format("{} parse failed", label)));
  auto reply = base::text_member(member(base::element(member(answer, "choices"), 0), "message"), "content");
  // Only a reply that is absent or not text fails here. An empty text passes, and the caller has
  // to deal with it.
  if (!reply) return fail(fmt::format("Empty {} response", label));
  return *std::move(reply);
}

Result<std::vector<GatewayModel>> query_gateway_status() {
  const auto key = gateway_access_key();
  if (!key) return fail(key_missing_message());
  auto call = gateway_request("GET", "/models", *key);
  call.timeout = kStatusTimeout;

  const auto response = http::send(call);
  if (!response) {
    return fail(plain_failure(response.error(), "zuro", call)
                    .value_or("zuro is unreachable: " + response.error().full()));
  }
  // A body that isn't JSON becomes a null value instead of a failure, so that an error status is
  // still reported as such, if need be without a message.
  const Json answer = base::parse_json(response->body).value_or(Json());
  if (!response->ok()) {
    return fail(fmt::format("zuro returned {}: {}", http::status_text(response->status),
                            base::text_member(member(answer, "error"), "message").value_or("")));
  }
  return models_in(answer);
}

}  // namespace inkharbour
