/*
 * Builds picker requests step by step and cuts text into keywords. The same splitter serves the
 * request's context text and text_keywords, which the ranking applies to titles and tags, so both
 * sides of the comparison follow one set of rules.
 */
#include "hearthframe/src/picker_request.h"

#include <algorithm>
#include <array>

#include "base/text.h"
#include "base/unicode.h"

namespace hearthframe {
namespace {

bool is_keyword(std::string_view word) {
  static constexpr auto kStopWords = std::to_array<std::string_view>(
      {"the", "and", "for", "you", "are", "was", "how", "with", "your", "this", "that", "from",
       "les", "des", "une", "est", "qui", "que", "sur", "par",  "pas",  "pour", "avec", "dans"});
  // The length is counted in characters, not bytes, so "été" is long enough. The stop words are in
  // lower case, as the words that reach this test are.
  return base::char_count(word) >= 3 && std::ranges::count(kStopWords, word) == 0;
}

void add_keywords(std::vector<std::string>& keywords, std::string_view text) {
  std::string word;
  // The added space closes the last word, which would otherwise be lost. "Hero-shot, the hero"
  // gives "hero" and "shot": the hyphen splits, "the" is a stop word and the second "hero" is
  // already there.
  for (char32_t c : base::to_chars(base::to_lower(text) + ' ')) {
    if (base::is_alphanumeric(c)) {
      base::append_char(word, c);
      continue;
    }
    if (is_keyword(word) && std::ranges::count(keywords, word) == 0) keywords.push_back(word);
    word.clear();
  }
}

}  // namespace

FilePickerProps picker_props_new(std::string app, std::string title) {
  return {.title = std::move(title), .app = std::move(app)};
}

FilePickerProps picker_with_roles(FilePickerProps request, std::vector<library::Role> roles) {
  request.roles = std::move(roles);
  return request;
}

FilePickerProps picker_with_extensions(FilePickerProps request, std::vector<std::string> extensions) {
  for (auto& extension : extensions) extension = base::to_lower(extension);
  request.extensions = std::move(extensions);
  return request;
}

FilePickerProps picker_with_context_text(FilePickerProps request, std::string_view text) {
  add_keywords(request.keywords, text);
  return request;
}

std::string picker_accept_list(const FilePickerProps& request) {
  return request.extensions.empty() ? "" : "." + base::join(request.extensions, ",.");
}

std::vector<std::string> text_keywords(std::string_view text) {
  std::vector<std::string> keywords;
  add_keywords(keywords, text);
  return keywords;
}

}  // namespace hearthframe
