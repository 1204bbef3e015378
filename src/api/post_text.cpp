/*
 * Works on a post's plain text: puts a link into it, splits it into plain runs and web addresses,
 * and takes a topic from it. Placing a link first looks for it in Markdown form, and only a text
 * without it gets a new paragraph ahead of the closing hashtags. Splitting finds candidates,
 * rejects those inside a word, and trims sentence punctuation from the rest. The helpers pass
 * views and byte offsets into the caller's text, which has to outlive them.
 */
#include "src/api/post_text.h"

#include <fmt/core.h>

#include <algorithm>

#include "base/text.h"
#include "base/unicode.h"
#include "base/web_address.h"

namespace inkharbour {
namespace {

constexpr size_t npos = std::string_view::npos;
constexpr size_t kLongestTopic = 60;
/// In bytes: a topic is not cut back to a word boundary that would leave less than this.
constexpr size_t kShortestCutTopic = 21;

std::string unwrap_link(std::string_view post, std::string_view link) {
  auto text = base::replace_all(post, fmt::format("<{}>", link), link);
  const auto link_end = fmt::format("]({})", link);
  // With LINK as the link, "see [here](LINK) now" has its '[' at 4 and "](LINK)" at 9, so 9 + 7 -
  // 4 = 12 bytes give way to LINK. The search restarts from the front because the offsets have
  // shifted. Without a '[' before it, the rest stays as it is.
  for (size_t end = text.find(link_end); end != npos; end = text.find(link_end)) {
    const size_t start = text.rfind('[', end);
    if (start == npos) break;
    text.replace(start, end + link_end.size() - start, link);
  }
  return text;
}

// True for a blank line too, as it has no words; closing_block_start counts on that to pass over
// the gaps.
bool holds_only_hashtags(std::string_view line) {
  return std::ranges::all_of(base::words(line), [](std::string_view word) { return word.starts_with('#'); });
}

/// Where the run of blank and hashtag lines at the end of the text begins.
size_t closing_block_start(std::string_view text) {
  // `text` only ever loses its end, so its size remains an offset into the original. "Hello\n\n#a
  // #b" shrinks to "Hello" and gives 5.
  while (const auto last_line = base::rsplit_once(text, "\n")) {
    if (!holds_only_hashtags(last_line->second)) return text.size();
    text = last_line->first;
  }
  return holds_only_hashtags(text) ? 0 : text.size();
}

/// Whether an address right after `before` would be the tail of a word, a mail address or a path.
bool continues_a_word(std::string_view before) {
  if (before.empty()) return false;
  const char32_t last = base::pop_back_char(before);
  return last == '@' || last == '/' || base::is_alphanumeric(last);
}

bool ends_an_address(char32_t c) { return c == '"' || c == '<' || c == '>' || base::is_white_space(c); }

/// Without the punctuation and unmatched brackets that belong to the sentence around it.
std::string_view trim_address(std::string_view address) {
  using std::ranges::count;
  // Counted once over the whole address, then used up one bracket at a time. "X_(b))." loses the
  // dot, then its one surplus ')', and keeps "X_(b)". Punctuation is trimmed again after each
  // bracket, so "X.)" ends as "X".
  auto extra_round = count(address, ')') - count(address, '(');
  auto extra_square = count(address, ']') - count(address, '[');
  for (;; address.remove_suffix(1)) {
    address = base::trim_end(address, "!'*,.:;?_");
    const bool unmatched =
        (address.ends_with(')') && extra_round-- > 0) || (address.ends_with(']') && extra_square-- > 0);
    if (!unmatched) return address;
  }
}

/// The web address that `text` begins with; empty when there is none.
std::string_view leading_address(std::string_view text) {
  const size_t scheme_length = base::web_scheme_length(text);
  if (scheme_length == 0) return {};
  const auto address = trim_address(base::take_until(text, ends_an_address));
  return address.size() > scheme_length ? address : std::string_view();
}

std::string cut_topic(std::string_view line) {
  auto topic = base::first_chars(line, kLongestTopic);
  if (topic.size() == line.size()) return std::string(line);
  // The cut may fall inside a word. A last blank at byte 50 ends the topic there; one at byte 12
  // would leave too little, so the word stays cut.
  if (const size_t blank = topic.rfind(' '); blank != npos && blank >= kShortestCutTopic) {
    topic = topic.substr(0, blank);
  }
  return fmt::format("{}…", topic);
}

}  // namespace

std::string place_link_in_post(std::string_view text, std::string_view link) {
  // An empty link would match "<>" and "]()" in the text and remove them.
  if (link.empty()) return std::string(text);
  const auto unwrapped = unwrap_link(text, link);
  if (unwrapped.contains(link)) return unwrapped;

  // Using `text` again is right here: any replacement would have left the link in it, so
  // unwrapping changed nothing.
  const size_t closing_start = closing_block_start(text);
  const auto body = base::trim_end(text.substr(0, closing_start));
  const auto hashtags = base::trim(text.substr(closing_start));
  return fmt::format("{}\n\n{}{}{}", body, link, hashtags.empty() ? "" : "\n\n", hashtags);
}

std::vector<LinkPiece> split_text_links(std::string_view text) {
  std::vector<LinkPiece> pieces;
  size_t plain_start = 0;
  // After a rejected candidate the search moves on by one byte while `plain_start` stays, so its
  // text joins the next plain run. After an accepted one it continues behind the address. Joined
  // together, the pieces give back the whole text.
  for (size_t at = base::find_web_address(text); at != npos;
       at = base::find_web_address(text, std::max(at + 1, plain_start))) {
    if (continues_a_word(text.substr(0, at))) continue;
    const auto address = leading_address(text.substr(at));
    if (address.empty()) continue;
    if (at > plain_start) pieces.push_back({text.substr(plain_start, at - plain_start), false});
    pieces.push_back({address, true});
    plain_start = at + address.size();
  }
  if (plain_start < text.size()) pieces.push_back({text.substr(plain_start), false});
  return pieces;
}

std::string topic_from_post_text(std::string_view text) {
  for (const auto line : base::lines(text)) {
    // "## News" gives "News", while a line of nothing but '#' is passed over.
    const auto words = base::trim(base::trim_start(base::trim(line), "#"));
    if (!words.empty()) return cut_topic(words);
  }
  return "";
}

}  // namespace inkharbour
