#include "src/crosspost/article.h"

#include <fmt/format.h>

#include <set>

#include "base/json.h"
#include "base/text.h"
#include "base/unicode.h"
#include "src/posts/frontmatter.h"
#include "src/posts/markdown_scan.h"
#include "src/posts/post_changes.h"
#include "src/posts/post_names.h"

namespace inkharbour {
namespace {

constexpr size_t kMostDevtoTags = 4;

/// A heading that only begins with the title is the author's own and stays.
std::string_view without_title_heading(std::string_view body, std::string_view title) {
  const auto first_line = body.substr(0, body.find('\n'));
  if (title.empty() || base::trim_end(first_line) != fmt::format("# {}", base::trim_end(title))) return body;
  return base::trim_start(body.substr(first_line.size()), "\r\n");
}

/// Puts `addition` behind each `opener` where `wanted` accepts the text that follows.
std::string insert_after(std::string_view text, std::string_view opener, std::string_view addition,
                         auto wanted) {
  std::string result;
  while (const auto parts = base::split_once(text, opener)) {
    result.append(parts->first).append(opener);
    text = parts->second;
    if (wanted(text)) result += addition;
  }
  return result.append(text);
}

std::string with_site_links(std::string body, std::string_view site_base) {
  // Two slashes begin the name of another host.
  const auto from_root = [](std::string_view rest) {
    return rest.starts_with('/') && !rest.starts_with("//");
  };
  for (const auto* opener : {"](", "src=\"", "href=\""})
    body = insert_after(body, opener, site_base, from_root);
  return body;
}

bool is_page_relative(std::string_view target) {
  return !target.empty() && !target.contains(':') && !target.starts_with('/') && !target.starts_with('#');
}

std::string with_page_links(std::string_view body, std::string_view post_base) {
  std::set<std::string, std::less<>> targets;
  for (auto& link : markdown_links(body)) {
    if (is_page_relative(link.target)) targets.insert(std::move(link.target));
  }
  return insert_after(body, "](", fmt::format("{}/", post_base), [&](std::string_view rest) {
    return targets.contains(rest.substr(0, rest.find_first_of(") \t\r\n")));
  });
}

std::string ascii_alphanumerics(std::string text) {
  std::erase_if(text, [](char c) { return !base::is_ascii_alphanumeric(c); });
  return text;
}

}  // namespace

CrosspostArticle absolutize_links(std::string_view text, std::string_view site_url,
                                  std::string_view post_url) {
  const auto front_matter = parse_front_matter(text);
  CrosspostArticle article{.title = front_matter_text(front_matter, "title").value_or(""),
                           .description = front_matter_text(front_matter, description_key(text)).value_or(""),
                           .tags = front_matter_list(front_matter, "tags"),
                           .canonical_url = std::string(post_url)};
  article.body = with_site_links(std::string(without_title_heading(front_matter_body(text), article.title)),
                                 base::trim_end(site_url, "/"));
  if (const auto post_base = base::trim_end(post_url, "/"); !post_base.empty()) {
    article.body = with_page_links(article.body, post_base);
  }
  return article;
}

std::vector<std::string> devto_tags(const std::vector<std::string>& tags) {
  std::vector<std::string> kept;
  for (const auto& tag : tags) {
    auto cleaned = ascii_alphanumerics(base::to_lower(tag));
    if (cleaned.empty() || (!kept.empty() && kept.back() == cleaned)) continue;
    kept.push_back(std::move(cleaned));
    if (kept.size() == kMostDevtoTags) break;
  }
  return kept;
}

base::Json hashnode_tags(const std::vector<std::string>& tags) {
  auto objects = base::Json::array();
  for (const auto& tag : tags) objects.push_back({{"slug", slugify_text(tag)}, {"name", tag}});
  return objects;
}

}  // namespace inkharbour
