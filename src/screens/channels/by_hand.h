#pragma once

// The program posts to none of the networks itself: it lays out what the user needs to do so.

#include <string>
#include <string_view>

#include "base/result.h"
#include "src/posts/posts.h"

namespace inkharbour {

/// Copies the text, opens the network's compose page and shows the first media file in its folder.
/// Gives the line that tells the user what to do next.
std::string post_now_by_hand(const NetworkPost& post);

/// Opens a file in its default program, or a web address in the browser. The error is ready to be shown.
Result<> open_with_shell(std::string_view target);

/// copy_to_clipboard, with an error that is ready to be shown.
Result<> copy_for_pasting(std::string_view text);

}  // namespace inkharbour
