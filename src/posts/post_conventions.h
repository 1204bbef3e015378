#pragma once

// What a new post takes from the posts a site already has, and from the rules its generator's settings
// set, so that the site builds it as it builds them.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/site/frontmatter.h"
#include "src/site/post_files.h"

namespace inkharbour {

struct PostConventions {
  std::string date_key = "date";  ///< The one most of the posts are dated with.
  bool bare_dates = false;        ///< Whether their YAML writes dates without quotes.
  std::string description_key = "description";  ///< Or summary, or excerpt, as most of them have it.
  /// The keys that choose the page's layout (layout, template) which every post has, with the value
  /// they all give them.
  FieldList layout;
  /// The marker that the site's build demands of every post, as its posts write it.
  std::optional<std::string> truncation_marker;
  /// The top-level keys that every published post has, once there are two of them.
  std::vector<std::string> shared_keys;

  bool operator==(const PostConventions&) const = default;
};

/// Of the published posts of the language's blog folder.
PostConventions read_post_conventions(const Path& site, const ProjectConfig& config, std::string_view lang);

/// The date's value as the post's `key` line has it, or as the site writes its dates where it has none.
FieldValue date_value_like(std::string_view post_text, std::string_view key, std::string date,
                           bool site_bare_dates);

/// Whether the site's build fails a post that has no truncation marker: Docusaurus with
/// `onUntruncatedBlogPosts: "throw"` and its own marker.
bool demands_truncation_marker(const Path& site, const ProjectConfig& config);
/// <!-- truncate --> or {/* truncate */}, in any spacing, where Docusaurus looks for it.
bool has_truncation_marker(std::string_view body);
/// The body with the marker after its first paragraph, or at its end.
std::string with_truncation_marker(std::string_view body, std::string_view marker);

}  // namespace inkharbour
