/*
 * Wraps OpenSSL's digests, HMAC, random generator and AES-256-GCM in functions that take and
 * return raw bytes. encrypt draws a nonce from random_bytes and joins nonce, cipher text and tag;
 * decrypt cuts the same three parts out again, and both go through run_aes_gcm. A Sha256 has an
 * order of use: construct, add as often as needed, then finish.
 */
#include "base/crypto.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <memory>

namespace base {
namespace {

constexpr size_t kNonceSize = 12;
constexpr size_t kTagSize = 16;

/// Never null, which OpenSSL takes for "no key" or "the key used before".
const unsigned char* input(std::string_view bytes) {
  return reinterpret_cast<const unsigned char*>(bytes.empty() ? "" : bytes.data());
}
unsigned char* output(std::string& bytes) { return reinterpret_cast<unsigned char*>(bytes.data()); }

enum class Direction { encrypt, decrypt };

/// Encrypting fills in `tag`; decrypting checks it.
std::optional<std::string> run_aes_gcm(Direction direction, std::string_view key, std::string_view nonce,
                                       std::string_view bytes, std::string& tag) {
  const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> owner(EVP_CIPHER_CTX_new(),
                                                                              EVP_CIPHER_CTX_free);
  auto* cipher = owner.get();
  // OpenSSL gets the key as a bare pointer and reads 32 bytes from it, so a shorter key would be
  // read past its end.
  if (!cipher || key.size() != kCipherKeySize) return std::nullopt;

  const bool encrypting = direction == Direction::encrypt;
  std::string result(bytes.size(), '\0');
  int length = 0;
  // The order matters. When decrypting, the expected tag must be set before the final call, which
  // compares it; when encrypting, the tag exists only after that call. Twelve nonce bytes are
  // GCM's default, so no nonce length is set.
  const bool done =
      EVP_CipherInit_ex(cipher, EVP_aes_256_gcm(), nullptr, input(key), input(nonce), encrypting) == 1 &&
      EVP_CipherUpdate(cipher, output(result), &length, input(bytes), static_cast<int>(bytes.size())) == 1 &&
      (encrypting || EVP_CIPHER_CTX_ctrl(cipher, EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) == 1) &&
      EVP_CipherFinal_ex(cipher, output(result) + length, &length) == 1 &&
      (!encrypting || EVP_CIPHER_CTX_ctrl(cipher, EVP_CTRL_GCM_GET_TAG, kTagSize, tag.data()) == 1);
  // After a tag mismatch `result` already holds decrypted bytes; they are dropped here, so the
  // caller never sees unverified text.
  if (!done) return std::nullopt;
  return result;
}

}  // namespace

std::string sha256(std::string_view bytes) {
  std::string digest(SHA256_DIGEST_LENGTH, '\0');
  SHA256(input(bytes), bytes.size(), output(digest));
  return digest;
}

Sha256::Sha256() : state_(EVP_MD_CTX_new()) {
  EVP_DigestInit_ex(static_cast<EVP_MD_CTX*>(state_), EVP_sha256(), nullptr);
}

Sha256::~Sha256() { EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(state_)); }

void Sha256::add(std::string_view bytes) {
  EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(state_), input(bytes), bytes.size());
}

// The final call closes the digest, and the context takes no more bytes without a new init.
std::string Sha256::finish() {
  std::string digest(SHA256_DIGEST_LENGTH, '\0');
  EVP_DigestFinal_ex(static_cast<EVP_MD_CTX*>(state_), output(digest), nullptr);
  return digest;
}

std::string hmac_sha256(std::string_view key, std::string_view message) {
  std::string digest(SHA256_DIGEST_LENGTH, '\0');
  HMAC(EVP_sha256(), input(key), static_cast<int>(key.size()), input(message), message.size(), output(digest),
       nullptr);
  return digest;
}

Result<std::string> random_bytes(size_t count) {
  std::string bytes(count, '\0');
  if (RAND_bytes(output(bytes), static_cast<int>(count)) != 1)
    return fail("the system gave no random numbers");
  return bytes;
}

Result<std::string> encrypt(std::string_view key, std::string_view plain) {
  const auto nonce = TRY(random_bytes(kNonceSize));
  std::string tag(kTagSize, '\0');
  const auto cipher_text = run_aes_gcm(Direction::encrypt, key, nonce, plain, tag);
  if (!cipher_text) return fail("the encryption failed");
  return nonce + *cipher_text + tag;
}

std::optional<std::string> decrypt(std::string_view key, std::string_view encrypted) {
  // Without this check the subtraction below would wrap. Five plain bytes make 33 encrypted ones,
  // and an empty plain text makes exactly 28.
  if (encrypted.size() < kNonceSize + kTagSize) return std::nullopt;
  const auto cipher_text = encrypted.substr(kNonceSize, encrypted.size() - kNonceSize - kTagSize);
  std::string tag(encrypted.substr(encrypted.size() - kTagSize));
  return run_aes_gcm(Direction::decrypt, key, encrypted.substr(0, kNonceSize), cipher_text, tag);
}

}  // namespace base
