/*
 * Checks the JSON parser's limits and the writers' exact output. The compact and pretty writers
 * are compared with the library's own dump over a table of awkward values. The quoted form is JSON
 * text escaped once more, as it stands inside a string literal; it is compared with a dump of a
 * dump. `QuotedJsonWriter` builds that form piece by piece and must end up with the same text as
 * quoting the whole value at once.
 */
#include "base/json.h"

#include "tests/support/results.h"

namespace base {
namespace {

using namespace std::string_literals;
using test::error_of;
using test::must;

std::string nested(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(Json, TakesExactlyOneValue) {
  // Of two equal keys the last one wins.
  EXPECT_EQ(must(parse_json(" {\"a\":1,\"a\":2}\r\n")), (Json{{"a", 2}}));
  EXPECT_TRUE(parse_json(nested(128)));
  // The `s` suffix keeps the zero byte and the `x` after it; a plain literal would end at "{}",
  // which is valid. Arrays nested 128 deep are the limit: 129 fail, and so do 100,000.
  for (const auto& text :
       {""s, "{} x"s, "{}\0x"s, "\xEF\xBB\xBF{}"s, "[1,]"s, "\"\xff\""s, nested(129), nested(100000)}) {
    EXPECT_FALSE(parse_json(text)) << text.substr(0, 20);
  }
}

TEST(Json, ErrorsDoNotQuoteTheInput) {
  // The input breaks off inside the string, so parsing fails right behind the word that must not
  // show up in the message.
  EXPECT_THAT(error_of(parse_json("{\"key\": \"hunter2")), testing::Not(testing::HasSubstr("hunter2")));
}

TEST(Json, WritesTheStoredForm) {
  // `OrderedJson` keeps "z" before "a", whereas the plain `Json` below sorts its keys. The invalid
  // byte becomes U+FFFD, and 300.0 keeps its fraction.
  const OrderedJson value{{"z", "é/\"\n\x01\xff"}, {"a", {300.0, 1.5, -2}}, {"e", OrderedJson::array()}};
  EXPECT_EQ(
      pretty_json(value),
      "{\n  \"z\": \"é/\\\"\\n\\u0001\uFFFD\",\n  \"a\": [\n    300.0,\n    1.5,\n    -2\n  ],\n  \"e\": []\n}");
  EXPECT_EQ(compact_json(must(parse_json(R"({"b": 1.50, "a": {}})"))), R"({"a":{},"b":1.5})");
}

// The writers must keep the library's output to the byte: files written by earlier versions and by
// the other apps compare equal.
TEST(Json, WritesWhatTheLibraryWrites) {
  const auto library_dump = [](const auto& value, int indent) {
    // An indent of -1 means a single line. Text that is not ASCII stays as it is, and invalid
    // UTF-8 is replaced where the library would otherwise throw.
    return value.dump(indent, ' ', false, Json::error_handler_t::replace);
  };
  const Json values[] = {
      nullptr, true, false, 0, -7, 18446744073709551615u, -9223372036854775807 - 1, 0.1, 1e300, -0.0, 2.5e-8,
      "", "plain", "quote\" back\\slash /", "\b\f\n\r\t\x01\x1f\x7f", "café 🎉 \u2028",
      "bad \xff byte", "\xe2\x82 cut", "\xc0\x80 overlong", "\xed\xa0\x80 surrogate",
      Json::object(), Json::array(),
      {{"b", {1, "x", nullptr}}, {"a", Json::object()}, {"c", {{"d", Json::array()}}}, {"\n", "é"}},
      Json::array({Json::array({1}), Json::object(), "x\"y"}),
  };
  // Long texts are looked at eight bytes at a time: what needs escaping may be at any place.
  for (const std::string special : {"\"", "\\", "\n", "\x1f", "é", "\x7f", " "}) {
    for (size_t at = 0; at < 20; ++at) {
      // Puts the special text at each offset from 0 to 19 and once more at the end. At offset 7
      // the two bytes of "é" lie across the first eight-byte boundary.
      const Json text = std::string(at, 'a') + special + std::string(19 - at, 'b') + special;
      EXPECT_EQ(compact_json(text), library_dump(text, -1));
      EXPECT_EQ(quoted_json(text).inside(), quoted_text(library_dump(text, -1)));
    }
  }
  // The inside of a string literal, written in one pass, is what the library's writer makes of the text.
  const auto inside = [&](const std::string& text) {
    const auto literal = library_dump(Json(text), -1);
    return literal.substr(1, literal.size() - 2);
  };
  for (const auto& value : values) {
    EXPECT_EQ(compact_json(value), library_dump(value, -1)) << library_dump(value, -1);
    // A string is escaped twice here: x"y is first dumped as "x\"y", and then those quotes and the
    // backslash are escaped again.
    EXPECT_EQ(quoted_json(value).inside(), inside(library_dump(value, -1))) << library_dump(value, -1);
    if (value.is_string()) {
      EXPECT_EQ(quoted_text(value.get<std::string>()), inside(value.get<std::string>()));
    }
    EXPECT_EQ(pretty_json(value), library_dump(value, 2)) << library_dump(value, 2);
    // Wrapping each value in an object also tests it one level deeper, where the pretty form
    // indents it further.
    const OrderedJson ordered = {{"z", value}, {"a", 1}};
    EXPECT_EQ(pretty_json(ordered), library_dump(ordered, 2));
    EXPECT_EQ(compact_json(ordered), library_dump(ordered, -1));
  }
}

TEST(Json, PutsQuotedPiecesTogether) {
  // The piece has a quote in its text and is already escaped. The writer has to insert it as it
  // is: escaping it again would make the result differ from the value quoted in one go.
  const auto piece = quoted_json({{"a", "b\"c"}});
  QuotedJsonWriter writer;
  writer.begin_object().key("list").begin_array().value(piece).value(piece).value("x").end_array();
  writer.key("n").value(2).key("o").begin_object().end_object().key("p").begin_array().end_array().end_object();
  EXPECT_EQ(std::move(writer).take(),
            quoted_json({{"list", {{{"a", "b\"c"}}, {{"a", "b\"c"}}, "x"}}, {"n", 2}, {"o", Json::object()},
                         {"p", Json::array()}}));
}

TEST(QuotedJsonWriter, WritesPlainValuesAsValueDoes) {
  // Long enough that the text grows while it is written, a little at a time.
  const std::string long_text(5000, 'x');
  for (const std::string text : {"", "plain", "b\"c\\\n\x01", "caf\xc3\xa9", "bad \xff byte", long_text.c_str()}) {
    QuotedJsonWriter writer;
    writer.begin_array();
    // Alternates the three typed calls, 300 values in one array, so the commas between different
    // kinds are covered too.
    for (int i = 0; i < 100; ++i) writer.text(text).number(18446744073709551615u).boolean(i % 2 == 0);
    Json expected = Json::array();
    for (int i = 0; i < 100; ++i) expected.insert(expected.end(), {text, 18446744073709551615u, i % 2 == 0});
    EXPECT_EQ(std::move(writer.end_array()).take(), quoted_json(expected)) << text;
  }
}

}  // namespace
}  // namespace base
