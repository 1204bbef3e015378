/*
 * Checks reading, rendering and editing of the metadata block at the top of a post, YAML between
 * --- fences or TOML between +++ fences. parse_front_matter gives an empty map for a block it
 * can't read, while read_front_matter and set_front_matter_field fail with the reason. An edit
 * replaces the lines of one key and leaves the other entries as the user wrote them, and one whose
 * result would not read back as meant is refused. Setting the body works the other way round and
 * keeps the block.
 */
#include "src/site/frontmatter.h"

#include <gmock/gmock.h>

#include "base/json.h"
#include "tests/support/results.h"

namespace inkharbour {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Texts = std::vector<std::string>;

TEST(FrontMatter, CutsAtTheFences) {
  // A byte order mark before the opening fence and blanks after either fence are allowed, and
  // neither ends up in the block or the body. A closing fence must start its line and match the
  // opening one, so the indented +++ and the --- inside a +++ block are content.
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"---\n---\ntext", "", "text"},
      {"\xEF\xBB\xBF--- \r\na: 1\r\n---\t\r\n\r\nb", "a: 1\r\n", "\r\nb"},
      {"+++\n---\n +++\n+++", "---\n +++\n", ""},
  };
  for (auto [text, block, body] : cases) {
    const auto split = split_front_matter(text);
    ASSERT_TRUE(split) << text;
    EXPECT_EQ(split->front_matter, block);
    EXPECT_EQ(split->body, body);
  }
  // None of these has a block: the text is empty, the fence is unclosed, too long, followed by a
  // word, not on the first line, or closed by the other kind. The whole text then counts as the
  // body.
  for (auto text : {"", "---", "---\na: 1\n", "----\n---\n", "--- x\n---\n", "\n---\n---\n", "---\n+++\n"}) {
    EXPECT_FALSE(split_front_matter(text)) << text;
    EXPECT_EQ(front_matter_body(text), text);
  }
}

TEST(FrontMatter, GivesTypedValues) {
  const auto map = parse_front_matter(
      "---\nn: 2.5\nyes: yes\nflag: True\nquoted: 'True'\nword: 'false'\ncsv: 'a, b,,c '\nlist: [1, ' a', '']\nnothing:\n---\n");
  EXPECT_EQ(front_matter_text(map, "n"), "2.5");
  EXPECT_EQ(front_matter_text(map, "flag"), "true");
  for (auto key : {"list", "nothing", "missing"}) EXPECT_EQ(front_matter_text(map, key), std::nullopt) << key;
  EXPECT_EQ(front_matter_bool(map, "flag"), true);
  // The quoted word 'false' still counts as a boolean, but only in that exact spelling: the quoted
  // 'True' and a bare yes stay plain text and give no value.
  EXPECT_EQ(front_matter_bool(map, "word"), false);
  for (auto key : {"yes", "quoted", "missing"}) EXPECT_EQ(front_matter_bool(map, key), std::nullopt) << key;
  // A string is split at its commas, with blanks trimmed and empty parts dropped. The items of a
  // real list are taken as written, so " a" and "" stay, and the number 1 is skipped because it
  // isn't text.
  EXPECT_THAT(front_matter_list(map, "csv"), ElementsAre("a", "b", "c"));
  EXPECT_THAT(front_matter_list(map, "list"), ElementsAre(" a", ""));
  EXPECT_THAT(front_matter_list(map, "n"), IsEmpty());
}

TEST(FrontMatter, AnUnreadableBlockIsEmpty) {
  // A broken list, a list in place of keys, an empty block and a TOML key defined twice all give
  // the same empty map, so a caller that needs the reason has to use read_front_matter.
  for (auto text : {"---\na: [\n---\n", "---\n- a\n---\n", "---\n---\n", "+++\na = 1\na = 2\n+++\n"}) {
    EXPECT_TRUE(parse_front_matter(text).empty()) << text;
  }
}

TEST(FrontMatter, WrittenValuesReadBackInBothFormats) {
  // Characters that would end or change a value if written unescaped: quotes, a backslash, YAML's
  // colon and comment marks, line breaks including U+0085 and U+2028, and control characters.
  const std::string odd = "\"é\" \\ #: \n\t\x01\x7f\u0085\u2028 🎉";
  for (auto format : {Format::yaml, Format::toml}) {
    const auto map =
        parse_front_matter(render_front_matter(format, {{"title", odd}, {"tags", Texts{odd, ""}}}, ""));
    EXPECT_EQ(front_matter_text(map, "title"), odd);
    EXPECT_THAT(front_matter_list(map, "tags"), ElementsAre(odd, ""));
  }
  EXPECT_EQ(render_front_matter(Format::toml, {{"title", "é\n"}, {"draft", true}, {"tags", Texts{"a", "b"}}},
                                "Body"),
            "+++\ntitle = \"é\\n\"\ndraft = true\ntags = [\"a\", \"b\"]\n+++\n\nBody");
}

struct Edit {
  const char* what;
  std::string before;
  std::string after;
};

/// Sets `k` to true in each block.
void expect_edits(const std::string& fence, std::initializer_list<Edit> edits) {
  // The body ends in CRLF to show that an edit leaves it alone, even where the block's own lines
  // come out with LF.
  const auto post = [&](const std::string& block) { return fence + "\n" + block + fence + "\nBody\r\n"; };
  for (const auto& edit : edits) {
    // The error is compared first, so that a refused edit is reported with its reason.
    // Format::toml is passed for YAML blocks too: an existing block keeps its format, and the
    // argument counts only when a new block is made.
    EXPECT_EQ(test::error_of(set_front_matter_field(post(edit.before), "k", true, Format::toml)), "(no error)")
        << edit.what;
    EXPECT_EQ(set_front_matter_field(post(edit.before), "k", true, Format::toml), post(edit.after))
        << edit.what;
  }
}

TEST(FrontMatter, SettingAYamlKeyLeavesTheOtherLines) {
  // An entry covers its nested lines, comments inside its list and a closing bracket on a line of
  // its own, while comments and blank lines after it stay. Of a key given twice only the last is
  // set, since that one counts when read. In a block where all lines are indented, a new key needs
  // the same indentation, or the YAML would no longer parse.
  expect_edits("---", {
                          {"quoted key", "a:   1 # note\n'k': 0\n", "a:   1 # note\nk: true\n"},
                          {"look-alikes", "k : 0\na:\n  k: 0\nks: 0\n", "k : 0\na:\n  k: 0\nks: 0\nk: true\n"},
                          {"block list", "k:\n- a\n\n- b\n\nz: 1\n", "k: true\n\nz: 1\n"},
                          {"given twice: the last counts", "k: 0\na: 1\nk: 1\n", "k: 0\na: 1\nk: true\n"},
                          {"all indented", "  a: 1\n  k: 0\n  b:\n    - x\n", "  a: 1\n  k: true\n  b:\n    - x\n"},
                          {"all indented, a new key", "  # why\n  title: Secret plans\n  draft: true\n",
                           "  # why\n  title: Secret plans\n  draft: true\n  k: true\n"},
                          {"CRLF", "a: 1\r\nk: 0\r\n", "a: 1\nk: true\n"},
                          {"comment inside a list", "k:\n- a\n# old\n- b\nz: 1\n", "k: true\nz: 1\n"},
                          {"comments after the entry", "k: 0\n# z:\n  # more\nz: 1\n",
                           "k: true\n# z:\n  # more\nz: 1\n"},
                          {"bracket on its own line", "k: [\n  a,\n]\nz: 1\n", "k: true\nz: 1\n"},
                      });
}

TEST(FrontMatter, SettingATomlKeyLeavesTheOtherLines) {
  // In TOML, keys below a [table] header belong to that table. A new top-level k therefore goes
  // above [extra], and the k inside it is a different key. Lines within a ''' string are text,
  // even when they look like a header or a key.
  expect_edits("+++",
               {
                   {"indented, quoted key", "  \"k\"= 0\nz = 1\n", "k = true\nz = 1\n"},
                   {"only inside a table", "a = 1\n[extra]\nk = 0\n", "a = 1\nk = true\n[extra]\nk = 0\n"},
                   {"long array", "k = [\n  'a',\n]\nz = 1\n", "k = true\nz = 1\n"},
                   {"long array at the end", "k = [\n  'a',\n]\n", "k = true\n"},
                   {"look-alikes in a long string", "s = '''\n[a](b)\nk = 1\n'''\nk = 0\n",
                    "s = '''\n[a](b)\nk = 1\n'''\nk = true\n"},
               });
}

TEST(FrontMatter, RemovesKeysAndCreatesBlocks) {
  EXPECT_EQ(set_front_matter_field("\xEF\xBB\xBF---\nk:\n - a\n---", "k", std::nullopt, Format::yaml),
            "---\n---\n");
  // Removing takes out both entries, unlike setting, which changes the last: if the first stayed,
  // k would still be there with the value 0.
  EXPECT_EQ(set_front_matter_field("---\nk: 0\na: 1\nk: 1\n---\n", "k", std::nullopt, Format::yaml),
            "---\na: 1\n---\n");
  EXPECT_EQ(set_front_matter_field("Text", "k", std::nullopt, Format::yaml), "Text");
  // Four dashes are no fence, so this text has no block. A new one is put before it in the format
  // asked for, and the old first line becomes part of the body.
  EXPECT_EQ(set_front_matter_field("----\nText", "k", "v", Format::toml), "+++\nk = \"v\"\n+++\n\n----\nText");
}

TEST(FrontMatter, AnUnreadableBlockSaysWhyAndIsNeverEdited) {
  const std::pair<std::string, std::string> cases[] = {
      {"---\ntitle: Tides: the sequel\n---\nBody",
       "its front matter can't be read: mapping values are not allowed in this context at line 2 column 13"},
      {"---\ntitle: Secret plans\nstatus: draft\n\nBody",
       "its front matter can't be read: it has no closing --- line"},
      {"\xEF\xBB\xBF+++ \r\ntitle = 'T'\r\n", "its front matter can't be read: it has no closing +++ line"},
      {"+++\nk = [oops\ny = 1\n+++\n",
       "its front matter can't be read: Error while parsing value: could not determine value type at line 2 column 6"},
      {"+++\na = 1\na = 2\n+++\n",
       "its front matter can't be read: Error while parsing key-value pair: cannot redefine existing integer 'a' at line 3 column 5"},
      {"---\nJust a sentence.\n---\n", "its front matter can't be read: it holds no keys and values"},
      // Kinds that other generators read, and Inkharbour does not.
      {"---js\n{ title: 'Moon' }\n---\nBody",
       "its front matter can't be read: it is JavaScript (---js), a kind of "
       "front matter Inkharbour can't read"},
      {"---javascript\nconst title = 1;\n---\n",
       "its front matter can't be read: it is JavaScript (---javascript), a "
       "kind of front matter Inkharbour can't read"},
      {"---json\n{\"title\": \"Moon\"}\n---\n",
       "its front matter can't be read: it is JSON (---json), a kind of "
       "front matter Inkharbour can't read"},
      {"{\n  \"title\": \"Moon\"\n}\nBody",
       "its front matter can't be read: it is JSON, a kind of front matter "
       "Inkharbour can't read"},
  };
  for (const auto& [text, error] : cases) {
    EXPECT_EQ(test::error_of(read_front_matter(text)), error) << text;
    EXPECT_TRUE(parse_front_matter(text).empty()) << text;
    // Tries both setting and removing, since an unreadable block must be refused for either.
    for (const auto& value : {std::optional<FieldValue>("x"), std::optional<FieldValue>()}) {
      EXPECT_EQ(test::error_of(set_front_matter_field(text, "title", value, Format::yaml)), error) << text;
    }
  }
}

TEST(FrontMatter, AnEditThatWouldNotReadAsMeantFails) {
  // Each would break the block, or change other keys, if written as one line at the top level.
  for (std::string block : {"{title: a}\n", "title: &t x\nk: *t\n", "title.sub = 1\n"}) {
    // The flow map has no line of its own for the key. Replacing the second title would drop the
    // anchor that *t needs, and title.sub makes title a table, which can't also be a string.
    const std::string text = (block.contains('=') ? "+++\n" + block + "+++\n" : "---\n" + block + "---\n");
    EXPECT_THAT(test::error_of(set_front_matter_field(text, "title", "T", Format::yaml)),
                testing::StartsWith("Inkharbour can't change title in its front matter safely"))
        << block;
  }
}

TEST(FrontMatter, ReplacingTheBodyKeepsTheBlockAndTheBreaksAfterIt) {
  const std::string block = "\xEF\xBB\xBF---\r\na: 1\r\n---\r\n";
  // Line breaks at the start of the new text are dropped and its spaces kept, while the breaks
  // that were already there stay. A closing fence followed by nothing but its line break gets a
  // blank line before the text; one without a break gets just that break. A post without a block
  // is replaced by the new text as it is.
  const std::pair<std::string, std::string> cases[] = {
      {block + "\n\nOld", block + "\n\n  New"},
      {"---\na: 1\n---\nOld", "---\na: 1\n---\n  New"},
      {"---\na: 1\n---\n", "---\na: 1\n---\n\n  New"},
      {"---\n---", "---\n---\n  New"},
      {"Old", "\r\n\n  New"},
  };
  for (const auto& [before, after] : cases) {
    EXPECT_EQ(set_post_body_text(before, "\r\n\n  New"), after) << before;
    // Putting a post's own body back must give the same bytes, so that saving without a change
    // alters nothing.
    EXPECT_EQ(set_post_body_text(before, front_matter_body(before)), before) << before;
  }
}

}  // namespace
}  // namespace inkharbour
