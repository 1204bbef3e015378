/*
 * Reads a small JSON file from the roaming folder that prefills the repurpose form, and checks
 * that it is used up by the first read. The helper take writes the file with a chosen age, reads
 * it back and expects it to be gone, whether or not it was any good. Content that isn't text is
 * moved aside instead of being deleted.
 */
#include "src/repurpose/handoff.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "tests/support/sandbox.h"

namespace inkharbour {
namespace {

class RepurposeHandoff : public testing::Test {
 protected:
  RepurposeHandoff() { test::set_clock("2026-11-02T09:00:00"); }

  // The members are pasted in as raw JSON, so "broken" makes the whole object invalid. The time
  // stamp comes from the clock set above, which makes the age exact to the second.
  std::optional<RepurposePrefill> take(const std::string& members, int age = 0) {
    test::write(file, R"({"at":)" + std::to_string(platform::unix_seconds() - age) + "," + members + "}");
    auto prefill = read_repurpose_handoff();
    EXPECT_FALSE(platform::path_exists(file)) << members;
    return prefill;
  }

  platform::Path file = *platform::roaming_folder() / "tovelund/handoff/inkharbour-repurpose.json";
};

TEST_F(RepurposeHandoff, IsTakenOnceWithinAnHour) {
  const auto members =
      R"("media":"/in/talk.MP4","transcript":"/in/talk.srt","title":"Tides","from":"ambrosel")";
  // An age of 3600 seconds is still taken and 3601 is not. The extension may be in capitals, and
  // "from" has no part in the result.
  EXPECT_EQ(take(members, 3600), (RepurposePrefill{"/in/talk.MP4", "Tides", "/in/talk.srt"}));
  EXPECT_EQ(read_repurpose_handoff(), std::nullopt);
  EXPECT_EQ(take(members, 3601), std::nullopt);
}

TEST_F(RepurposeHandoff, NeedsTheAbsolutePathOfARecording) {
  for (const auto* members :
       {R"("media":"talk.mp4")", R"("media":"/in/talk.pdf")", R"("media":7)", "broken"}) {
    EXPECT_EQ(take(members), std::nullopt) << members;
  }
}

TEST_F(RepurposeHandoff, DropsAnUnusableTranscriptOrTitle) {
  // The transcript's path is relative and the title is a number: both are dropped, but the
  // recording is still offered.
  EXPECT_EQ(take(R"("media":"/a.wav","transcript":"a.srt","title":7)"), RepurposePrefill{"/a.wav"});
}

TEST_F(RepurposeHandoff, AFileThatIsNotTextIsSetAsideOnce) {
  // The byte c3 opens a two-byte UTF-8 character that never ends, so this can't be read as text.
  const std::string bytes = "{\"title\":\"caf\xc3";
  test::write(file, bytes);
  EXPECT_EQ(read_repurpose_handoff(), std::nullopt);
  EXPECT_FALSE(platform::path_exists(file));
  EXPECT_EQ(test::read(platform::Path(file).concat(".unreadable")), bytes);

  EXPECT_EQ(take(R"("media":"/a.wav")"), RepurposePrefill{"/a.wav"});
}

}  // namespace
}  // namespace inkharbour
