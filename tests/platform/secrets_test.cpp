/*
 * Protects texts as tokens and restores them, with the key either in a fake keyring or, in tests
 * that construct none, in a private key file. Each vault() is a new object, so a restore through
 * it has to find the key again rather than use one that an earlier vault held.
 */
#include "platform/secrets.h"

#include "platform/files.h"
#include "tests/support/fake_keyring.h"
#include "tests/support/results.h"
#include "tests/support/sandbox.h"

namespace platform {
namespace {

using test::must;
using testing::HasSubstr;
using testing::Not;

Path key_file() { return test::sandbox() / "data" / "secrets.key"; }
SecretVault vault() { return {"app", key_file()}; }

TEST(Secrets, UseAKeyInTheKeyring) {
  test::FakeKeyring keyring;
  const auto first = must(vault().protect("hunter2"));
  const auto second = must(vault().protect("pässword"));
  EXPECT_TRUE(is_secret_token(first));
  EXPECT_THAT(first, Not(HasSubstr("hunter2")));
  // Two vaults protected a text each, yet one key is stored: the second used the key of the first.
  EXPECT_EQ(keyring.stored["app"].size(), 1u);
  EXPECT_FALSE(path_exists(key_file()));

  // One vault restores both tokens after a single search, so it keeps the key it found.
  keyring.searches = 0;
  auto reader = vault();
  EXPECT_EQ(reader.restore(first), "hunter2");
  EXPECT_EQ(reader.restore(second), "pässword");
  EXPECT_EQ(keyring.searches, 1);
}

TEST(Secrets, UseAPrivateKeyFileWithoutAKeyring) {
  const auto token = must(vault().protect("hunter2"));
  using std::filesystem::perms;
  EXPECT_EQ(std::filesystem::status(key_file()).permissions(), perms::owner_read | perms::owner_write);

  test::FakeKeyring installed_later;
  EXPECT_EQ(vault().restore(token), "hunter2");
  // A token made with the key file is restored from that file, without a look at the keyring.
  EXPECT_EQ(installed_later.searches, 0);
}

TEST(Secrets, ALockedKeyringIsOpenedOnlyWhereAPromptIsAllowed) {
  test::FakeKeyring keyring;
  const auto token = must(vault().protect("hunter2"));
  keyring.locked = true;
  // A locked keyring does not stop a new text from being protected, and its token can be restored
  // while the keyring stays locked.
  EXPECT_EQ(vault().restore(must(vault().protect("meanwhile"))), "meanwhile");

  keyring.user_unlocks = true;
  // The user would unlock it if asked, but without KeyringPrompt::allowed the restore gives
  // nullopt.
  EXPECT_EQ(vault().restore(token), std::nullopt);
  EXPECT_EQ(vault().restore(token, KeyringPrompt::allowed), "hunter2");
}

TEST(Secrets, ForeignAndDamagedTokensAreNotRestored) {
  const auto token = must(vault().protect("hunter2"));
  EXPECT_EQ(vault().restore(token.substr(0, token.size() - 4)), std::nullopt);
  EXPECT_EQ(vault().restore(token + "!"), std::nullopt);
  EXPECT_EQ(vault().restore("hunter2"), std::nullopt);

  const Path other_key = test::sandbox() / "other.key";
  SecretVault other_user("app", other_key);
  EXPECT_EQ(other_user.restore(token), std::nullopt);
  // Restoring creates no key file. Once other_user has a key of its own, the token still needs the
  // one it was made with.
  EXPECT_FALSE(path_exists(other_key));
  must(other_user.protect("theirs"));
  EXPECT_EQ(other_user.restore(token), std::nullopt);
}

TEST(Secrets, FailWithoutAUsableKey) {
  EXPECT_FALSE(SecretVault("app", std::nullopt).protect("hunter2"));

  test::write(key_file(), "damaged");
  EXPECT_THAT(test::error_of(vault().protect("hunter2")), HasSubstr(key_file().native()));
  EXPECT_EQ(test::read(key_file()), "damaged");
}

}  // namespace
}  // namespace platform
