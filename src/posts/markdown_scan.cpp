#include "src/posts/markdown_scan.h"

#include "base/text.h"

namespace inkharbour {
namespace {

void add_links(std::string_view rest, std::vector<MarkdownLink>& links) {
  while (const auto opened = base::split_once(rest, "[")) {
    const auto text = base::split_once(opened->second, "](");
    if (!text) return;
    const auto destination = base::split_once(text->second, ")");
    if (!destination) return;
    const auto words = base::words(destination->first);
    links.push_back({.text = std::string(text->first),
                     .image = opened->first.ends_with('!'),
                     .target = std::string(words.empty() ? "" : words.front())});
    rest = destination->second;
  }
}

}  // namespace

std::vector<std::string_view> prose_lines(std::string_view markdown) {
  std::vector<std::string_view> prose;
  bool in_code = false;
  for (std::string_view line : base::lines(markdown)) {
    if (base::trim_start(line).starts_with("```")) {
      in_code = !in_code;
    } else if (!in_code) {
      prose.push_back(line);
    }
  }
  return prose;
}

std::vector<MarkdownLink> markdown_links(std::string_view markdown) {
  std::vector<MarkdownLink> links;
  for (std::string_view line : prose_lines(markdown)) add_links(line, links);
  return links;
}

}  // namespace inkharbour
