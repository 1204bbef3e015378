#pragma once

// A light, line-by-line look at Markdown text that leaves fenced code blocks out.

#include <string>
#include <string_view>
#include <vector>

namespace inkharbour {

/// The lines outside fenced code blocks, without the fences.
std::vector<std::string_view> prose_lines(std::string_view markdown);

struct MarkdownLink {
  std::string text;  ///< For an image, its alt text.
  bool image = false;
  std::string target;  ///< Without the link's title.

  bool operator==(const MarkdownLink&) const = default;
};

/// The inline links and images, in order.
std::vector<MarkdownLink> markdown_links(std::string_view markdown);

}  // namespace inkharbour
