#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "src/posts/local_images.h"
#include "webui/node.h"

namespace inkharbour {

/// The HTML, sanitised and cut between its outermost elements, so that each element with a picture in it
/// is a piece of its own.
std::vector<std::string> cut_around_pictures(std::string_view html);

/// A post's rendered body with its local pictures. Those can weigh megabytes, so each is read and sent to
/// the page again only when its own paragraph or its file has changed.
webui::Node post_body(std::string_view post_text, const ImageOrigin& origin);

}  // namespace inkharbour
