/*
 * Reads Markdown in two ways: a plain scan by line for the prose, and the base library's outline
 * for the links.
 */
#include "src/posts/markdown_scan.h"

#include "base/markdown.h"
#include "base/text.h"

namespace inkharbour {

std::vector<std::string_view> prose_lines(std::string_view markdown) {
  std::vector<std::string_view> prose;
  bool in_code = false;
  for (std::string_view line : base::lines(markdown)) {
    if (base::trim_start(line).starts_with("```")) {
      // Opening and closing fences aren't told apart, so a fence left open hides every line after
      // it.
      in_code = !in_code;
    } else if (!in_code) {
      prose.push_back(line);
    }
  }
  return prose;
}

std::vector<MarkdownLink> markdown_links(std::string_view markdown) {
  std::vector<MarkdownLink> links;
  for (auto& link : base::outline_markdown(markdown, /*locate=*/false).links) {
    links.push_back({std::move(link.text), link.image, std::move(link.destination)});
  }
  return links;
}

}  // namespace inkharbour
