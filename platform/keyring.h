#pragma once

// The user's credential store, as a keeper of an application's encryption keys.

#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace platform {

/// Whether a locked keyring may ask the user for its password, which blocks until they answer.
enum class KeyringPrompt { never, allowed };

class Keyring {
 public:
  virtual ~Keyring() = default;

  /// The application's keys that can be read now. Fails when no keyring answers or it stays locked.
  virtual Result<std::vector<std::string>> keys(const std::string& application, KeyringPrompt prompt) = 0;
  /// Never replaces a key, since tokens made with it may still be stored somewhere.
  virtual Result<> add_key(const std::string& application, std::string_view key) = 0;
};

/// The desktop's Secret Service, unless a test has put another keyring in its place.
Keyring& user_keyring();
/// Null puts the Secret Service back. For tests.
void replace_user_keyring(Keyring* keyring);

}  // namespace platform
