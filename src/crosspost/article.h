#pragma once

// A post made fit to stand on another site.

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace inkharbour {

struct CrosspostArticle {
  std::string title;
  std::string description;
  std::vector<std::string> tags;
  std::string body;           ///< Markdown.
  std::string canonical_url;  ///< The post's address on its own site.

  bool operator==(const CrosspostArticle&) const = default;
};

/// From a post's whole text. The body loses its title heading, since the other site shows the title
/// itself, and its links into the site become absolute.
CrosspostArticle absolutize_links(std::string_view text, std::string_view site_url,
                                  std::string_view post_url);

/// Whether the copy still has an address that begins at the site's root (its canonical address, a link,
/// a picture), which the other site would take for one of its own.
bool leads_from_site_root(const CrosspostArticle& article);

/// dev.to takes at most four tags, of lower-case ASCII letters and digits.
std::vector<std::string> devto_tags(const std::vector<std::string>& tags);
/// An array of objects with `slug` and `name`.
nlohmann::json hashnode_tags(const std::vector<std::string>& tags);

}  // namespace inkharbour
