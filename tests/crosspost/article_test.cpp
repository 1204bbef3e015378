/*
 * Checks how a post becomes the article that is sent to other platforms, and how its tags are
 * fitted to dev.to and Hashnode. absolutize_links splits off the front matter, drops a heading
 * that repeats the title and completes links, so one call yields every field compared here. Its
 * second argument is the site's address and its third the post's own address.
 */
#include "src/crosspost/article.h"

#include <gmock/gmock.h>

#include "base/json.h"

namespace inkharbour {
namespace {

using testing::ElementsAre;

TEST(CrosspostArticle, TakesItsFieldsFromTheFrontMatter) {
  EXPECT_EQ(
      absolutize_links("---\ntitle: Tides\nsummary: Twice a day\ntags: sea, moon\n---\n\nText\n", "", "/p/"),
      (CrosspostArticle{"Tides", "Twice a day", {"sea", "moon"}, "Text\n", "/p/"}));
  // Without front matter there is no title for the heading to repeat, so the heading stays in the
  // body.
  EXPECT_EQ(absolutize_links("# Heading\nText", "", ""), CrosspostArticle{.body = "# Heading\nText"});
}

TEST(CrosspostArticle, DropsOnlyAHeadingThatIsTheTitle) {
  // The heading goes only if it comes first and its whole text is the title. The blank lines after
  // it go too, CRLF or not, but the indent of the next line stays.
  const std::pair<std::string, const char*> cases[] = {{"# Tides\r\n\r\n  Text", "  Text"},
                                                       {"# Tides", ""},
                                                       {"# Tides and more\nText", "# Tides and more\nText"},
                                                       {"Text\n# Tides\n", "Text\n# Tides\n"}};
  for (const auto& [body, kept] : cases) {
    EXPECT_EQ(absolutize_links("---\ntitle: Tides\n---\n" + body, "", "").body, kept);
  }
}

TEST(CrosspostArticle, MakesLinksIntoTheSiteAbsolute) {
  const std::pair<const char*, const char*> cases[] = {
      {"![a](/images/a.png)", "![a](https://s.example/images/a.png)"},
      {R"(<img src="/a.png"><a href="/">)",
       R"(<img src="https://s.example/a.png"><a href="https://s.example/">)"},
      {R"(![a](a.png "Title") [again](a.png))",
       R"(![a](https://s.example/p/a.png "Title") [again](https://s.example/p/a.png))"},
      {"[a](h) [b](https://other.example) [c](h)",
       "[a](https://s.example/p/h) [b](https://other.example) [c](https://s.example/p/h)"},
      // Destinations as CommonMark reads them; the text around them stays as written.
      {"![low tide](<low tide.png>) [a\\](b](x\\(1\\).md 'T')",
       "![low tide](<https://s.example/p/low tide.png>) [a\\](b](https://s.example/p/x\\(1\\).md 'T')"},
      {"A [link that\nwraps](/wrapped)\n> and [one](in-quote.md)",
       "A [link that\nwraps](https://s.example/wrapped)\n> and [one](https://s.example/p/in-quote.md)"},
      {"[a][r] and [r]\n\n[r]: /about \"About\"\n",
       "[a][r] and [r]\n\n[r]: https://s.example/about \"About\"\n"},
      {"Text <a href=\"/b\">b</a>", "Text <a href=\"https://s.example/b\">b</a>"},
  };
  // A path with a leading slash is joined to the site's address, whose trailing slashes are
  // dropped first; other relative paths are joined to the post's address.
  for (const auto& [body, expected] : cases) {
    EXPECT_EQ(absolutize_links(body, "https://s.example//", "https://s.example/p/").body, expected);
  }
}

// Links with a scheme or host, fragments, empty destinations and everything inside code must come
// back byte for byte.
TEST(CrosspostArticle, LeavesOtherLinksAlone) {
  for (const auto* body :
       {"[a](mailto:a@b.example) [b](#top) [c]()", "![a](//cdn.example/a.png)",
        R"(<script src="//cdn.example/a.js">)", "```\nhandlers[0](event)\n```",
        "`[a](/code)` and `<img src=\"/code.png\">`\n\n    [b](/indented) <a href=\"/x\">\n",
        "```html\n<a href=\"/fenced\">[c](/fenced)</a>\n```", "[not a link](/x"}) {
    EXPECT_EQ(absolutize_links(body, "https://s.example", "https://s.example/p").body, body);
  }
  // With neither address known there is nothing to join to, so links stay relative.
  EXPECT_EQ(absolutize_links("[a](/a) [b](b)", "", "").body, "[a](/a) [b](b)");
}

TEST(CrosspostArticle, TagsFitEachPlatform) {
  EXPECT_THAT(devto_tags({"Web", "web", "潮汐", "CSS", "web"}), ElementsAre("web", "css", "web"));
  // "A+" and "A#" both shrink to "a" and count once, so "d" is the fourth tag and "e" falls out.
  EXPECT_THAT(devto_tags({"A+", "A#", "Ünï-2", "c", "d", "e"}), ElementsAre("a", "n2", "c", "d"));
  EXPECT_EQ(base::compact_json(hashnode_tags({"Web Dev!", "?"})),
            R"([{"name":"Web Dev!","slug":"web-dev"},{"name":"?","slug":""}])");
  EXPECT_EQ(base::compact_json(hashnode_tags({})), "[]");
}

}  // namespace
}  // namespace inkharbour
