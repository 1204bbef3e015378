/*
 * Checks YAML reading by turning documents into JSON and comparing the result. The first tests fix
 * how plain scalars resolve and which texts are refused as too large or too deep. The last one
 * runs each text through libyaml and through the quick reader: the quick reader may decline a
 * text, but must not differ from libyaml where it answers, and read_yaml must match libyaml either
 * way.
 */
#include "base/yaml.h"

#include <fmt/format.h>

#include "base/json.h"
#include "tests/support/results.h"

namespace base {
namespace {

using test::error_of;
using test::must;

std::string as_json(std::string_view yaml) {
  return compact_json(must(yaml_to_json(must(parse_yaml(yaml)))));
}

TEST(Yaml, ResolvesPlainScalarsByTheCoreSchema) {
  // Infinities and nan have no JSON form and come out as null, while 1e3 stays a floating-point
  // number and is written 1000.0. The prefixes give 0x1f = 31 and 0o17 = 15.
  EXPECT_EQ(as_json("[True, FALSE, ~, Null, +12, -3, 0x1f, 0o17, 2.5, 1e3, .inf, -.inf, .nan]"),
            "[true,false,null,null,12,-3,31,15,2.5,1000.0,null,null,null]");
  // None of these plain words is a boolean, date or number here: yes stays text, and so does nan
  // without its leading dot. Quotes or the !!str tag keep a value text that would otherwise
  // resolve.
  EXPECT_EQ(as_json("[yes, 2024-05-01, 1_000, 1.2.3, nan, inf, ., '1', \"true\", !!str 5]"),
            R"(["yes","2024-05-01","1_000","1.2.3","nan","inf",".","1","true","5"])");
  // An alias gives a full copy of the anchored value, the number 3 becomes a text key, and a key
  // without a value gets null. The keys come out sorted, not in the order of the source.
  EXPECT_EQ(as_json("a: &x [1]\nb: *x\n3: z\nc:"), R"({"3":"z","a":[1],"b":[1],"c":null})");
}

TEST(Yaml, RefusesTextsThatWouldExhaustIt) {
  std::string laughs = "a0: &a0 [x, x]\n";
  // Each level holds the one before it twice, so the last of these 60 short lines would expand to
  // 2^60 scalars. The limit must therefore count what aliases expand to, not the length of the
  // text.
  for (int i = 1; i < 60; ++i) laughs += fmt::format("a{0}: &a{0} [*a{1}, *a{1}]\n", i, i - 1);
  EXPECT_EQ(error_of(parse_yaml(laughs)), "aliases expand too far");

  std::string chain = "a0: &a0 x\n";
  // Here each level holds the one before it once, so the size grows slowly but a199 is 199 lists
  // deep. That depth exists only through aliases, and it must be refused like the written brackets
  // below.
  for (int i = 1; i < 200; ++i) chain += fmt::format("a{0}: &a{0} [*a{1}]\n", i, i - 1);
  EXPECT_EQ(error_of(parse_yaml(chain)), "nested too deeply");
  EXPECT_EQ(error_of(parse_yaml(std::string(100000, '['))), "nested too deeply");
  // The anchor is not yet known inside its own node, so a cycle can't be built.
  EXPECT_EQ(error_of(parse_yaml("a: &self [*self]")), "unknown anchor");
}

TEST(Yaml, ReadsTheCommonShapesWithoutLibyamlAsLibyamlDoes) {
  // Whether the quick reader takes the text; either way the value, or the error, is libyaml's.
  const std::vector<std::pair<std::string_view, bool>> cases = {
      {"", true},
      {"# only a comment\n\n   \n", true},
      {"title: \"Notes from the harbour, part 7\"\ndescription: \"What the tide brought in.\"\n"
       "date: \"2026-05-01T09:30:00+02:00\"\nauthor: \"Ada\"\ntags: [\"harbour\", \"tag-7\"]\ndraft: true\n", true},
      {"title: Plain words, with a comma: and a colon\ndate: 2024-05-01\nweight: -3\n", false},
      {"title: Plain words, with a comma [and brackets]\ndate: 2024-05-01 10:00\nweight: -3\nratio: 2.5e3\n", true},
      {"a: True\nb: FALSE\nc: ~\nd: Null\ne: +12\nf: 0x1f\ng: 0o17\nh: .inf\ni: -.Inf\nj: .nan\nk: 1_000\n"
       "l: yes\nm: 1.2.3\nn: 18446744073709551615\no: 18446744073709551616\np: -9223372036854775808\n", true},
      {"a: 'it''s'\nb: \"tab\\there \\\"q\\\" \\\\ \\/ \\u00e9 \\x41 \\U0001F600 \\0 \\e \\N \\_ \\L \\P \\ \"\n"
       "c: ''\nd: \"\"\ne: '  spaced  '\n", true},
      {"'quoted key': 1\n\"dq \\u0041\": 2\n\"\": 3\nnull: 4\ntrue: 5\n12: 6\n", true},
      {"a: 1\na: 2\nb: [1]\nb: x\n", true},
      {"z: 1\nm: 2\na: 3\nog:image: /x.png\nurl: https://example.com/a#b?c=d\nkey  : spaced\n", true},
      {"a: x # a comment\nb: x#not a comment\nc: # empty\n# between\n  # indented comment\nd:\ne:   \n", true},
      {"tags:\n  - one\n  - 'two'\n  - \"three\"\n  -\n  - [a]\n  - # nothing\ncats:\n- a\n- b\nnext: 1\n", true},
      {"tags: []\nlist: [ a , b c,'d', \"e, f\" ]   # c\nnums: [1, -2, 0x10, .nan, true, ~, null]\n", true},
      {"author:\n  name: Ada\n  links:\n    site: https://ada.example\n    list: [a]\n  age: 36\ntop: x\n", true},
      {"menu:\n  - name: Home\n    url: /\n    weight: 1\n  - name: About\n    url: /about/\n-x: 1\n", false},
      {"menu:\n  - name: Home\n    url: /\n    weight: 1\n  -   name: About\n      params:\n        a: 1\n", true},
      {"  indented: 1\n  whole: 2\n", true},
      {"- a\n- b: 1\n  c: 2\n-\n  - x\n", true},
      {"title: Café ☕ 𝄞 naïve\n\"ключ\": значение\n", true},
      {"title: windows\r\ntags:\r\n  - a\r\n", true},
      {"title: \"x\"  # trailing\nsub: 'y' # c\n", true},
      // Left to libyaml: shapes the quick reader does not take, valid or not.
      {"title: |\n  a block\n", false},
      {"title: >-\n  folded\n", false},
      {"title: a plain\n  scalar over lines\n", false},
      {"title: \"a quoted\n  scalar over lines\"\n", false},
      {"tags: [a,\n  b]\n", false},
      {"a: &x 1\nb: *x\n", false},
      {"a: !!str 5\n", false},
      {"a: {b: 1}\n", false},
      {"? complex\n: key\n", false},
      {"a:\tb\n", false},
      {"a: b\n---\nc: d\n", false},
      {"%YAML 1.2\n---\na: 1\n", false},
      {"a: \"\\'\"\n", false},
      {"a: [a, b,]\n", false},
      {"a: [a: b]\n", false},
      {"\xEF\xBB\xBF" "a: 1\n", false},
      {"a: \xC2\x85 x\n", false},
      {"a: x\rb: y\n", false},
      {"just a scalar\n", false},
      // Errors stay libyaml's, with their lines.
      {"a: b: c\n", false},
      {"a: 1\n  b: 2\n", false},
      {"a:\n  b: 1\n c: 2\n", false},
      {"a: 'open\n", false},
      {"a: \"\\ud800\"\n", false},
      {"a: [1, 2\n", false},
      {"a: x\n- b\n", false},
      {"- a\nb: c\n", false},
      {"a: - b\n", false},
      {"a: \xFF\n", false},
      {"a: \x01\n", false},
      {"a: @x\n", false},
      {"a: 'x' y\n", false},
      {"a: [x]y\n", false},
      {"a: x\n  # c\n b: y\n", false},
      {std::string_view("a: \0\n", 5), false},
  };
  for (const auto& [text, quick] : cases) {
    SCOPED_TRACE(text);
    auto document = parse_yaml(text);
    // A failure to parse and a failure to convert both end up in this one result, so that errors
    // can be compared below as values are. The document is moved from only when there is one.
    const Result<Json> by_libyaml = document ? yaml_to_json(*std::move(document)) : fail(document.error());
    const auto read = read_simple_yaml(text);
    EXPECT_EQ(read.has_value(), quick);
    if (read) {
      ASSERT_TRUE(by_libyaml) << by_libyaml.error().full();
      EXPECT_EQ(compact_json(*read), compact_json(*by_libyaml));
      EXPECT_EQ(*read, *by_libyaml);
    }
    // Runs for the declined texts as well, where read_yaml must return libyaml's value or its
    // error.
    EXPECT_EQ(read_yaml(text), by_libyaml);
  }
}

}  // namespace
}  // namespace base
