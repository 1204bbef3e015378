#include "src/screens/blog/post_body.h"

#include <fmt/core.h>

#include <algorithm>
#include <map>

#include "src/screens/helpers.h"
#include "webui/sanitize.h"
#include "webui/webui.h"

namespace inkharbour {
namespace {

using namespace webui;

bool has_picture(std::string_view html) { return html.contains("<img "); }

/// The length of the first outermost element of sanitised HTML, in which every "<" opens a tag, with the
/// text around it up to a line's end. An element that is never closed takes all the rest.
size_t first_block_length(std::string_view html) {
  static constexpr std::string_view kWithoutEndTag[] = {"br", "col", "hr", "img", "source", "wbr"};
  size_t depth = 0;
  for (size_t at = 0; (at = html.find_first_of("<\n", at)) != html.npos;) {
    if (html[at++] == '\n') {
      if (depth == 0) return at;
      continue;
    }
    const std::string_view name = html.substr(at, html.find_first_of(" >", at) - at);
    if (!name.starts_with('/')) {
      depth += !std::ranges::count(kWithoutEndTag, name);
    } else if (depth > 0) {
      --depth;
    }
    at = html.find('>', at);
  }
  return html.size();
}

struct PieceProps {
  std::string html;
  ImageOrigin origin;
  std::vector<platform::FileInfo> picture_stamps;

  bool operator==(const PieceProps&) const = default;
};

Node Piece(const PieceProps& props) {
  return div(cls("body-piece"), raw_html(embed_local_images(props.html, props.origin)));
}

}  // namespace

std::vector<std::string> cut_around_pictures(std::string_view html) {
  const std::string clean = sanitize_html(html);
  std::vector<std::string> pieces;
  bool after_text = false;
  for (std::string_view rest = clean; !rest.empty();) {
    const std::string_view block = rest.substr(0, first_block_length(rest));
    rest.remove_prefix(block.size());
    const bool is_text = !has_picture(block);
    if (!is_text || !after_text) pieces.emplace_back();
    pieces.back() += block;
    after_text = is_text;
  }
  return pieces;
}

Node post_body(std::string_view post_text, const ImageOrigin& origin) {
  // A picture is keyed by its markup, so that it stays in the page when pieces come or go above it.
  std::map<std::string, int> seen;
  return div(cls("preview-content blog-content"),
             each(cut_around_pictures(markdown_to_html(post_text)), [&](const std::string& html) {
               const std::string name = has_picture(html) ? html : "";
               return component(Piece, {html, origin, local_image_stamps(html, origin)})
                   .key(fmt::format("{} {}", seen[name]++, name));
             }));
}

}  // namespace inkharbour
