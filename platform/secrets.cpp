/*
 * Encrypts secrets into text tokens and turns such tokens back into secrets. Protecting tries a
 * keyring key first and a key file second, making a key where none exists, and the token's prefix
 * records which of the two was used. Restoring follows that prefix to the same place and never
 * makes a key. Both share the vault's cached keys, which protecting drops once it has settled on
 * its own key.
 */
#include "platform/secrets.h"

#include <fmt/format.h>

#include "base/crypto.h"
#include "base/encoding.h"
#include "platform/files.h"

namespace platform {
namespace {

// A token says where its key is, so that only tokens that need the keyring ever wait for it.
constexpr std::string_view kKeyringPrefix = "protected:keyring:";
constexpr std::string_view kFilePrefix = "protected:file:";

Result<std::string> read_key_file(const std::optional<Path>& path) {
  if (!path) return fail("there is no keyring, and no home folder to keep a key in");
  auto key = read_bytes(*path);
  // A file of the wrong length counts as a failed read, so it never reaches the cipher and is not
  // replaced.
  if (key && key->size() != base::kCipherKeySize) key = fail("it is not a key");
  return with_context(std::move(key), "couldn't read " + path_text(*path));
}

Result<std::string> find_or_create_file_key(const std::optional<Path>& path) {
  if (path && !path_exists(*path)) {
    const auto key = TRY(base::random_bytes(base::kCipherKeySize));
    // Two processes may both find no file. With `keep_existing` the later write fails, and the
    // reread below gives both the key that is on disk, not the one just made here.
    const auto written =
        write_file(*path, key, {.create_folders = true, .owner_only = true, .keep_existing = true});
    // Another process that got there first has made the key for both of us.
    if (!written && !path_exists(*path))
      return fail(written.error().context("couldn't write " + path_text(*path)));
  }
  return read_key_file(path);
}

Result<std::string> find_or_create_keyring_key(const std::string& application) {
  const auto keys = TRY(user_keyring().keys(application, KeyringPrompt::allowed));
  for (const auto& key : keys) {
    if (key.size() == base::kCipherKeySize) return key;
  }
  auto key = TRY(base::random_bytes(base::kCipherKeySize));
  // The key must be stored before it is used: if this fails, the caller turns to the key file, and
  // no token depends on a lost key.
  TRY(user_keyring().add_key(application, key));
  return key;
}

std::optional<std::string> encrypted_bytes(std::string_view token, std::string_view prefix) {
  if (!token.starts_with(prefix)) return std::nullopt;
  auto bytes = base::base64_decode(token.substr(prefix.size()));
  if (!bytes) return std::nullopt;
  return *std::move(bytes);
}

}  // namespace

bool is_secret_token(std::string_view text) {
  return text.starts_with(kKeyringPrefix) || text.starts_with(kFilePrefix);
}

SecretVault::SecretVault(std::string application, std::optional<Path> key_file)
    : application_(std::move(application)), key_file_(std::move(key_file)) {}

Result<SecretVault::ProtectionKey> SecretVault::find_or_create_key() const {
  // Any keyring failure leads to the key file, a refused listing as much as a failed store.
  if (auto key = find_or_create_keyring_key(application_))
    return ProtectionKey{kKeyringPrefix, *std::move(key)};
  auto key = TRY(find_or_create_file_key(key_file_));
  return ProtectionKey{kFilePrefix, std::move(key)};
}

Result<std::string> SecretVault::protect(std::string_view secret) {
  if (!protection_key_) {
    protection_key_ = TRY(find_or_create_key());
    // That may have made a key, or unlocked the keyring.
    keyring_keys_.reset();
    file_key_.reset();
  }
  const auto encrypted = TRY(base::encrypt(protection_key_->bytes, secret));
  return fmt::format("{}{}", protection_key_->token_prefix, base::base64_encode(encrypted));
}

std::optional<std::string> SecretVault::restore(std::string_view token, KeyringPrompt prompt) {
  if (const auto encrypted = encrypted_bytes(token, kFilePrefix)) {
    if (!file_key_) file_key_ = read_key_file(key_file_);
    if (*file_key_) return base::decrypt(**file_key_, *encrypted);
  } else if (const auto encrypted = encrypted_bytes(token, kKeyringPrefix)) {
    if (!keyring_keys_) {
      // A failed lookup is kept as an empty list, so further tokens don't ask the keyring again
      // until protect() resets it.
      keyring_keys_ = user_keyring().keys(application_, prompt).value_or(std::vector<std::string>());
    }
    // The keyring may hold several keys and the token doesn't say which is its own, so they are
    // tried in turn.
    for (const auto& key : *keyring_keys_) {
      if (auto secret = base::decrypt(key, *encrypted)) return secret;
    }
  }
  return std::nullopt;
}

}  // namespace platform
