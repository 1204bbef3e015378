#include "base/markdown.h"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm.h>
// cmark-gfm's own way of resolving escapes and character references, so that a destination found in
// the text compares equal to the one it parsed.
#include <cmark-gfm/buffer.h>
#include <cmark-gfm/houdini.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

namespace base {
namespace {

using Document = std::unique_ptr<cmark_node, decltype(&cmark_node_free)>;

/// Parses and, when given, renders while it holds the library: cmark-gfm keeps its extensions, and the
/// characters they react to while a text is parsed, in globals.
template <class Use>
auto with_document(std::string_view markdown, int options, Use use) {
  static std::mutex library_in_use;
  const std::scoped_lock lock(library_in_use);
  cmark_gfm_core_extensions_ensure_registered();

  const std::unique_ptr<cmark_parser, decltype(&cmark_parser_free)> parser(cmark_parser_new(options),
                                                                           cmark_parser_free);
  for (const char* name : {"table", "strikethrough"}) {
    cmark_parser_attach_syntax_extension(parser.get(), cmark_find_syntax_extension(name));
  }
  cmark_parser_feed(parser.get(), markdown.data(), markdown.size());
  const Document document(cmark_parser_finish(parser.get()), cmark_node_free);
  return use(document.get());
}

std::string text_of(const char* text) { return text ? text : ""; }

/// As cmark-gfm cleans a destination or a title once it has cut it out.
std::string resolved(std::string_view written) {
  cmark_strbuf buffer;
  cmark_strbuf_init(cmark_get_default_mem_allocator(), &buffer, 0);
  houdini_unescape_html_f(&buffer, reinterpret_cast<const uint8_t*>(written.data()),
                          static_cast<bufsize_t>(written.size()));
  cmark_strbuf_unescape(&buffer);
  std::string result(reinterpret_cast<const char*>(buffer.ptr), buffer.size);
  cmark_strbuf_free(&buffer);
  return result;
}

bool is_block(cmark_node* node) {
  return (cmark_node_get_type(node) & CMARK_NODE_TYPE_MASK) == CMARK_NODE_TYPE_BLOCK;
}

/// The plain text of a node's content, as the renderer writes an image's description.
std::string plain_text(cmark_node* node) {
  std::string text;
  const std::unique_ptr<cmark_iter, decltype(&cmark_iter_free)> walk(cmark_iter_new(node), cmark_iter_free);
  for (cmark_event_type event; (event = cmark_iter_next(walk.get())) != CMARK_EVENT_DONE;) {
    cmark_node* inner = cmark_iter_get_node(walk.get());
    if (event != CMARK_EVENT_ENTER || inner == node) continue;
    switch (cmark_node_get_type(inner)) {
      case CMARK_NODE_TEXT:
      case CMARK_NODE_CODE:
      case CMARK_NODE_HTML_INLINE: text += text_of(cmark_node_get_literal(inner)); break;
      case CMARK_NODE_SOFTBREAK:
      case CMARK_NODE_LINEBREAK: text += ' '; break;
      default: break;
    }
  }
  return text;
}

/// The byte offsets of cmark-gfm's lines, which end at "\n", "\r\n" or a lone "\r".
class Lines {
 public:
  explicit Lines(std::string_view text) : size_(text.size()) {
    starts_.push_back(0);
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
        starts_.push_back(i + 1);
    }
  }

  /// Lines and columns count from 1. A column past its line's end runs on into the next lines, as
  /// cmark-gfm counts where a link's parentheses hold a line break.
  std::optional<size_t> offset(int line, int column) const {
    if (line < 1 || static_cast<size_t>(line) > starts_.size() || column < 1) return std::nullopt;
    const size_t at = starts_[line - 1] + column - 1;
    return at < size_ ? std::optional(at) : std::nullopt;
  }

  /// From the start of the node's first line to the end of its last.
  TextSpan lines_of(cmark_node* node) const {
    const int first = std::max(cmark_node_get_start_line(node), 1);
    const int last = std::max(cmark_node_get_end_line(node), first);
    const auto begin = starts_[std::min<size_t>(first, starts_.size()) - 1];
    const size_t end = static_cast<size_t>(last) < starts_.size() ? starts_[last] : size_;
    return {begin, end};
  }

 private:
  std::vector<size_t> starts_;
  size_t size_;
};

bool is_punctuation(char c) { return std::ispunct(static_cast<unsigned char>(c)) != 0; }
bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool ends_line(char c) { return c == '\n' || c == '\r'; }

/// A reader of the little grammar of a link's destination and title, over a bounded part of the text.
class Scanner {
 public:
  Scanner(std::string_view text, size_t at, size_t end) : text_(text.substr(0, end)), at_(at) {}

  size_t at() const { return at_; }
  bool done() const { return at_ >= text_.size(); }
  char peek() const { return done() ? '\0' : text_[at_]; }

  /// Blanks and at most one line ending; whether there were any.
  bool skip_space() {
    const size_t start = at_;
    while (is_blank(peek())) ++at_;
    if (peek() == '\r') ++at_;
    if (peek() == '\n') ++at_;
    while (is_blank(peek())) ++at_;
    return at_ != start;
  }

  /// The destination as written, without its angle brackets.
  std::optional<TextSpan> destination() {
    if (peek() == '<') {
      const size_t begin = ++at_;
      for (; !done(); ++at_) {
        const char c = text_[at_];
        if (c == '\\' && at_ + 1 < text_.size() && is_punctuation(text_[at_ + 1])) {
          ++at_;
        } else if (c == '>') {
          return TextSpan{begin, at_++};
        } else if (c == '<' || ends_line(c)) {
          return std::nullopt;
        }
      }
      return std::nullopt;
    }
    const size_t begin = at_;
    int depth = 0;
    for (; !done(); ++at_) {
      const char c = text_[at_];
      if (c == '\\' && at_ + 1 < text_.size() && is_punctuation(text_[at_ + 1])) {
        ++at_;
      } else if (c == '(') {
        ++depth;
      } else if (c == ')') {
        if (depth == 0) break;
        --depth;
      } else if (static_cast<unsigned char>(c) <= ' ') {
        break;
      }
    }
    if (depth != 0) return std::nullopt;
    return TextSpan{begin, at_};
  }

  /// The title with its quotes or parentheses; none when there is no title.
  std::optional<TextSpan> title() {
    const char open = peek();
    if (open != '"' && open != '\'' && open != '(') return std::nullopt;
    const char close = open == '(' ? ')' : open;
    const size_t begin = at_++;
    for (; !done(); ++at_) {
      const char c = text_[at_];
      if (c == '\\' && at_ + 1 < text_.size() && is_punctuation(text_[at_ + 1])) {
        ++at_;
      } else if (c == close) {
        return TextSpan{begin, ++at_};
      }
    }
    return std::nullopt;
  }

 private:
  std::string_view text_;
  size_t at_;
};

std::string_view span_text(std::string_view text, TextSpan span) {
  return text.substr(span.begin, span.end - span.begin);
}

/// A title as cmark-gfm reads it: without its quotes, escapes and references resolved.
std::string resolved_title(std::string_view text, std::optional<TextSpan> title) {
  if (!title) return "";
  return resolved(span_text(text, {title->begin + 1, title->end - 1}));
}

std::string resolved_destination(std::string_view text, TextSpan destination) {
  std::string_view written = span_text(text, destination);
  while (!written.empty() && is_blank(written.front())) written.remove_prefix(1);
  while (!written.empty() && is_blank(written.back())) written.remove_suffix(1);
  return resolved(written);
}

/// What follows the "](" of an inline link, up to its ")".
struct InlineTail {
  TextSpan destination;
  std::string url;
  std::string title;
  size_t close = 0;  ///< Where its ")" is.
};

std::optional<InlineTail> read_inline_tail(std::string_view text, size_t after_parenthesis, size_t end) {
  Scanner scan(text, after_parenthesis, end);
  scan.skip_space();
  InlineTail tail;
  if (scan.peek() == ')') {
    tail.destination = {scan.at(), scan.at()};
  } else {
    const auto destination = scan.destination();
    if (!destination) return std::nullopt;
    tail.destination = *destination;
    tail.url = resolved_destination(text, *destination);
    const bool spaced = scan.skip_space();
    if (spaced) {
      tail.title = resolved_title(text, scan.title());
      scan.skip_space();
    }
  }
  if (scan.peek() != ')') return std::nullopt;
  tail.close = scan.at();
  return tail;
}

/// The definition that a line holds, such as `[label]: /address "Title"`, inside a quote or not.
std::optional<std::pair<TextSpan, std::string>> read_definition(std::string_view text, size_t line_start,
                                                                size_t end) {
  Scanner scan(text, line_start, end);
  size_t at = line_start;
  while (at < end && (is_blank(text[at]) || text[at] == '>')) ++at;
  if (at >= end || text[at] != '[') return std::nullopt;
  for (++at; at < end && text[at] != ']'; ++at) {
    if (text[at] == '\\') ++at;
    if (at < end && (text[at] == '[' || ends_line(text[at]))) return std::nullopt;
  }
  if (at + 1 >= end || text[at + 1] != ':') return std::nullopt;
  scan = Scanner(text, at + 2, end);
  scan.skip_space();
  const auto destination = scan.destination();
  if (!destination || destination->begin == destination->end) return std::nullopt;
  return std::pair{*destination, resolved_destination(text, *destination)};
}

struct Located {
  cmark_node* node;
  std::optional<size_t> close;  ///< Where cmark-gfm puts the link's last character.
  TextSpan block;
};

/// Finds where each link's destination is written. cmark-gfm's positions of an inline that spans lines
/// can be off, so a link is sought in its block, and a place that its end position confirms is
/// preferred.
class Locator {
 public:
  Locator(std::string_view text, MarkdownOutline& outline) : text_(text), outline_(outline) {}

  void inline_link(size_t index, const Located& found) {
    std::optional<std::pair<size_t, InlineTail>> chosen;
    const auto& link = outline_.links[index];
    for (size_t at = text_.find("](", found.block.begin); at < found.block.end;
         at = text_.find("](", at + 1)) {
      if (used_.contains(at)) continue;
      auto tail = read_inline_tail(text_, at + 2, found.block.end);
      if (!tail || tail->url != link.destination || tail->title != link.title) continue;
      const bool confirmed = found.close == tail->close;
      if (!chosen || confirmed) chosen = {at, *std::move(tail)};
      if (confirmed) break;
    }
    if (!chosen) return unplaced_.push_back(index);
    used_.insert(chosen->first);
    outline_.links[index].written = chosen->second.destination;
  }

  /// Reference links get the place of their definition, which lies in no block of the document.
  void definitions(const std::vector<TextSpan>& code) {
    if (unplaced_.empty()) return;
    std::map<std::string, TextSpan> defined;
    for (size_t start = 0; start < text_.size();) {
      const bool in_code = std::ranges::any_of(
          code, [&](const TextSpan& span) { return start >= span.begin && start < span.end; });
      if (!in_code) {
        if (auto definition = read_definition(text_, start, text_.size()))
          defined.try_emplace(std::move(definition->second), definition->first);
      }
      const size_t line_end = text_.find_first_of("\r\n", start);
      if (line_end == text_.npos) break;
      start = line_end + (text_.compare(line_end, 2, "\r\n") == 0 ? 2 : 1);
    }
    for (size_t index : unplaced_) {
      auto& link = outline_.links[index];
      if (const auto found = defined.find(link.destination); found != defined.end())
        link.written = found->second;
    }
  }

 private:
  std::string_view text_;
  MarkdownOutline& outline_;
  std::set<size_t> used_;
  std::vector<size_t> unplaced_;
};

std::optional<TextSpan> inline_html(std::string_view text, const Lines& lines, cmark_node* node,
                                    TextSpan block) {
  const std::string literal = text_of(cmark_node_get_literal(node));
  if (literal.empty()) return std::nullopt;
  const auto start = lines.offset(cmark_node_get_start_line(node), cmark_node_get_start_column(node));
  if (start && text.substr(*start, literal.size()) == literal)
    return TextSpan{*start, *start + literal.size()};
  const size_t found = text.substr(0, block.end).find(literal, block.begin);
  if (found == text.npos) return std::nullopt;
  return TextSpan{found, found + literal.size()};
}

cmark_node* enclosing_block(cmark_node* node) {
  while (node && !is_block(node)) node = cmark_node_parent(node);
  return node;
}

MarkdownOutline outline_of(cmark_node* document, std::string_view text, bool locate) {
  MarkdownOutline outline;
  const Lines lines(text);
  std::vector<std::pair<size_t, Located>> inline_links;
  std::vector<TextSpan> code;

  const std::unique_ptr<cmark_iter, decltype(&cmark_iter_free)> walk(cmark_iter_new(document),
                                                                     cmark_iter_free);
  for (cmark_event_type event; (event = cmark_iter_next(walk.get())) != CMARK_EVENT_DONE;) {
    if (event != CMARK_EVENT_ENTER) continue;
    cmark_node* node = cmark_iter_get_node(walk.get());
    const auto type = cmark_node_get_type(node);
    if (type == CMARK_NODE_LINK || type == CMARK_NODE_IMAGE) {
      outline.links.push_back({.image = type == CMARK_NODE_IMAGE,
                               .text = plain_text(node),
                               .destination = text_of(cmark_node_get_url(node)),
                               .title = text_of(cmark_node_get_title(node))});
      if (!locate) continue;
      const auto close = lines.offset(cmark_node_get_end_line(node), cmark_node_get_end_column(node));
      inline_links.emplace_back(outline.links.size() - 1,
                                Located{node, close, lines.lines_of(enclosing_block(node))});
    } else if (!locate) {
      continue;
    } else if (type == CMARK_NODE_HTML_BLOCK) {
      outline.html.push_back(lines.lines_of(node));
      code.push_back(outline.html.back());
    } else if (type == CMARK_NODE_CODE_BLOCK) {
      code.push_back(lines.lines_of(node));
    } else if (type == CMARK_NODE_HTML_INLINE) {
      if (auto span = inline_html(text, lines, node, lines.lines_of(enclosing_block(node))))
        outline.html.push_back(*span);
    }
  }

  Locator locator(text, outline);
  for (const auto& [index, found] : inline_links) locator.inline_link(index, found);
  locator.definitions(code);
  return outline;
}

std::string html_of(cmark_node* document, int options) {
  const std::unique_ptr<char, void (*)(void*)> html(cmark_render_html(document, options, nullptr), std::free);
  return std::string(html.get());
}

std::string escaped_html(std::string_view text) {
  std::string escaped;
  for (char c : text) {
    switch (c) {
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '&': escaped += "&amp;"; break;
      case '"': escaped += "&quot;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

/// A shortcode's name: the first word inside it, with the slash of a closing one.
std::string_view shortcode_name(std::string_view inside) {
  constexpr std::string_view kSpace = " \t\n";
  const size_t begin = inside.find_first_not_of(kSpace);
  if (begin == inside.npos) return {};
  inside.remove_prefix(begin);
  return inside.substr(0, inside.find_first_of(" \t\n\"'`"));
}

/// Where a shortcode's closer begins: a parameter in quotes (`"…"`, or `` `…` `` as written) may hold
/// one, and does not end it.
size_t find_closer(std::string_view text, size_t from, std::string_view closer) {
  for (size_t at = from; at < text.size(); ++at) {
    if (text.substr(at).starts_with(closer)) return at;
    const char quote = text[at];
    if (quote != '"' && quote != '`') continue;
    for (++at; at < text.size() && text[at] != quote; ++at) {
      if (quote == '"' && text[at] == '\\') ++at;
    }
  }
  return text.npos;
}

/// Whether a shortcode begins in the text and does not end there.
bool opens_shortcode(std::string_view text) {
  for (size_t open = text.find("{{"); open != text.npos; open = text.find("{{", open + 1)) {
    const char kind = open + 2 < text.size() ? text[open + 2] : '\0';
    if (kind != '<' && kind != '%') continue;
    const size_t close = find_closer(text, open + 3, kind == '<' ? ">}}" : "%}}");
    if (close == text.npos) return true;
    open = close;
  }
  return false;
}

/// What a text node becomes: plain text, and the markup of each shortcode in it. Hugo writes
/// `{{</* name */>}}` for one shown as it is written.
std::vector<std::pair<bool, std::string>> shortcode_pieces(std::string_view text) {
  std::vector<std::pair<bool, std::string>> pieces;  // (is markup, content)
  std::string plain;
  for (size_t at = 0; at < text.size();) {
    const size_t open = text.find("{{", at);
    const char kind = open != text.npos && open + 2 < text.size() ? text[open + 2] : '\0';
    if (kind != '<' && kind != '%') {
      plain.append(text.substr(at, open == text.npos ? text.npos : open + 1 - at));
      if (open == text.npos) break;
      at = open + 1;
      continue;
    }
    const std::string_view closer = kind == '<' ? ">}}" : "%}}";
    const size_t close = find_closer(text, open + 3, closer);
    if (close == text.npos) {
      plain.append(text.substr(at));
      break;
    }
    plain.append(text.substr(at, open - at));
    std::string_view inside = text.substr(open + 3, close - open - 3);
    if (inside.starts_with("/*") && inside.ends_with("*/") && inside.size() >= 4) {
      plain.append("{{").append(1, kind).append(inside.substr(2, inside.size() - 4)).append(closer);
    } else if (const auto name = shortcode_name(inside); !name.empty()) {
      if (!plain.empty()) pieces.emplace_back(false, std::exchange(plain, {}));
      pieces.emplace_back(true, "<span class=\"shortcode\" title=\"" +
                                    escaped_html(text.substr(open, close + 3 - open)) + "\">" +
                                    escaped_html(name) + "</span>");
    } else {
      plain.append(text.substr(open, close + 3 - open));
    }
    at = close + 3;
  }
  if (!plain.empty()) pieces.emplace_back(false, std::move(plain));
  return pieces;
}

bool is_text(cmark_node* node, bool (*test)(std::string_view)) {
  return node && cmark_node_get_type(node) == CMARK_NODE_TEXT && test(text_of(cmark_node_get_literal(node)));
}

/// The nodes of a type, in the order of the text.
std::vector<cmark_node*> nodes_of(cmark_node* document, cmark_node_type type) {
  std::vector<cmark_node*> found;
  const std::unique_ptr<cmark_iter, decltype(&cmark_iter_free)> iter(cmark_iter_new(document),
                                                                     cmark_iter_free);
  for (cmark_event_type event; (event = cmark_iter_next(iter.get())) != CMARK_EVENT_DONE;) {
    cmark_node* node = cmark_iter_get_node(iter.get());
    if (event == CMARK_EVENT_ENTER && cmark_node_get_type(node) == type) found.push_back(node);
  }
  return found;
}

void mark_shortcodes(cmark_node* document) {
  // Written without a blank, `{{<figure src="a.png">}}` reads as HTML between two texts.
  for (cmark_node* html : nodes_of(document, CMARK_NODE_HTML_INLINE)) {
    if (!is_text(cmark_node_previous(html), [](std::string_view text) { return text.ends_with("{{"); }) ||
        !is_text(cmark_node_next(html), [](std::string_view text) { return text.starts_with("}}"); })) {
      continue;
    }
    cmark_node* text = cmark_node_new(CMARK_NODE_TEXT);
    cmark_node_set_literal(text, cmark_node_get_literal(html));
    cmark_node_replace(html, text);
    cmark_node_free(html);
  }
  cmark_consolidate_text_nodes(document);
  // A shortcode written over several lines is read as texts with line breaks between them. Those are
  // one text again, which renders as they did.
  std::set<cmark_node*> joined;
  for (cmark_node* node : nodes_of(document, CMARK_NODE_TEXT)) {
    if (joined.contains(node)) continue;
    std::string text = text_of(cmark_node_get_literal(node));
    if (!opens_shortcode(text)) continue;
    const size_t written = text.size();
    for (cmark_node* line_break = cmark_node_next(node);
         line_break && cmark_node_get_type(line_break) == CMARK_NODE_SOFTBREAK &&
         is_text(cmark_node_next(line_break), [](std::string_view) { return true; });
         line_break = cmark_node_next(node)) {
      cmark_node* line = cmark_node_next(line_break);
      text += "\n" + text_of(cmark_node_get_literal(line));
      joined.insert(line);
      cmark_node_free(line_break);
      cmark_node_free(line);
    }
    if (text.size() != written) cmark_node_set_literal(node, text.c_str());
  }
  const std::vector<cmark_node*> texts = nodes_of(document, CMARK_NODE_TEXT);
  for (cmark_node* node : texts) {
    const std::string text = text_of(cmark_node_get_literal(node));
    if (!text.contains("{{<") && !text.contains("{{%")) continue;
    for (const auto& [markup, content] : shortcode_pieces(text)) {
      cmark_node* piece = cmark_node_new(markup ? CMARK_NODE_HTML_INLINE : CMARK_NODE_TEXT);
      cmark_node_set_literal(piece, content.c_str());
      cmark_node_insert_before(node, piece);
    }
    cmark_node_free(node);
  }
}
}  // namespace

std::string render_markdown(std::string_view markdown) {
  constexpr int kOptions = CMARK_OPT_UNSAFE | CMARK_OPT_VALIDATE_UTF8;
  return with_document(markdown, kOptions, [](cmark_node* document) { return html_of(document, kOptions); });
}

std::string render_markdown_preview(std::string_view markdown) {
  constexpr int kOptions = CMARK_OPT_UNSAFE | CMARK_OPT_VALIDATE_UTF8;
  return with_document(markdown, kOptions, [](cmark_node* document) {
    mark_shortcodes(document);
    return html_of(document, kOptions);
  });
}

MarkdownOutline outline_markdown(std::string_view markdown, bool locate) {
  // Without checking the text as UTF-8, which would move the positions of what follows a bad byte.
  return with_document(markdown, CMARK_OPT_DEFAULT,
                       [&](cmark_node* document) { return outline_of(document, markdown, locate); });
}

}  // namespace base
