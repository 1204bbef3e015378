/*
 * Checks which web addresses are let through, what arguments the desktop's helper programs
 * receive, and how a failed start is reported. Fake xdg-open and dbus-send programs take the place
 * of the real ones, so the tests compare the recorded arguments instead of opening windows.
 * Showing a file asks the file manager over D-Bus first and falls back to xdg-open on the folder
 * that holds the file.
 */
#include "hearthframe/src/open.h"

#include <gmock/gmock.h>

#include "tests/support/recorded_program.h"
#include "tests/support/results.h"
#include "tests/support/sandbox.h"

namespace hearthframe {
namespace {

using testing::ElementsAre;
using testing::StartsWith;

TEST(Open, OnlyPlainWebAddressesAreSafe) {
  for (const char* url : {"https://example.com/a?b=c&d=%20#e", " HTTP://Example.com/é\n", "http://"}) {
    EXPECT_TRUE(is_safe_web_url(url)) << url;
  }
  for (const char* url : {"", "example.com", "ftp://example.com", "javascript:alert(1)", "file:///etc"}) {
    EXPECT_FALSE(is_safe_web_url(url)) << url;
  }
  // Blanks are refused inside an address though they are fine around it, and that includes the
  // no-break space and the ideographic space, which an ASCII check would let through.
  for (const std::string inside : {" ", "\t", "\u00A0", "\u3000", "\"", "'", "`", "|", "^", "<", ">"}) {
    EXPECT_FALSE(is_safe_web_url("https://example.com/a" + inside + "b")) << inside;
  }
}

TEST(Open, AnAddressReachesTheBrowserAsOneArgument) {
  test::RecordedProgram opener("xdg-open");
  EXPECT_EQ(test::error_of(open_url("file:///etc/passwd")), "Couldn't open file:///etc/passwd: it isn't a web address");
  // The outer blanks are trimmed, while &, $( ) and ; must arrive unchanged, which shows that no
  // shell reads the address on its way.
  test::must(open_url(" https://example.com/?a=1&b=$(id);c "));
  EXPECT_THAT(opener.next_start(), ElementsAre("https://example.com/?a=1&b=$(id);c"));
}

TEST(Open, AFolderNamedLikeAnOptionIsStillAFolder) {
  test::RecordedProgram opener("xdg-open");
  // The name is relative, and open_folder must make it absolute: a path that starts with "/" can't
  // be taken for an option by xdg-open.
  std::filesystem::create_directory("--help");
  test::must(open_folder("--help"));
  EXPECT_THAT(opener.next_start(), ElementsAre((std::filesystem::current_path() / "--help").string()));
}

TEST(Open, TheFileManagerIsAskedToSelectTheFile) {
  // The file manager is not running (ListNames prints nothing) but can be started on demand
  // (ListActivatableNames names it), which must be enough to ask it. Both queries exit early, so
  // the start read below is the ShowItems call.
  test::RecordedProgram bus("dbus-send", R"(case "$*" in
    *.ListNames) exit ;;
    *.ListActivatableNames) echo 'string "org.freedesktop.FileManager1"'; exit ;;
  esac)");
  test::must(show_in_folder(test::make_folder("media", {{"a, b#.png", ""}}) / "a, b#.png"));
  // dbus-send splits an array at commas, so the comma in the name has to travel as %2C, and an
  // unescaped # would begin a fragment of the file address.
  EXPECT_THAT(
      bus.next_start(),
      ElementsAre("--session", "--print-reply", "--dest=org.freedesktop.FileManager1",
                  "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1.ShowItems",
                  testing::MatchesRegex("array:string:file:///[^/].*/media/a%2C%20b%23.png"), "string:"));
}

TEST(Open, WithoutSuchAFileManagerTheFilesFolderOpens) {
  const auto media = test::make_folder("media", {{"a.png", ""}});
  test::RecordedProgram opener("xdg-open");
  // Either the bus call fails outright or it answers with a name other than the file manager's;
  // both must lead to xdg-open with the parent folder.
  for (const char* bus : {"exit 1", "echo 'string \"org.example.Other\"'"}) {
    test::fake_program("dbus-send", bus);
    test::must(show_in_folder(media / "a.png"));
    EXPECT_THAT(opener.next_start(), ElementsAre(media.string()));
  }
}

TEST(Open, SaysWhatWentWrong) {
  const auto media = test::make_folder("media");
  // An empty folder as PATH means that neither dbus-send nor xdg-open can be found.
  test::set_env("PATH", media.string());

  EXPECT_EQ(test::error_of(show_in_folder(media / "gone")), media.string() + "/gone isn't there any more.");
  EXPECT_EQ(test::error_of(open_folder(media / "gone")), media.string() + "/gone isn't there any more.");
  // The message names the path that was asked for, even though the fallback would open its parent.
  EXPECT_THAT(test::error_of(show_in_folder(media)), StartsWith("Couldn't show " + media.string() + ": "));
  EXPECT_THAT(test::error_of(open_folder(media)), StartsWith("Couldn't open " + media.string() + ": "));
  EXPECT_THAT(test::error_of(open_url("https://example.com")), StartsWith("Couldn't open https://example.com: "));

  // xdg-open that finds nothing to open with says so and ends at once, with a code of its own.
  const auto opener =
      test::fake_program("xdg-open", R"(echo "xdg-open: no method available for opening '$1'" >&2; exit 3)");
  // PATH now holds just the fake xdg-open. Its script gets by with echo and exit, which are built
  // into the shell.
  test::set_env("PATH", opener.parent_path().string());
  // The program's own "xdg-open: " prefix is cut from its error output before that becomes the
  // reason.
  EXPECT_EQ(test::error_of(open_url("https://example.com")),
            "Couldn't open https://example.com: no method available for opening 'https://example.com'");
  EXPECT_EQ(test::error_of(open_folder(media)),
            "Couldn't open " + media.string() + ": no method available for opening '" + media.string() + "'");
}

}  // namespace
}  // namespace hearthframe
