#pragma once

// Per-user protection of secrets. A secret becomes a token that is safe to store in a settings file:
// its cipher text under a key that the user's keyring holds or, where no keyring answers, a file
// that only the user can read.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "platform/keyring.h"
#include "platform/paths.h"

namespace platform {

bool is_secret_token(std::string_view text);

/// Serves one load or save: the keys are fetched when first needed, and at most once.
class SecretVault {
 public:
  /// `application` names the key in the keyring. `key_file` is none when the user has no home.
  SecretVault(std::string application, std::optional<Path> key_file);

  /// May ask the user to unlock the keyring.
  Result<std::string> protect(std::string_view secret);
  /// None when the key is out of reach (a locked keyring, another user or machine).
  std::optional<std::string> restore(std::string_view token, KeyringPrompt prompt = KeyringPrompt::never);

 private:
  struct ProtectionKey {
    std::string_view token_prefix;
    std::string bytes;
  };

  Result<ProtectionKey> find_or_create_key() const;

  std::string application_;
  std::optional<Path> key_file_;
  std::optional<ProtectionKey> protection_key_;
  std::optional<std::vector<std::string>> keyring_keys_;
  std::optional<Result<std::string>> file_key_;
};

}  // namespace platform
