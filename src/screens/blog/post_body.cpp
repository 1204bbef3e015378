#include "src/screens/blog/post_body.h"

#include <fmt/core.h>

#include <algorithm>
#include <map>
#include <memory>

#include "src/screens/helpers.h"
#include "webui/sanitize.h"
#include "webui/webui.h"

namespace inkharbour {
namespace {

using namespace webui;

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

Node RenderedBody(const PostBodyProps& props) { return post_body(props.text, props.origin); }

Task<> show_after_pause(Signal<std::string> shown, std::string text, std::shared_ptr<const uint64_t> latest,
                        uint64_t change) {
  AWAIT(sleep_for(kLongPostPause));
  if (*latest == change) shown.set(std::move(text));
}

}  // namespace

std::vector<std::string> cut_into_blocks(std::string_view html) {
  const std::string clean = sanitize_html(html);
  std::vector<std::string> blocks;
  for (std::string_view rest = clean; !rest.empty();) {
    const std::string_view block = rest.substr(0, first_block_length(rest));
    rest.remove_prefix(block.size());
    blocks.emplace_back(block);
  }
  return blocks;
}

Node post_body(std::string_view post_text, const ImageOrigin& origin) {
  // A piece is keyed by its markup, so that it stays in the page when pieces come or go above it. The
  // count tells equal pieces apart, and one hash that stands for two markups only costs a render.
  std::map<size_t, int> seen;
  return div(cls("preview-content blog-content"),
             each(cut_into_blocks(markdown_to_html(post_text)), [&](const std::string& html) {
               const size_t hash = std::hash<std::string>{}(html);
               return component(Piece, {html, origin, local_image_stamps(html, origin)})
                   .key(fmt::format("{:x} {}", hash, seen[hash]++));
             }));
}

Node PostBody(const PostBodyProps& props) {
  const auto shown = use_signal([&] { return props.text; });
  const auto& changes = use_once([] { return std::make_shared<uint64_t>(0); });
  use_effect(props.text, [shown, changes, text = props.text]() mutable {
    const uint64_t change = ++*changes;
    if (text.size() < kLongPostText) {
      shown.set(std::move(text));
    } else if (text != shown.peek()) {
      spawn(show_after_pause(shown, std::move(text), changes, change));
    }
  });
  return component(RenderedBody, {shown.read(), props.origin});
}

}  // namespace inkharbour
