/*
 * Tests the editor's writing tools from both sides. The editor's own script runs in Node.js
 * against a minimal text area, which shows the Markdown that its functions produce. The other
 * tests play the browser in C++: they answer or fail the scripts that the editor starts, or send
 * messages through them. Images come in by drop, paste or the picker, and each way must end in a
 * link typed into the post.
 */
#include <fmt/core.h>

#include "base/json.h"
#include "base/text.h"
#include "platform/process.h"
#include "src/site/app_config.h"
#include "src/site/post_addresses.h"
#include "tests/editor/editor_fixture.h"

namespace inkharbour {
namespace {

using test::must;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class EditorTools : public EditorTest {
 protected:
  // Found by a piece of its source, this one script serves three uses: its source goes to Node.js,
  // its failure is reported, and pasted images are sent through it.
  webui::StartedScript tools() { return page->script("ihPasteSink"); }

  /// Plays the page's part in the newest insertion, and gives what was inserted.
  std::string take_insertion() {
    // The argument is one JSON string, so cutting the prefix and the closing bracket leaves text
    // that parses by itself. Typing it before answering keeps the order of a real page, where the
    // text has changed by the time the call returns.
    const auto script = page->script("window.ihInsert(");
    const auto call = *base::strip_prefix(script.source(), "window.ihInsert(");
    const std::string text = must(base::parse_json(call.substr(0, call.size() - 1)));
    body().type(text);
    script.answer();
    return text;
  }

  /// Runs the editor's script in Node.js, on a text area with `marked`, whose selection stands between
  /// ‹ and ›. Gives the text after `call`, marked in the same way, for each case.
  std::vector<std::string> run_script(const base::Json& cases) {
    // With both markers removed, the end of the selection moves back by one, because ‹ stood
    // before it: in "a ‹›b" the markers are at 2 and 3, which gives the empty selection 2 to 2.
    // Each dispatched event reports one text. As window is the global object, the functions that
    // the script puts on it can be called by their bare names in eval.
    constexpr std::string_view kPage = R"js(
      const [source, cases] = process.argv.slice(1).map((argument) => JSON.parse(argument));
      const area = {
        focus() {},
        setSelectionRange(start, end) { this.selectionStart = start; this.selectionEnd = end; },
        setRangeText(text, start, end) { this.value = this.value.slice(0, start) + text + this.value.slice(end); },
        dispatchEvent() {
          const {value, selectionStart: start, selectionEnd: end} = this;
          reported.push(`${value.slice(0, start)}‹${value.slice(start, end)}›${value.slice(end)}`);
        },
      };
      const reported = [];
      globalThis.window = globalThis;
      globalThis.document = {getElementById: () => area, execCommand: () => false, addEventListener() {}};
      new Function('send', source)();
      for (const [call, marked] of cases) {
        area.value = marked.replace(/[‹›]/g, '');
        area.setSelectionRange(marked.indexOf('‹'), marked.indexOf('›') - 1);
        eval(call);
      }
      console.log(JSON.stringify(reported));)js";
    // The source is dumped as a JSON string because the page parses both of its arguments.
    const auto run = must(platform::run_program(
        {"node", "-e", std::string(kPage), base::Json(tools().source()).dump(), cases.dump()}));
    EXPECT_EQ(run.err, "");
    return must(base::parse_json(run.out));
  }

  // Both are worked out after the base fixture is built, since they read the configuration of its
  // site.
  const std::string images_address = site_images_location(load_project_config(site), site).url_prefix;
  const Path images = site / site_images_location(load_project_config(site), site).folder;
};

TEST_F(EditorTools, TheScriptWrapsPrefixesAndInserts) {
  // Each case is a call, the text before and the text after. Headings toggle or replace what is
  // there: h2 on "## b" leaves "b", on "### b" it gives "## b". A selection that ends just after a
  // line break does not take in the next line, so c stays unquoted. An insertion adds only the
  // line breaks still missing for a blank line on either side.
  const std::vector<std::array<std::string, 3>> cases = {
      {"ihFormat('bold')", "a ‹›b", "a **‹bold text›**b"},
      {"ihFormat('bold')", "**‹a›**", "****‹a›****"},
      {"ihFormat('italic')", "‹a› b", "_‹a›_ b"},
      {"ihFormat('link')", "‹›", "[‹link text›](https://)"},
      {"ihFormat('code')", "‹a›", "`‹a›`"},
      {"ihFormat('code')", "‹a\nb›", "```\n‹a\nb›\n```"},
      {"ihFormat('h2')", "a\n## b‹›\nc", "a\n‹b›\nc"},
      {"ihFormat('h2')", "### ‹›b", "‹## b›"},
      {"ihFormat('h3')", "- b‹›", "‹### b›"},
      {"ihFormat('h2')", "‹›\nb", "‹## ›\nb"},
      {"ihFormat('list')", "‹a\n- b\nc›", "‹- a\n- b\n- c›"},
      {"ihFormat('quote')", "‹a\nb\n›c", "‹> a\n> b›\nc"},
      {"ihInsert('I')", "‹›", "I\n\n‹›"},
      {"ihInsert('I')", "a‹x›b", "a\n\nI\n\n‹›b"},
      {"ihInsert('I')", "a\n‹›\nb", "a\n\nI\n‹›\nb"},
      {"ihInsert('I')", "a\n\n‹›\n\nb", "a\n\nI‹›\n\nb"},
  };
  const auto texts = run_script(cases);
  // A call that dispatches no event, or two, would shift all later results, so the count is
  // settled before they are compared by index.
  ASSERT_EQ(texts.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(texts[i], cases[i][2]) << cases[i][0] << cases[i][1];
}

TEST_F(EditorTools, FormatButtonsKeepTheSelectionAndFailuresAreShown) {
  // The default action of a mousedown would move the focus to the button and away from the text
  // area whose selection is to be formatted.
  EXPECT_TRUE(page->find(".format-h2").prevents_default(webui::EventType::mousedown));
  page->find(".format-h2").click();
  page->script("window.ihFormat('h2')").fail("no such function");
  EXPECT_EQ(status(), "Couldn't format: no such function");

  tools().fail("SyntaxError");
  EXPECT_EQ(status(), "The editor's tools didn't start: SyntaxError");
}

TEST_F(EditorTools, DroppedImagesAreLinkedInOrderAndARefusalIsNotHiddenByThem) {
  const Path files =
      test::make_folder("files", {{"Low_tide-[1].PNG", "1"}, {"notes.txt", ""}, {"b.jpg", "2"}});
  body().drop_files({files / "Low_tide-[1].PNG", files / "notes.txt", files / "b.jpg"});
  // In the alt text every one of _, -, [ and ] becomes a space, hence the double space and the one
  // at the end. In the file name such runs shrink to one hyphen, and the ending becomes lower
  // case.
  EXPECT_EQ(take_insertion(), fmt::format("![Low tide  1 ]({}/low-tide-1.png)", images_address));
  EXPECT_EQ(take_insertion(), fmt::format("![b]({}/b.jpg)", images_address));
  // The refusal must outlast both insertions and the autosave that follows them.
  page->advance(kAutosave);
  EXPECT_THAT(status(), HasSubstr("notes.txt is not an image"));
  EXPECT_THAT(test::files_in(images), ElementsAre("b.jpg", "low-tide-1.png"));
}

TEST_F(EditorTools, PastedImagesAreCopiedIntoTheSite) {
  // None of these may lead to an insertion: the first one taken below belongs to the first real
  // image.
  for (const char* unusable : {"{}", R"({"data": 1})", R"({"data": "?"})", "null"}) tools().send(unusable);
  tools().send(R"({"type": "image/bmp", "data": "YQ=="})");
  tools().send(R"({"type": "image/png", "data": "Yg=="})");
  tools().send(R"({"type": "image/jpeg", "data": "Yw=="})");
  EXPECT_EQ(take_insertion(),
            fmt::format("![pasted 20261102 090507]({}/pasted-20261102-090507.png)", images_address));
  // Each insertion has to be answered before the next one can be taken, so the remaining two
  // images need a call each.
  take_insertion();
  take_insertion();

  page->advance(kAutosave);
  EXPECT_EQ(status(), fmt::format("Added {}/pasted-20261102-090507.jpg", images_address));
  // The BMP image is stored under the ending .png with its bytes unchanged. The PNG image then
  // finds that name taken and gets -2, while the JPEG image needs no number because its ending
  // differs.
  EXPECT_EQ(test::read(images / "pasted-20261102-090507.png"), "a");
  EXPECT_EQ(test::read(images / "pasted-20261102-090507-2.png"), "b");
  EXPECT_THAT(test::files_in(must(app_data_folder()) / "inkharbour-pasted"), IsEmpty());
}

TEST_F(EditorTools, ThePickerClosesOnAPickAndInsertsNothingWithoutOne) {
  page->find_text("Image…").click();
  page->find_text("×").click();
  EXPECT_FALSE(page->has("input[type=file]"));
  // Closing the picker must start no insertion at all, not merely an empty one.
  EXPECT_THAT(page->scripts("window.ihInsert("), IsEmpty());

  page->find_text("Image…").click();
  page->find("input[type=file]").choose_files({test::make_folder("files", {{"a.png", ""}}) / "a.png"});
  EXPECT_FALSE(page->has("input[type=file]"));
  EXPECT_EQ(take_insertion(), fmt::format("![a]({}/a.png)", images_address));
}

}  // namespace
}  // namespace inkharbour
