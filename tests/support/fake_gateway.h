#pragma once

#include <string>
#include <vector>

#include "tests/support/fake_server.h"

namespace test {

/// The model gateway on 127.0.0.1. Constructing it points ZURO_BASE_URL at it and sets ZURO_API_KEY,
/// for this process and for the programs the test starts afterwards.
class FakeGateway : public FakeServer {
 public:
  static constexpr const char* kKey = "test-key";
  static constexpr const char* kChatPath = "/v1/chat/completions";
  static constexpr const char* kModelsPath = "/v1/models";

  struct Prompts {
    std::string system;
    std::string user;
  };

  FakeGateway();

  /// The answer in which the model says `text`, for a route of the test's own.
  static Reply model_reply(const std::string& text);
  /// The model's replies to the next calls, in turn; the last one repeats.
  void reply_with(std::vector<std::string> replies);
  /// Answers every model call with this status and body.
  void fail_with(int status, std::string body = "");

  /// Of each model call so far.
  std::vector<Prompts> prompts() const;
};

}  // namespace test
