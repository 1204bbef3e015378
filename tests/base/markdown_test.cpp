/*
 * Compares the Markdown renderer, the preview and the outline with exact expected text. The
 * preview differs from the renderer in that it shows shortcodes as labelled placeholders. The
 * outline lists links and raw HTML with their positions in the source; the tests cut the source at
 * those positions and compare the pieces.
 */
#include "base/markdown.h"

#include <gmock/gmock.h>

namespace base {
namespace {

TEST(Markdown, HasTablesAndStrikethrough) {
  EXPECT_EQ(render_markdown("~~old~~ *new*"), "<p><del>old</del> <em>new</em></p>\n");
  EXPECT_THAT(render_markdown("| a | b |\n|---|---|\n| 1 | 2 |\n"),
              testing::AllOf(testing::StartsWith("<table>"), testing::HasSubstr("<td>2</td>")));
}

TEST(Markdown, IsOtherwisePlainCommonMark) {
  // The rows show what stays plain text: task boxes, straight quotes and dashes, bare addresses,
  // footnote marks and heading ids. Raw HTML passes through, and an invalid byte becomes U+FFFD.
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"- [x] done", "<ul>\n<li>[x] done</li>\n</ul>\n"},
      {"\"so\" -- www.example.com[^1]", "<p>&quot;so&quot; -- www.example.com[^1]</p>\n"},
      {"# Title {#id}", "<h1>Title {#id}</h1>\n"},
      {"<iframe src=\"x\"></iframe>", "<iframe src=\"x\"></iframe>\n"},
      {"a\xFFz", "<p>a\uFFFDz</p>\n"},
  };
  for (const auto& [markdown, html] : cases) EXPECT_EQ(render_markdown(markdown), html);
}

TEST(MarkdownPreview, ShowsShortcodesAsPlaceholdersThatNameThem) {
  // Each placeholder shows the shortcode's name and carries its escaped source as the title. In
  // the row over several lines the title loses the indentation, because Markdown strips leading
  // spaces from a paragraph's lines. An opening that is never closed stays text and must not
  // swallow the complete shortcode after it. Of three braces the first is text.
  const std::pair<const char*, const char*> cases[] = {
      {"{{< bilibili \"BV1d4411N7zD\" >}}",
       "<p><span class=\"shortcode\" title=\"{{&lt; bilibili &quot;BV1d4411N7zD&quot; &gt;}}\">bilibili</span></p>\n"},
      {"a {{% note %}}b{{% /note %}} c",
       "<p>a <span class=\"shortcode\" title=\"{{% note %}}\">note</span>b"
       "<span class=\"shortcode\" title=\"{{% /note %}}\">/note</span> c</p>\n"},
      {"*{{<figure src=\"/a.png\">}}*",
       "<p><em><span class=\"shortcode\" title=\"{{&lt;figure src=&quot;/a.png&quot;&gt;}}\">figure</span></em></p>\n"},
      // Over several lines, and with its closer in a quoted parameter.
      {"{{< figure\n  src=\"/a.png\"\n  caption=\"Two lines\" >}}\nand on",
       "<p><span class=\"shortcode\" title=\"{{&lt; figure\nsrc=&quot;/a.png&quot;\ncaption=&quot;Two lines&quot; &gt;}}\">"
       "figure</span>\nand on</p>\n"},
      {"{{< tweet text=\"a >}} b\" >}} after",
       "<p><span class=\"shortcode\" title=\"{{&lt; tweet text=&quot;a &gt;}} b&quot; &gt;}}\">tweet</span> "
       "after</p>\n"},
      // Code shows what is written; so does Hugo's own way of writing a shortcode that is not run.
      {"`{{< x >}}`", "<p><code>{{&lt; x &gt;}}</code></p>\n"},
      {"```\n{{< x >}}\n```", "<pre><code>{{&lt; x &gt;}}\n</code></pre>\n"},
      {"    {{% x %}}", "<pre><code>{{% x %}}\n</code></pre>\n"},
      {"{{</* x */>}}", "<p>{{&lt; x &gt;}}</p>\n"},
      // Not shortcodes: unclosed, empty, or template braces of another kind.
      {"{{< x", "<p>{{&lt; x</p>\n"},
      {"{{< x\nstill open\n*{{% y %}}*",
       "<p>{{&lt; x\nstill open\n<em><span class=\"shortcode\" title=\"{{% y %}}\">y</span></em></p>\n"},
      {"{{<  >}} {{ .Title }} {{{< y >}}",
       "<p>{{&lt;  &gt;}} {{ .Title }} {<span class=\"shortcode\" title=\"{{&lt; y &gt;}}\">y</span></p>\n"},
  };
  for (const auto& [markdown, html] : cases) EXPECT_EQ(render_markdown_preview(markdown), html) << markdown;
  // Only the preview replaces shortcodes; the plain renderer leaves them as escaped text.
  EXPECT_EQ(render_markdown("{{< x >}}"), "<p>{{&lt; x &gt;}}</p>\n") << "copies for other sites keep them";
}

/// Each link's destination as written, or "?" where it was not found.
std::vector<std::string> written(std::string_view text) {
  std::vector<std::string> found;
  for (const auto& link : outline_markdown(text).links) {
    // The positions are offsets into this same `text`. An empty destination gives "", which
    // differs from "?" for one without a position.
    found.push_back(
        link.written ? std::string(text.substr(link.written->begin, link.written->end - link.written->begin))
                     : "?");
  }
  return found;
}

TEST(MarkdownOutline, ReadsLinksAsTheRendererDoes) {
  // The two `/code` links stand in a code span and an indented block, so neither may be listed.
  const auto links =
      outline_markdown(
          "![low tide](<low tide.png>) [a *b*](/x \"T\") ![](a&amp;b\\(c\\).png)\n\n"
          "`[no](/code)`\n\n    [no](/code)\n\n[![in](/in.png)](/out) <https://auto.example> [ref][r]\n\n"
          "[r]: /defined 'D'\n",
          /*locate=*/false)
          .links;
  // Values are as rendered: emphasis is gone from "a b", and the entity and backslashes of the
  // third destination are resolved. A link comes before the image inside it. None of these has a
  // `written` span, in line with `locate` being off.
  const std::vector<MarkdownLink> expected{
      {.image = true, .text = "low tide", .destination = "low tide.png"},
      {.text = "a b", .destination = "/x", .title = "T"},
      {.image = true, .destination = "a&b(c).png"},
      {.text = "in", .destination = "/out"},
      {.image = true, .text = "in", .destination = "/in.png"},
      {.text = "https://auto.example", .destination = "https://auto.example"},
      {.text = "ref", .destination = "/defined", .title = "D"},
  };
  EXPECT_EQ(links, expected);
}

TEST(MarkdownOutline, FindsWhereEachDestinationIsWritten) {
  // Unlike the destinations above, these are the raw source: `a&amp;b.png` keeps its entity, and
  // angle brackets are left out. A reference link is found at its definition, here also after CRLF
  // line ends. No position is given for the definition spread over two quoted lines, nor for an
  // autolink.
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"[a](/x) and [b](</y z> \"t\")", {"/x", "/y z"}},
      {"[wrapped\nlink](/w) ![over\nlines](img.png\n\"title\")", {"/w", "img.png"}},
      {"> quoted [q](../q.md)\n> and ![i](a&amp;b.png)", {"../q.md", "a&amp;b.png"}},
      {"- item\n\n  [l](/l)\n\n| a |\n|---|\n| [t](/t) |", {"/l", "/t"}},
      {"`[a](/x)` then [a](/x)", {"/x"}},
      {"[![in](/in.png)](/out)", {"/out", "/in.png"}},
      {"[x](/y \"a](/y)\")", {"/y"}},
      {"[r] and [s][]\n\n[r]: /r\n> [s]:\n>   </s s>", {"/r", "?"}},
      {"[r]\r\n\r\n[r]: <r 1.png>\r\n", {"r 1.png"}},
      {"<https://a.example>", {"?"}},
      {"[empty]()", {""}},
  };
  for (const auto& [text, destinations] : cases) EXPECT_EQ(written(text), destinations) << text;
}

TEST(MarkdownOutline, ListsWhereHtmlIsWritten) {
  // The HTML block is one span that includes its line break, while inline tags are listed singly
  // without the text between them. The indented `<code>` is a code block and so not HTML.
  const std::string text = "<div><img src=\"/a.png\"></div>\n\nText <a href=\"/b\">b</a>\n\n    <code>\n";
  std::vector<std::string> html;
  for (const auto& span : outline_markdown(text).html)
    html.push_back(text.substr(span.begin, span.end - span.begin));
  EXPECT_THAT(html, testing::ElementsAre("<div><img src=\"/a.png\"></div>\n", "<a href=\"/b\">", "</a>"));
}

}  // namespace
}  // namespace base
