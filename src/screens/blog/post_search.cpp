/*
 * Decides which posts a search and a tag let through, and builds the list of tags to choose from.
 */
#include "src/screens/blog/post_search.h"

#include <fmt/core.h>

#include <algorithm>
#include <set>

#include "base/text.h"
#include "base/unicode.h"

namespace inkharbour {

bool post_matches_search(const Post& post, std::string_view lowered_search, std::string_view tag) {
  if (!tag.empty() && !std::ranges::count(post.tags, tag)) return false;
  const auto words = base::words(lowered_search);
  if (words.empty()) return true;
  // The fields are searched as one text, so the words may lie in different fields and in any
  // order.
  const std::string text = base::to_lower(
      fmt::format("{} {} {} {}", post.title, post.description, base::join(post.tags, " "), post.body()));
  return std::ranges::all_of(words, [&](std::string_view word) { return text.contains(word); });
}

std::vector<std::string> tag_options(const LangPosts& posts, const std::string& chosen) {
  auto tags = each_blog_post_tag(posts);
  tags.push_back(chosen);
  std::set<std::string> seen;
  std::vector<std::string> options;
  for (auto& tag : tags) {
    // The empty text is the option for all tags.
    if (!tag.empty() && seen.insert(tag).second) options.push_back(std::move(tag));
  }
  // Tags that differ only in case are both kept, as `seen` compares them exactly; the stable sort
  // leaves them in the order they came.
  std::ranges::stable_sort(options, {}, base::to_lower);
  return options;
}

}  // namespace inkharbour
