#pragma once

// The plain text of a network post: its links and its topic.

#include <string>
#include <string_view>
#include <vector>

namespace inkharbour {

/// The text with `link` in it as a bare address: unwrapped where it stands in Markdown, else added as
/// a paragraph of its own before the closing hashtags. An empty link changes nothing.
std::string place_link_in_post(std::string_view text, std::string_view link);

struct LinkPiece {
  std::string_view text;
  bool is_link = false;

  bool operator==(const LinkPiece&) const = default;
};

/// The whole text as plain runs and web addresses, in order. The pieces are views into `text`.
std::vector<LinkPiece> split_text_links(std::string_view text);

/// The first line that says something, without heading marks and cut to about 60 characters.
std::string topic_from_post_text(std::string_view text);

}  // namespace inkharbour
