/*
 * Checks how a post's front matter is read into the editor's fields and written back after an
 * edit. Writing compares the fields before and after, so that a line nobody changed keeps its
 * exact form.
 */
#include "src/screens/editor_fields.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/support/results.h"

namespace inkharbour {
namespace {

TEST(EditorFields, AreReadAsTheirInputsShowThem) {
  // A number is read as text, and the empty tag between the commas is dropped.
  EXPECT_EQ(read_editor_fields("---\ntitle: 1984\nexcerpt: E\ndate: 2026-01-31\ntags: a,, b\n---\n"),
            (EditorFields{"1984", "E", "2026-01-31", "a, b"}));
  // Front matter that can't be parsed gives empty fields, just as having none does.
  EXPECT_EQ(read_editor_fields("---\ntitle: [unclosed\n---\n"), EditorFields{});
  EXPECT_EQ(read_editor_fields("No front matter"), EditorFields{});
}

TEST(EditorFields, OnlyWhatChangedIsWritten) {
  struct Case {
    std::string text;
    std::function<void(EditorFields&)> edit;
    std::string written;
  };
  // Each body becomes "new". An emptied title is written as "", but "soon" can't be read as a date
  // and leaves the old one. A description goes under "summary" where the post uses that key.
  const Case cases[] = {
      {"---\r\ntitle:   'T' # why\r\n---\r\nold", [](auto&) {}, "---\r\ntitle:   'T' # why\r\n---\r\nnew"},
      {"---\ntitle: T\n---\n\n\nold", [](auto& f) { f.title = "U"; }, "---\ntitle: \"U\"\n---\n\n\nnew"},
      {"---\nsummary: s\nx: 1\n---\n", [](auto& f) { f.description = " d "; },
       "---\nsummary: \"d\"\nx: 1\n---\n\nnew"},
      {"---\ntitle: T\ndate: 2026-01-31\n---\n", [](auto& f) { f = {.description = "d", .date = "soon"}; },
       "---\ntitle: \"\"\ndate: 2026-01-31\ndescription: \"d\"\n---\n\nnew"},
      {"---\ndate: 2026-01-31\n---\n", [](auto& f) { f.date = "2026-03-05 14:30"; },
       "---\ndate: 2026-03-05 14:30\n---\n\nnew"},
      // The date goes where the post keeps it.
      {"---\npubDate: 'Jul 08 2022'\n---\n", [](auto& f) { f.date = "2026-03-05"; },
       "---\npubDate: \"2026-03-05\"\n---\n\nnew"},
      {"---\ntags:\n  - a\n---\n", [](auto& f) { f.tags = ""; }, "---\ntags: []\n---\n\nnew"},
      {"+++\ntitle = 'T'\n+++\n", [](auto& f) { f.tags = " news,, web "; },
       "+++\ntitle = 'T'\ntags = [\"news\", \"web\"]\n+++\n\nnew"},
      {"old", [](auto&) {}, "new"},
      {"old", [](auto& f) { f.title = "T"; }, "+++\ntitle = \"T\"\n+++\n\nnew"},
  };
  for (const auto& [text, edit, written] : cases) {
    EditorFields edited = read_editor_fields(text);
    edit(edited);
    // The format passed here decides just for a post without front matter, and then only if a
    // field was filled in; the YAML posts stay YAML.
    EXPECT_EQ(test::must(write_editor_fields(text, read_editor_fields(text), edited, "new", Format::toml)), written);
  }
}

}  // namespace
}  // namespace inkharbour
