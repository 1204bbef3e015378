/*
 * Exercises notes that one app leaves for another as small JSON files. Writing names the file
 * after the receiving app and the action, and taking it reads the file and deletes it. The fixture
 * freezes the clock at 10,000 seconds, so that stamps and ages can be written as exact numbers.
 */
#include "hearthframe/src/handoff.h"

#include <gmock/gmock.h>

#include "base/json.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "tests/support/results.h"
#include "tests/support/sandbox.h"

namespace hearthframe {
namespace {

using base::Json;
using testing::HasSubstr;
using testing::StartsWith;

class Handoff : public testing::Test {
 protected:
  void SetUp() override { test::freeze_clock(platform::Instant(std::chrono::seconds(10'000))); }

  // The lookup is dereferenced unchecked, so this must run while the environment still names a
  // settings folder.
  static platform::Path folder() { return *platform::roaming_folder() / "tovelund/handoff"; }
};

TEST_F(Handoff, IsWrittenInTheSharedFormAndTakenOnce) {
  test::must(handoff_write("ambrosel", "open", "inkharbour", {{"open", "earlier"}}));
  // Same app and action, so this replaces the earlier note. The caller's own "from" and "at" lose
  // to the real sender and the clock.
  const auto path = test::must(
      handoff_write("ambrosel", "open", "inkharbour", {{"open", "/é.mp4"}, {"from", 1}, {"at", "never"}}));

  EXPECT_EQ(handoff_path("ambrosel", "open"), path);
  EXPECT_THAT(test::files_in(folder()), testing::ElementsAre("ambrosel-open.json"));
  EXPECT_EQ(test::read(path), "{\n  \"at\": 10000,\n  \"from\": \"inkharbour\",\n  \"open\": \"/é.mp4\"\n}");

  EXPECT_FALSE(handoff_take("ambrosel", "repurpose"));
  const auto taken = handoff_take("ambrosel", "open");
  ASSERT_TRUE(taken);
  EXPECT_EQ(base::text_member(*taken, "open"), "/é.mp4");
  EXPECT_FALSE(handoff_take("ambrosel", "open"));
}

TEST_F(Handoff, FieldsThatAreNoObjectAreWrittenAsTheyAre) {
  // An array has no place for the sender or the time, so it goes out without them.
  EXPECT_EQ(test::read(test::must(handoff_write("ambrosel", "open", "x", Json::array({1})))), "[\n  1\n]");
}

TEST_F(Handoff, OnlyAFreshOneIsTakenButEveryOneIsDeleted) {
  // A note lives 3600 seconds: 10000 - 6400 is just fresh, 10000 - 6399 is one too old. The huge
  // stamp lies in the future and counts as fresh, though a wrapping unsigned subtraction would
  // give 10001 and refuse it.
  const std::pair<const char*, bool> cases[] = {
      {R"({"at":6400})", true},
      {R"({"at":6399})", false},
      {R"({"at":18446744073709551615})", true},
      {R"({"at":"10000"})", false},
      {R"({"at":10000.0})", false},
      {R"({"at":-1})", false},
      {"{}", false},
      {"[10000]", false},
      {"{\"at\":", false},
  };
  const auto path = folder() / "inkharbour-open.json";
  for (const auto& [content, taken] : cases) {
    test::write(path, content);
    EXPECT_EQ(handoff_take("inkharbour", "open").has_value(), taken) << content;
    EXPECT_FALSE(platform::path_exists(path)) << content;
  }
}

TEST_F(Handoff, NamesCannotLeadOutOfTheFolder) {
  const auto outside = folder().parent_path() / "victim-open.json";
  test::write(outside, R"({"at":10000})");
  // With the folder in place, "../victim" really resolves to the file outside, and its stamp is
  // fresh, so the name check alone has to stop it.
  test::must(platform::create_folders(folder()));

  for (const auto& [app, action] :
       {std::pair{"../victim", "open"}, {"app", "a/b"}, {"App", "open"}, {"", "open"}}) {
    EXPECT_THAT(test::error_of(handoff_write(app, action, "x", Json::object())),
                HasSubstr("isn't a plain name"));
    EXPECT_FALSE(handoff_path(app, action));
    EXPECT_FALSE(handoff_take(app, action));
  }
  EXPECT_EQ(test::read(outside), R"({"at":10000})");
}

TEST_F(Handoff, SaysWhyItCouldNotBeWritten) {
  const auto write_error = [] { return test::error_of(handoff_write("a", "open", "b", Json::object())); };

  test::write(folder(), "a file where the folder belongs");
  EXPECT_THAT(write_error(), StartsWith("Couldn't create " + folder().string() + ": "));

  test::must(platform::remove_file(folder()));
  // A folder under the note's own name lets the folder step succeed and makes the write itself
  // fail.
  test::write(folder() / "a-open.json/in-the-way", "");
  EXPECT_THAT(write_error(), StartsWith("Couldn't write " + folder().string() + "/a-open.json: "));

  // This comes last because folder() can't be called once both variables are gone.
  test::set_env("XDG_CONFIG_HOME", std::nullopt);
  test::set_env("HOME", std::nullopt);
  EXPECT_EQ(write_error(), "This computer has no settings folder to hand it over through");
  EXPECT_FALSE(handoff_take("a", "open"));
}

}  // namespace
}  // namespace hearthframe
