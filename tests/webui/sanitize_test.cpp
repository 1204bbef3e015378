/*
 * Checks sanitize_html from two sides: markup that must come through byte for byte, and markup
 * that must lose its tags, attributes or content. Each case is a plain pair of input and expected
 * output.
 */
#include "webui/sanitize.h"

#include <gtest/gtest.h>

namespace webui {
namespace {

// Entities and quotes must not be rewritten either. In "../a:b#c" the colon follows a slash, so it
// does not end a scheme and the link stays.
TEST(SanitizeHtml, KeepsWhatMarkdownMakes) {
  for (std::string_view html : {
           "<h1>Caf&eacute; &amp; more</h1>\n<p>One<br>two <del>three</del></p>",
           R"(<pre><code class="language-cpp">a &lt; b</code></pre>)",
           R"(<table><tr><td align="right">1</td></tr></table><ol start="3"><li>x</li></ol>)",
           R"(<a href="https://example.com/?a=1&amp;b=2" title="t">x</a><a href="../a:b#c">y</a>)",
           R"(<a href="mailto:a@example.com">x</a><img src="data:image/svg+xml;base64,AA==" alt="a">)",
           R"(<span class="shortcode" title="{{&lt; x &gt;}}">x</span>)",
       }) {
    EXPECT_EQ(sanitize_html(html), html);
  }
}

// Script, style and iframe go with their content, while form, button and svg lose only their tags.
// URLs are judged after numeric references are decoded, so "&#106;avascript&#x3a;" counts as a
// scheme. "&colon;" stays text and has its ampersand escaped, so a browser does not read a colon
// there. Removing "<x>" from "<<x>script>" must not leave a new tag, hence the escaped brackets.
TEST(SanitizeHtml, RemovesWhatCouldActOrDeceive) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"a<script>alert('<b>')</SCRIPT >b", "ab"},
      {"a<script>never closed", "a"},
      {"<style>body{display:none}</style><iframe src=x><p>in</p></iframe>", ""},
      {"<IMG SRC=x OnError=alert(1)><img/src='y'/onerror=z>", R"(<img src="x"><img src="y">)"},
      {"<svg onload=x><a xlink:href='javascript:x'>t</a></svg>", "<a>t</a>"},
      {"<form action=x><input name=a><button>b</button></form>", "b"},
      {"<meta http-equiv=refresh content=0><base href=x><link href=x><object data=x>", ""},
      {"<div id=md-editor class=modal style='position:fixed'>", "<div>"},
      {"<code class='language-x modal'><code class='language-x&#32;modal'>", "<code><code>"},
      {"<span class='shortcode modal'><div class=shortcode>", "<span><div>"},
      {"<a href=' JavaScript:x'><a href='java\nscript:x'><a href='\x01javascript:x'>", "<a><a><a>"},
      {"<a href='&#106;avascript&#x3a;x'><a href='data:image/svg+xml,x'>", "<a><a>"},
      {"<a href='javascript&colon;x'>", R"(<a href="javascript&amp;colon;x">)"},
      {"<img src='file:///etc/passwd'><img src='data:text/html,x'>", "<img><img>"},
      {R"(<p title='"><script>'>)", R"(<p title="&quot;&gt;&lt;script&gt;">)"},
      {"<<x>script>a<!-- <b> -->b<!-->c", "&lt;script&gt;abc"},
      {"1 < 2 <img src='cut off", "1 &lt; 2 "},
  };
  for (auto [html, clean] : cases) EXPECT_EQ(sanitize_html(html), clean) << html;
}

}  // namespace
}  // namespace webui
