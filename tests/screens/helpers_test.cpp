/*
 * Tests the small helpers that screens share: rendering Markdown, choosing a language, shortening
 * dates and copying text.
 */
#include "src/screens/helpers.h"

#include <gtest/gtest.h>

#include "tests/support/results.h"
#include "tests/support/sandbox.h"
#include "webui/headless/headless_host.h"
#include "webui/webui.h"

namespace inkharbour {
namespace {

TEST(ScreenHelpers, APostIsRenderedWithoutItsFrontMatter) {
  for (const char* post : {"---\ntitle: A\n---\n\n# Hi", "+++\r\ntitle = 'A'\r\n+++\r\n# Hi", "# Hi"}) {
    EXPECT_EQ(markdown_to_html(post), "<h1>Hi</h1>\n") << post;
  }
}

TEST(ScreenHelpers, TheLanguageShownIsOneTheSiteHas) {
  EXPECT_EQ(effective_lang("de", {"fr", "de"}), "de");
  // Case matters: "DE" isn't "de", so the site's first language is taken. A site without languages
  // gets "en".
  EXPECT_EQ(effective_lang("DE", {"fr", "de"}), "fr");
  EXPECT_EQ(effective_lang("", {"fr", "de"}), "fr");
  EXPECT_EQ(effective_lang("de", {}), "en");
}

TEST(ScreenHelpers, DatesAreShortenedWhereTheyCanBeRead) {
  // The year is left out when it is the clock's own, so the expected texts hold only with the
  // clock in 2025. A date with a time zone, or one that can't be read, comes back unchanged,
  // spaces included.
  test::set_clock("2025-06-01T10:00:00");
  const std::pair<const char*, const char*> cases[] = {
      {"2025-03-05T14:30", "Mar 5, 14:30"},
      {"2999-01-27T09:00", "Jan 27, 2999, 09:00"},
      {"2024-12-31T23:59", "Dec 31, 2024, 23:59"},
      {" 2025-12-25 09:05 ", "Dec 25, 09:05"},
      {"2025-03-05", "Mar 5, 00:00"},
      {"2025-03-05T14:30:00+02:00", "2025-03-05T14:30:00+02:00"},
      {" soon ", " soon "},
      {"", ""},
  };
  for (const auto& [stored, shown] : cases) EXPECT_EQ(format_post_date(stored), shown);
}

TEST(ScreenHelpers, TheClipboardGetsTheExactTextOrTheCallerIsTold) {
  // Backquotes, "${", a backslash and bare carriage returns would be changed if the text were
  // pasted unescaped into a script.
  const std::string text = "`a` \\ ${b}\r\nc\rd";
  webui::HeadlessHost page(webui::div());
  test::must(copy_to_clipboard(text));
  EXPECT_EQ(page.clipboard(), text);

  page.break_clipboard("no clipboard");
  EXPECT_EQ(test::error_of(copy_to_clipboard(text)), "no clipboard");
}

}  // namespace
}  // namespace inkharbour
