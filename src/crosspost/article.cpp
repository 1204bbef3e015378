/*
 * Turns a stored post into a copy that can stand on another site. The front matter gives the
 * title, description and tags; the body loses a repeated title heading, and then prefixes are
 * inserted before the addresses that need them, leaving the other Markdown as it was. A second
 * pass over the finished body can tell whether an address from the site's root is left, as happens
 * when no site address was given. The tag functions shape one tag list for two services.
 */
#include "base/markdown.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>

#include "base/json.h"
#include "base/text.h"
#include "base/unicode.h"
#include "src/crosspost/article.h"
#include "src/posts/post_changes.h"
#include "src/site/frontmatter.h"
#include "src/site/post_names.h"

namespace inkharbour {
namespace {

constexpr size_t kMostDevtoTags = 4;

/// A heading that only begins with the title is the author's own and stays.
std::string_view without_title_heading(std::string_view body, std::string_view title) {
  // Without a line break, find gives npos and the whole body is the first line.
  const auto first_line = body.substr(0, body.find('\n'));
  // The whole line has to match, apart from blanks at the end, which also covers a carriage
  // return. For the title Tea, "# Tea" goes while "# Tea at home" stays.
  if (title.empty() || base::trim_end(first_line) != fmt::format("# {}", base::trim_end(title))) return body;
  return base::trim_start(body.substr(first_line.size()), "\r\n");
}

/// Two slashes begin the name of another host.
bool is_from_site_root(std::string_view address) {
  return address.starts_with('/') && !address.starts_with("//");
}

// A colon anywhere rules the target out, which covers schemes such as mailto:. So pic.png passes,
// while /pic.png, #top and an empty target do not.
bool is_page_relative(std::string_view target) {
  return !target.empty() && !target.contains(':') && !target.starts_with('/') && !target.starts_with('#');
}

/// The body with what each position names put in before it, the rest of the text as it was.
std::string with_insertions(std::string_view body, const std::map<size_t, std::string>& insertions) {
  // Relies on the map's ascending order: each round copies the text since the last position, then
  // the addition. With X at 1, "ab" becomes "a", then "aX", then "aXb". Positions count in the
  // original body, so earlier insertions don't shift later ones.
  std::string result;
  size_t copied = 0;
  for (const auto& [at, addition] : insertions) {
    result.append(body.substr(copied, at - copied)).append(addition);
    copied = at;
  }
  return result.append(body.substr(copied));
}

/// Only destinations change: links and images as the renderer reads them, and the addresses of the HTML
/// written in the post. Code stays as it is.
std::string with_absolute_links(std::string_view body, std::string_view site_base,
                                std::string_view post_base) {
  const auto outline = base::outline_markdown(body);
  std::map<size_t, std::string> insertions;  // A definition that several links use is changed once.
  for (const auto& link : outline.links) {
    if (!link.written) continue;
    // An empty base switches off its own kind of rewriting, so a root address stays as it is when
    // the site's address is unknown. The base has no slash at its end, because the destination
    // brings its own.
    if (!site_base.empty() && is_from_site_root(link.destination)) {
      insertions.emplace(link.written->begin, site_base);
    } else if (!post_base.empty() && is_page_relative(link.destination)) {
      // A page-relative target has no leading slash, so one is added: pic.png becomes the post's
      // address, a slash and pic.png.
      insertions.emplace(link.written->begin, fmt::format("{}/", post_base));
    }
  }
  for (const auto& html : outline.html) {
    if (site_base.empty()) break;
    const std::string_view written = body.substr(html.begin, html.end - html.begin);
    for (std::string_view opener : {"src=\"", "href=\""}) {
      for (size_t at = written.find(opener); at != written.npos; at = written.find(opener, at + 1)) {
        const size_t address = at + opener.size();
        // `address` counts from the start of this HTML piece, so its place in the body is found by
        // adding `html.begin`.
        if (is_from_site_root(written.substr(address))) insertions.emplace(html.begin + address, site_base);
      }
    }
  }
  return with_insertions(body, insertions);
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
  // The title must be set by now, since it decides whether the heading goes. The heading is
  // removed before the links are outlined, so the positions found belong to the shortened body.
  article.body = with_absolute_links(without_title_heading(front_matter_body(text), article.title),
                                     base::trim_end(site_url, "/"), base::trim_end(post_url, "/"));
  return article;
}

bool leads_from_site_root(const CrosspostArticle& article) {
  // A canonical address without a scheme, an empty one included, settles the answer before the
  // body is parsed.
  if (!article.canonical_url.contains("://")) return true;
  const auto outline = base::outline_markdown(article.body);
  if (std::ranges::any_of(outline.links,
                          [](const auto& link) { return is_from_site_root(link.destination); })) {
    return true;
  }
  for (const auto& html : outline.html) {
    const std::string_view written = std::string_view(article.body).substr(html.begin, html.end - html.begin);
    for (std::string_view opener : {"src=\"", "href=\""}) {
      for (size_t at = written.find(opener); at != written.npos; at = written.find(opener, at + 1)) {
        if (is_from_site_root(written.substr(at + opener.size()))) return true;
      }
    }
  }
  return false;
}

std::vector<std::string> devto_tags(const std::vector<std::string>& tags) {
  std::vector<std::string> kept;
  for (const auto& tag : tags) {
    // "Web Dev" becomes "webdev". A tag with no ASCII letter or digit ends up empty and is
    // skipped, so it takes none of the four places.
    auto cleaned = ascii_alphanumerics(base::to_lower(tag));
    if (cleaned.empty() || (!kept.empty() && kept.back() == cleaned)) continue;
    kept.push_back(std::move(cleaned));
    if (kept.size() == kMostDevtoTags) break;
  }
  return kept;
}

base::Json hashnode_tags(const std::vector<std::string>& tags) {
  // Starting from an explicit array makes a post without tags give [] rather than null.
  auto objects = base::Json::array();
  for (const auto& tag : tags) objects.push_back({{"slug", slugify_text(tag)}, {"name", tag}});
  return objects;
}

}  // namespace inkharbour
