/*
 * Cuts HTML into tokens by shortening one string_view from the front. The helpers take that view
 * by reference, remove what they have read and return views into the input, which the tokens then
 * copy. `tokenize_html` decides by the first characters between comment, declaration, tag and
 * text. Every branch removes at least one character or leaves the loop, so broken input ends too.
 */
#include "webui/html_tokens.h"

#include <algorithm>
#include <optional>

#include "base/text.h"
#include "base/unicode.h"

namespace webui {
namespace {

using Kind = HtmlToken::Kind;

constexpr std::string_view blanks = " \t\n\f\r";
constexpr std::string_view opaque_elements[] = {"script",   "style",    "iframe", "noembed", "noframes",
                                                "template", "textarea", "title",  "xmp"};
constexpr std::string_view void_elements[] = {"area",  "base", "br",   "col",    "embed", "hr", "img",
                                              "input", "link", "meta", "source", "track", "wbr"};

// `count` may be npos, from a search without a hit: then the whole rest is taken. Removing the
// size of `taken` and not `count` keeps that in range.
std::string_view take(std::string_view& rest, size_t count) {
  std::string_view taken = rest.substr(0, count);
  rest.remove_prefix(taken.size());
  return taken;
}

/// Takes what stands before `end`, and drops `end`.
std::string_view take_through(std::string_view& rest, std::string_view end) {
  // Without `end` in the text this takes everything, and the next line finds nothing left to drop.
  std::string_view taken = take(rest, rest.find(end));
  take(rest, end.size());
  return taken;
}

std::string_view take_attribute_value(std::string_view& rest) {
  rest = base::trim_start(rest, blanks);
  // A name without "=" has an empty value, and what follows is left as the next attribute, as in
  // `<input checked disabled>`.
  if (!rest.starts_with('=')) return {};
  rest = base::trim_start(rest.substr(1), blanks);
  // The quote just taken is also the one to look for, so `"a>b"` keeps its ">".
  if (rest.starts_with('"') || rest.starts_with('\'')) return take_through(rest, take(rest, 1));
  // A slash does not end an unquoted value: `href=/a/b` stays whole.
  return take(rest, rest.find_first_of(" \t\n\f\r>"));
}

/// From the tag's name on. None if the text ends inside the tag.
std::optional<HtmlToken> take_tag(std::string_view& rest, Kind kind) {
  HtmlToken tag{kind, base::ascii_lower(take(rest, rest.find_first_of(" \t\n\f\r/>")))};
  while (true) {
    rest = base::trim_start(rest, " \t\n\f\r/");
    if (rest.empty()) return std::nullopt;
    if (rest.starts_with('>')) break;
    // Searching from 1 gives the name at least one character, so `=x` becomes a name.
    std::string name = base::ascii_lower(take(rest, rest.find_first_of(" \t\n\f\r/>=", 1)));
    tag.attributes.emplace_back(std::move(name), take_attribute_value(rest));
  }
  rest.remove_prefix(1);
  return tag;
}

void skip_content(std::string_view& rest, std::string_view tag) {
  // Passes over other end tags in the content. If the right one is missing, the rest of the text
  // is dropped.
  while (!rest.empty()) {
    take_through(rest, "</");
    if (base::ascii_lower(rest.substr(0, tag.size())) == tag) break;
  }
  take_through(rest, ">");
}

// The letter is required so that "<3" or "a < b" stays text.
bool starts_tag(std::string_view rest, std::string_view opener) {
  return rest.size() > opener.size() && rest.starts_with(opener) &&
         base::is_ascii_letter(rest[opener.size()]);
}

}  // namespace

std::vector<HtmlToken> tokenize_html(std::string_view html) {
  std::vector<HtmlToken> tokens;
  while (!html.empty()) {
    // Must be tested before "<!", which would end a comment at its first ">".
    if (html.starts_with("<!--")) {
      take(html, 2);  // "<!-->" is a whole comment.
      take_through(html, "-->");
    } else if (html.starts_with("<!") || html.starts_with("<?")) {
      take_through(html, ">");
    } else if (bool ends = starts_tag(html, "</"); ends || starts_tag(html, "<")) {
      take(html, ends ? 2 : 1);
      auto tag = take_tag(html, ends ? Kind::end_tag : Kind::start_tag);
      if (!tag) break;
      if (!ends && std::ranges::count(opaque_elements, tag->text)) {
        skip_content(html, tag->text);
      } else {
        tokens.push_back(std::move(*tag));
      }
    } else {
      // Searching from 1 takes a "<" that opens no tag as text: "a < b" gives "a " and "< b".
      tokens.push_back({Kind::text, std::string(take(html, html.find('<', 1)))});
    }
  }
  return tokens;
}

bool is_void_element(std::string_view tag) { return std::ranges::count(void_elements, tag) != 0; }

}  // namespace webui
