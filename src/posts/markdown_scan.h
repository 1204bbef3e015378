#pragma once

// A look at Markdown text that leaves code out.

#include <string>
#include <string_view>
#include <vector>

namespace inkharbour {

/// The lines outside fenced code blocks, without the fences.
std::vector<std::string_view> prose_lines(std::string_view markdown);

struct MarkdownLink {
  std::string text;  ///< For an image, its alt text.
  bool image = false;
  std::string target;  ///< As the renderer reads it: without the link's title, escapes resolved.

  bool operator==(const MarkdownLink&) const = default;
};

/// The links and images, in order, as the renderer finds them: a reference link with its definition's
/// target, and an image inside a link after that link.
std::vector<MarkdownLink> markdown_links(std::string_view markdown);

}  // namespace inkharbour
