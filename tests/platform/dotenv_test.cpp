/*
 * Checks how a .env file fills in the environment of the process: which lines are read, which file
 * is found and which value wins. The tests write the file, call complete_environment_from_dotenv
 * and read the result back through env.
 */
#include "platform/dotenv.h"

#include <gtest/gtest.h>

#include "platform/environment.h"
#include "platform/process.h"
#include "tests/support/sandbox.h"

namespace platform {
namespace {

TEST(Dotenv, ReadsNamesAndValuesUpToTheFirstBadLine) {
  const std::pair<std::string, std::optional<std::string>> files[] = {
      {"\ufeff# comment\r\n\r\n export  SAMPLE = a=b#c # comment\r\n", "a=b#c"},
      {"SAMPLE= # comment", ""},
      {R"(SAMPLE=' a\n "b" # c')", R"( a\n "b" # c)"},
      {R"(SAMPLE="a\n\"b\" \\ \d" # comment)", "a\n\"b\" \\ \\d"},
      {"SAMPLE=first\nSAMPLE=second\nnot a pair\n", "first"},
      {"not a pair\nSAMPLE=1", std::nullopt},
      {"TWO WORDS=1\nSAMPLE=1", std::nullopt},
      {"SAMPLE=\"open", std::nullopt},
      {"SAMPLE='a' b", std::nullopt},
  };
  for (const auto& [text, value] : files) {
    // A value already set wins over the file, so without this the value from the case before would
    // hide this one's.
    test::set_env("SAMPLE", std::nullopt);
    test::write(std::filesystem::current_path() / ".env", text);
    complete_environment_from_dotenv();
    EXPECT_EQ(env("SAMPLE"), value) << text;
  }
}

TEST(Dotenv, OnlyTheNearestFileCountsAndTheEnvironmentWins) {
  const auto top = test::make_folder("top", {{".env", "FAR=1"}, {"a/.env", "NEAR=1\nSET=1"}, {"a/b/c/", ""}});
  // The search climbs from a/b/c and stops at a/.env, so FAR in the file above it stays unset.
  std::filesystem::current_path(top / "a/b/c");
  // An empty value still counts as set, so SET=1 in the file must not replace it.
  test::set_env("SET", "");
  complete_environment_from_dotenv();
  EXPECT_EQ(env("NEAR"), "1");
  EXPECT_EQ(env("SET"), "");
  EXPECT_EQ(env("FAR"), std::nullopt);
}

TEST(Dotenv, ItsValuesStayThisProcesssOwn) {
  test::set_env("SAMPLE_KEY", std::nullopt);
  test::write(std::filesystem::current_path() / ".env", "SAMPLE_KEY=s3cret\n");
  complete_environment_from_dotenv();
  EXPECT_EQ(env("SAMPLE_KEY"), "s3cret");
  const auto started = run_shell("env; printf %s \"$SAMPLE_KEY\"", std::filesystem::current_path());
  ASSERT_TRUE(started);
  EXPECT_EQ(started->out.find("s3cret"), std::string::npos) << started->out;
}

}  // namespace
}  // namespace platform
