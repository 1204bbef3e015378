#pragma once

// Digests and authenticated encryption. Everything is raw bytes; encoding.h turns them into text.

#include <optional>
#include <string>
#include <string>
#include <string_view>

#include "base/result.h"

namespace base {

std::string sha256(std::string_view bytes);

/// SHA-256 of bytes that come in pieces.
class Sha256 {
 public:
  Sha256();
  Sha256(const Sha256&) = delete;
  ~Sha256();
  void add(std::string_view bytes);
  /// Once.
  std::string finish();

 private:
  void* state_;
};
std::string hmac_sha256(std::string_view key, std::string_view message);

/// From the cryptographic generator.
Result<std::string> random_bytes(size_t count);

inline constexpr size_t kCipherKeySize = 32;
/// AES-256-GCM under a fresh nonce, laid out as nonce, cipher text, tag.
Result<std::string> encrypt(std::string_view key, std::string_view plain);
/// None when the key is another one or the bytes were changed.
std::optional<std::string> decrypt(std::string_view key, std::string_view encrypted);

}  // namespace base
