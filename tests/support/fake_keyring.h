#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/keyring.h"

namespace test {

/// The user's keyring for as long as it lives. Without one a test has no keyring at all, and secrets
/// are protected with a key file in its sandbox, which programs that it starts can read too.
class FakeKeyring : public platform::Keyring {
 public:
  FakeKeyring() { platform::replace_user_keyring(this); }
  ~FakeKeyring() override { platform::replace_user_keyring(nullptr); }

  Result<std::vector<std::string>> keys(const std::string& application,
                                        platform::KeyringPrompt prompt) override {
    ++searches;
    if (prompt == platform::KeyringPrompt::allowed && user_unlocks) locked = false;
    if (locked) return fail("the keyring is locked");
    return stored[application];
  }

  Result<> add_key(const std::string& application, std::string_view key) override {
    stored[application].emplace_back(key);
    return {};
  }

  std::map<std::string, std::vector<std::string>> stored;
  bool locked = false;
  bool user_unlocks = false;  ///< What the user does when prompted.
  int searches = 0;
};

}  // namespace test
