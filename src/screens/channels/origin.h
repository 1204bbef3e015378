#pragma once

#include "src/posts/posts.h"
#include "webui/node.h"

namespace inkharbour {

/// For a post made from a recording: which one, the passage to cut, the words on screen and the slides.
webui::Node Origin(const RepurposeOrigin& origin);

}  // namespace inkharbour
