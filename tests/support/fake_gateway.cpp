/*
 * Scripts the model's side of a chat over the routes of FakeServer. `reply_with` and `fail_with`
 * set the same route, so the later call wins.
 */
#include "tests/support/fake_gateway.h"

#include <algorithm>
#include <atomic>

#include "base/json.h"
#include "tests/support/sandbox.h"

namespace test {

FakeGateway::FakeGateway() {
  set_env("ZURO_BASE_URL", url("/v1"));
  set_env("ZURO_API_KEY", kKey);
}

Reply FakeGateway::model_reply(const std::string& text) {
  base::Json answer;
  answer["choices"][0]["message"]["content"] = text;
  return {.body = base::compact_json(answer)};
}

void FakeGateway::reply_with(std::vector<std::string> replies) {
  // Shared, because the server copies a handler before running it and a plain counter would start
  // anew in each copy.
  auto calls = std::make_shared<std::atomic<size_t>>(0);
  on("POST", kChatPath, [replies = std::move(replies), calls](const ReceivedRequest&) {
    // With two replies, calls 0, 1, 2 get replies 0, 1, 1. The list needs at least one.
    return model_reply(replies[std::min((*calls)++, replies.size() - 1)]);
  });
}

void FakeGateway::fail_with(int status, std::string body) {
  on("POST", kChatPath, Reply{.status = status, .body = std::move(body)});
}

std::vector<FakeGateway::Prompts> FakeGateway::prompts() const {
  std::vector<Prompts> prompts;
  for (const auto& request : requests()) {
    if (request.target != kChatPath) continue;
    const auto messages = base::Json::parse(request.body).at("messages");
    prompts.push_back({messages.at(0).at("content"), messages.at(1).at("content")});
  }
  return prompts;
}

}  // namespace test
