/*
 * Table-driven checks of three text helpers: one puts a link into a post, one cuts a text into
 * plain and link pieces, one derives a topic. Each row pairs an input with its exact output, so a
 * single changed space or line break fails it. The splitter is compared through `marked`, which
 * joins its pieces back into one string.
 */
#include "src/api/post_text.h"

#include <gtest/gtest.h>

namespace inkharbour {
namespace {

using Case = std::pair<std::string, std::string>;

TEST(PostText, PlacesTheLinkAsABareAddress) {
  const Case cases[] = {
      {"See L now", "See L now"},
      {"See <L> and <L>", "See L and L"},
      {"[1] See [our post](L), [again](<L>) or [this](M)", "[1] See L, L or [this](M)"},
      {"odd](L)", "odd](L)"},
      {"Body", "Body\n\nL"},
      {"Body \n\n#a #b\r\n\n#c\n", "Body\n\nL\n\n#a #b\r\n\n#c"},
      {"#a\nBody #b", "#a\nBody #b\n\nL"},
      {"#a\n#b", "\n\nL\n\n#a\n#b"},
      {"", "\n\nL"},
  };
  for (const auto& [text, placed] : cases) EXPECT_EQ(place_link_in_post(text, "L"), placed);
  // With an empty link the text must come back untouched, even where it holds `<>` and `[]()`, the
  // very forms an empty link would match.
  EXPECT_EQ(place_link_in_post("a <> []()", ""), "a <> []()");
}

/// The pieces in a row, the links between braces.
std::string marked(std::string_view text) {
  std::string result;
  for (const auto [piece, is_link] : split_text_links(text)) {
    EXPECT_FALSE(piece.empty());
    result += is_link ? "{" + std::string(piece) + "}" : std::string(piece);
  }
  return result;
}

TEST(PostText, FindsWebAddresses) {
  const Case cases[] = {
      {"see https://a.example/b.", "see {https://a.example/b}."},
      {"http://a\u00a0http://b", "{http://a}\u00a0{http://b}"},
      {"<http://a> \"http://b\"", "<{http://a}> \"{http://b}\""},
      {"http://w/A_(b) (http://c/d!).", "{http://w/A_(b)} ({http://c/d}!)."},
      {"[http://a/[1]] (http://w/(b))", "[{http://a/[1]}] ({http://w/(b)})"},
      {"http://a/?to=http://b", "{http://a/?to=http://b}"},
      {"**http://a**, _http://b_", "**{http://a}**, _{http://b}_"},
      {"HTTP://A and Https://b", "{HTTP://A} and {Https://b}"},
  };
  for (const auto& [text, pieces] : cases) EXPECT_EQ(marked(text), pieces);

  for (const auto* plain :
       {"", "http://", "https://... httpd", "@http://a /http://a éhttp://a 1http://a xHTTP://a"}) {
    EXPECT_EQ(marked(plain), plain);
    // Text without a link stays in one piece; the empty text may give none, since `marked` refuses
    // empty pieces.
    EXPECT_LE(split_text_links(plain).size(), 1);
  }
}

TEST(PostText, TheTopicIsTheFirstLineThatSaysSomething) {
  // The limit is 60 characters, not bytes: "é" and 59 letters fit whole. Of the two 61-character
  // texts with a space, the one with 21 letters before it is cut there, the one with 20 is cut at
  // 60 instead.
  const auto a = [](size_t count) { return std::string(count, 'a'); };
  const Case cases[] = {
      {"\n #\r\n ## Two words \r\nmore", "Two words"},
      {" \n###\n", ""},
      {"é" + a(59), "é" + a(59)},
      {a(21) + " " + a(39), a(21) + "…"},
      {a(20) + " " + a(40), a(20) + " " + a(39) + "…"},
      {"é" + a(60), "é" + a(59) + "…"},
  };
  for (const auto& [text, topic] : cases) EXPECT_EQ(topic_from_post_text(text), topic);
}

}  // namespace
}  // namespace inkharbour
