/*
 * Compares the digests with fixed values, and checks the cipher by its behaviour: round trips,
 * differing output and refusal. The cipher's output has no fixed value to compare with, since the
 * same key and text must encrypt differently each time.
 */
#include "base/crypto.h"

#include "base/encoding.h"
#include "tests/support/results.h"

namespace base {
namespace {

using test::must;

TEST(Crypto, DigestsMatchThePublishedVectors) {
  EXPECT_EQ(hex_encode(sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(hex_encode(hmac_sha256("Jefe", "what do ya want for nothing?")),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
  EXPECT_EQ(hex_encode(hmac_sha256({}, {})),
            "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad");
}

TEST(Crypto, EncryptsDifferentlyEachTime) {
  const auto key = must(random_bytes(kCipherKeySize));
  // The empty text is included: its two encryptions must differ as well, so the output cannot be
  // empty.
  for (const std::string plain : {"", "a secret"}) {
    const auto encrypted = must(encrypt(key, plain));
    EXPECT_NE(encrypted, must(encrypt(key, plain)));
    EXPECT_EQ(decrypt(key, encrypted), plain);
  }
  EXPECT_FALSE(encrypt("short key", "a secret"));
}

TEST(Crypto, DecryptsNothingThatWasChanged) {
  const auto key = must(random_bytes(kCipherKeySize));
  const auto encrypted = must(encrypt(key, "a secret"));
  EXPECT_EQ(decrypt(must(random_bytes(kCipherKeySize)), encrypted), std::nullopt);
  // Flips the lowest bit of each byte in turn and also tries every shorter prefix, from the empty
  // one up. No position may go unchecked by `decrypt`, which answers with no value instead of
  // altered text.
  for (size_t i = 0; i < encrypted.size(); ++i) {
    auto changed = encrypted;
    changed[i] ^= 1;
    EXPECT_EQ(decrypt(key, changed), std::nullopt) << i;
    EXPECT_EQ(decrypt(key, encrypted.substr(0, i)), std::nullopt) << i;
  }
}

}  // namespace
}  // namespace base
