#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "src/posts/local_images.h"
#include "webui/node.h"

namespace inkharbour {

/// The HTML, sanitised and cut between its outermost elements, each with the text after it up to a line's
/// end.
std::vector<std::string> cut_into_blocks(std::string_view html);

/// A post's rendered body with its local pictures, a piece per outermost element. A keystroke changes one
/// piece, and only that piece is sent to the page again: a long post stays quick to type in, and a
/// picture, which can weigh megabytes, is read and sent again only when its paragraph or its file changed.
webui::Node post_body(std::string_view post_text, const ImageOrigin& origin);

struct PostBodyProps {
  std::string text;
  ImageOrigin origin;

  bool operator==(const PostBodyProps&) const = default;
};

/// `post_body` as the preview shows it while the post is typed in. A long post is shown again only once
/// the typing pauses, so that each keystroke costs the editor alone.
webui::Node PostBody(const PostBodyProps& props);

/// From this size on, a text is shown again only after a pause.
inline constexpr size_t kLongPostText = 16 * 1024;
/// How long the typing must pause.
inline constexpr std::chrono::milliseconds kLongPostPause{300};

}  // namespace inkharbour
