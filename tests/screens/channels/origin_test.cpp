/*
 * Renders the Origin component by itself on a headless page and checks its wording, its button
 * that opens the recording, and its copying of slides. The recording is a file in the sandbox, and
 * a recorded xdg-open shows what would have been opened.
 */
#include "src/screens/channels/origin.h"

#include <cmath>

#include "tests/screens/fixture.h"
#include "tests/support/recorded_program.h"

namespace inkharbour {
namespace {

using testing::ElementsAre;
using webui::component;
using webui::HeadlessHost;

TEST(PostOrigin, SaysWhatToCut) {
  // The length is rounded from the exact times, not from the two labels: 77.6 − 65.4 = 12.2 gives
  // 12 s, though 1:05 to 1:18 looks like 13. A negative start is shown as 0:00 but still counts in
  // the length, and a time that is not a number falls back to the hook.
  const std::tuple<double, double, const char*> cases[] = {
      {65.4, 77.6, "Cut 1:05 → 1:18 (12 s)"}, {3599.4, 3600.2, "Cut 59:59 → 1:00:00 (1 s)"},
      {-4, 2.5, "Cut 0:00 → 0:03 (7 s)"},     {10, 7, "Cut 0:10 → 0:07 (-3 s)"},
      {2.7, 2.5, "Cut 0:03 → 0:03 (0 s)"},    {NAN, 3, "Cut the passage starting “So then”"}};
  for (const auto& [start, end, line] : cases) {
    HeadlessHost page(component(Origin, {"a.mp4", {{start, end}}, "So then"}));
    EXPECT_THAT(page.texts("p"), ElementsAre(line));
  }
}

TEST(PostOrigin, NamesTheRecordingByItsFile) {
  // Backslashes split a path too, and one that ends in ".." is shown whole.
  for (const auto& [path, name] :
       {std::pair{"C:\\Videos\\talk.mp4", "talk.mp4"}, {"/videos/..", "/videos/.."}}) {
    HeadlessHost page(component(Origin, {path}));
    EXPECT_EQ(page.text(), std::string("From ") + name);
    EXPECT_EQ(page.find("button").attribute("title"), path);
  }
}

TEST(PostOrigin, OpensTheRecordingOrSaysThatItIsGone) {
  test::RecordedProgram opener("xdg-open");
  // The space, "&" and ";" would break a command line put together for a shell; the path has to
  // arrive as one argument.
  const std::string recording = test::sandbox() / "a & b; c.mp4";
  HeadlessHost page(component(Origin, {recording}));
  page.find("button").click();
  EXPECT_EQ(page.find(".status-msg").text(), recording + " isn't there any more.");

  test::write(recording, "");
  // A successful opening also clears the earlier message.
  page.find("button").click();
  EXPECT_THAT(opener.next_start(), ElementsAre(recording));
  EXPECT_FALSE(page.has(".status-msg"));
}

TEST(PostOrigin, CopiesTheSlidesInOnePiece) {
  HeadlessHost page(
      component(Origin, {.repurposed_from = "a.mp4", .hook = "Wait", .slides = {"One", "Two"}}));
  EXPECT_EQ(page.find(".repurpose-hook").text(), "On screen: “Wait”");
  page.find_text("Copy the slides").click();
  EXPECT_EQ(page.clipboard(), "One\n\nTwo");
  EXPECT_EQ(page.find(".btn-micro").text(), "Copied ✓");
}

}  // namespace
}  // namespace inkharbour
