/*
 * Rebuilds HTML from its tokens and lets through only what is on fixed lists. sanitize_html drops
 * tags that are not listed, and append_start_tag asks allowed_value about every attribute of the
 * others. Text and attribute values that stay are written through append_escaped. A tag or
 * attribute that the code does not know is therefore left out by default.
 */
#include "webui/sanitize.h"

#include <algorithm>
#include <optional>

#include "base/encoding.h"
#include "base/text.h"
#include "base/web_address.h"
#include "webui/html_tokens.h"

namespace webui {
namespace {

constexpr std::string_view allowed_tags[] = {
    "a",      "abbr", "article", "aside", "audio",      "b",       "blockquote", "br",      "caption",
    "center", "cite", "code",    "col",   "colgroup",   "dd",      "del",        "details", "dfn",
    "div",    "dl",   "dt",      "em",    "figcaption", "figure",  "footer",     "h1",      "h2",
    "h3",     "h4",   "h5",      "h6",    "header",     "hr",      "i",          "img",     "ins",
    "kbd",    "li",   "mark",    "ol",    "p",          "picture", "pre",        "q",       "rp",
    "rt",     "ruby", "s",       "samp",  "section",    "small",   "source",     "span",    "strike",
    "strong", "sub",  "summary", "sup",   "table",      "tbody",   "td",         "tfoot",   "th",
    "thead",  "time", "tr",      "u",     "ul",         "var",     "video",      "wbr"};
constexpr std::string_view plain_attributes[] = {"align",   "alt",    "colspan", "controls", "datetime",
                                                 "dir",     "height", "lang",    "open",     "reversed",
                                                 "rowspan", "start",  "title",   "width"};

// An address without a scheme is relative and passes. `mailto:` passes for links only and
// `data:image/` for sources only, so a link to `data:image/png` is refused. The 11 is the length
// of that prefix.
bool is_safe_address(std::string_view address, bool is_link) {
  const auto scheme = base::address_scheme(address);
  if (!scheme || scheme == "http" || scheme == "https") return true;
  return is_link ? scheme == "mailto" : base::ascii_lower(address.substr(0, 11)) == "data:image/";
}

/// The value to write for an attribute, if it may stay.
std::optional<std::string> allowed_value(std::string_view tag, std::string_view name,
                                         std::string_view value) {
  if (std::ranges::count(plain_attributes, name)) return std::string(value);
  // A reference could decode to a space and so add a second class, which is why an ampersand rules
  // the value out.
  if (name == "class" && tag == "code" && value.starts_with("language-") &&
      value.find_first_of(" \t\n\f\r&") == value.npos) {
    return std::string(value);
  }
  // The one class that a preview gives to what it cannot show, such as a shortcode.
  if (name == "class" && tag == "span" && value == "shortcode") return std::string(value);
  // `href` counts only on `a`, and `src` only on the other tags; `onclick`, `style` or `id` end
  // here too.
  if (name != (tag == "a" ? "href" : "src")) return std::nullopt;
  // References are decoded before the check, because the browser decodes them as well:
  // `java&#115;cript:` has to be seen as `javascript:`.
  std::string address = base::decode_html_references(base::trim(value));
  if (!is_safe_address(address, tag == "a")) return std::nullopt;
  // With every ampersand escaped, the browser reads just the address that was checked.
  return base::replace_all(address, "&", "&amp;");
}

// Leaves ampersands alone, so references in the input keep their meaning and the `&amp;` from
// allowed_value is not escaped twice.
void append_escaped(std::string& html, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '<': html += "&lt;"; break;
      case '>': html += "&gt;"; break;
      case '"': html += "&quot;"; break;
      default: html += c;
    }
  }
}

void append_start_tag(std::string& html, const HtmlToken& tag) {
  html += '<' + tag.text;
  for (const auto& [name, written] : tag.attributes) {
    if (auto value = allowed_value(tag.text, name, written)) {
      html += ' ' + name + "=\"";
      append_escaped(html, *value);
      html += '"';
    }
  }
  html += '>';
}

}  // namespace

std::string sanitize_html(std::string_view html) {
  std::string clean;
  clean.reserve(html.size());
  for (const HtmlToken& token : tokenize_html(html)) {
    if (token.kind == HtmlToken::Kind::text) {
      append_escaped(clean, token.text);
    } else if (!std::ranges::count(allowed_tags, token.text)) {
      // Only the tag itself goes; text tokens that follow it are still written, escaped.
      continue;
    } else if (token.kind == HtmlToken::Kind::start_tag) {
      append_start_tag(clean, token);
    } else {
      clean += "</" + token.text + '>';
    }
  }
  return clean;
}

}  // namespace webui
