/*
 * Runs TOML texts through the general parser and the quick reader and compares the resulting JSON
 * values. The quick reader may decline a text, valid or not, but what it does return must equal
 * what toml++ gives, and parse_toml must give the same value or error whichever way it went.
 */
#include "base/toml.h"

#include "base/json.h"
#include "base/text.h"
#include "tests/support/results.h"

namespace base {
namespace {

TEST(Toml, DatesKeepTheirTextForm) {
  for (std::string text : {"1979-05-27", "07:32:00", "1979-05-27T07:32:00", "1979-05-27T07:32:00Z",
                           "1979-05-27T07:32:00.5-05:30"}) {
    // The date comes back as a string equal to its source, with fraction and offset as written.
    EXPECT_EQ(test::must(parse_toml("d = " + text)).at("d"), text);
  }
}

TEST(Toml, ConvertsNestedValues) {
  // JSON has no nan, so it is written as null, and the header [x.y] with no keys still makes both
  // nested objects.
  EXPECT_EQ(compact_json(test::must(parse_toml("a = [1, 2.5, nan, true]\nt = {s = 'é'}\n[x.y]"))),
            R"({"a":[1,2.5,null,true],"t":{"s":"é"},"x":{"y":{}}})");
}

TEST(Toml, AccentedLettersAreNotWhiteSpace) {
  // The backslash at the line's end swallows the line break and the indent after it. It must stop
  // at the first byte of é, which is not ASCII.
  EXPECT_EQ(test::must(parse_toml("s = \"\"\"un \\\n  été\"\"\"")).at("s"), "un été");
}

TEST(Toml, MalformedTextsAreErrorsNotCrashes) {
  // Makes a dotted key of 200000 parts, each a level of nesting; together with the 100000 brackets
  // below it must give an error without exhausting the stack.
  const std::string long_key = join(std::vector<std::string>(200000, "a"), ".");
  for (const std::string& text :
       std::vector<std::string>{"[=", "[[", "a = 1\na = 2", "a = 1979-05-27T", "a = 0x", "é = ж",
                                "a = " + std::string(100000, '['), long_key + " = 1"}) {
    EXPECT_FALSE(parse_toml(text)) << text.substr(0, 20);
  }
}

TEST(Toml, ReadsTheCommonLinesWithoutTomlPlusPlusAsItDoes) {
  // Whether the quick reader takes the text; either way the value, or the error, is toml++'s.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"", true},
      {"# only a comment\n\n   \n", true},
      {"title = \"Notes from the harbour, part 7\"\ndescription = \"What the tide brought in.\"\n"
       "date = \"2026-05-01T09:30:00+02:00\"\nauthor = \"Ada\"\ntags = [\"harbour\", \"tag-7\"]\ndraft = true\n", true},
      {"a = 'lit \\ eral'\nb = \"esc \\\" \\\\ \\n \\t \\u00e9 \\U0001F600 \\b \\f \\r\"\nc = ''\nd = \"\"\n", true},
      {"n = 12\nm = -3\np = +4\nz = 0\nbig = 9223372036854775807\nsmall = -9223372036854775808\n", true},
      {"z = 1\nm = 2\na = 3\nkey-with_dash = 4\n123 = 5\n  indented = 6 # comment\n", true},
      {"list = [ 1 , 'a', true, \"b, c\" ]\nempty = []\ntitle = \"Café ☕ 𝄞\"\r\nwin = 1\r\n", true},
      // Left to toml++: shapes the quick reader does not take, valid or not.
      {"d = 1979-05-27T07:32:00Z\n", false},
      {"f = 2.5\n", false},
      {"i = 1_000\n", false},
      {"h = 0x1f\n", false},
      {"s = \"\"\"multi\nline\"\"\"\n", false},
      {"a = [1,\n 2]\n", false},
      {"a = [1, 2,]\n", false},
      {"a = [[1]]\n", false},
      {"t = {a = 1}\n", false},
      {"[table]\na = 1\n", false},
      {"a.b = 1\n", false},
      {"\"quoted key\" = 1\n", false},
      {"a = \"x\"#c\n", false},
      {"a = \"\\e\"\n", false},
      {"a =\t1\n", false},
      {"a = \"" + std::string(5000, '.') + "\"\n", false},
      // Errors stay toml++'s.
      {"a = 1\na = 2\n", false},
      {"a = 01\n", false},
      {"a = 9223372036854775808\n", false},
      {"a = \"open\n", false},
      {"a = \"\\ud800\"\n", false},
      {"a = \"\\x41\"\n", false},
      {"a = [1, 2\n", false},
      {"a = 1 b\n", false},
      {"a\n", false},
      {"é = ж\n", false},
      {"a = \xFF\n", false},
      {"a = 1\rb = 2\n", false},
      {std::string("a = \"\0\"\n", 8), false},
  };
  for (const auto& [text, quick] : cases) {
    SCOPED_TRACE(text.substr(0, 80));
    const auto by_toml_plus_plus = parse_any_toml(text);
    const auto read = read_simple_toml(text);
    // An empty result means only that the quick reader declined: "f = 2.5" is valid and still
    // expected to be left.
    EXPECT_EQ(read.has_value(), quick);
    if (read) {
      // Asserted because the next lines dereference the result.
      ASSERT_TRUE(by_toml_plus_plus) << by_toml_plus_plus.error().full();
      EXPECT_EQ(compact_json(*read), compact_json(*by_toml_plus_plus));
      EXPECT_EQ(*read, *by_toml_plus_plus);
    }
    // Checked for declined texts too, where the errors are compared.
    EXPECT_EQ(parse_toml(text), by_toml_plus_plus);
  }
}

}  // namespace
}  // namespace base
