#pragma once

// The program posts to none of the networks itself: it lays out what the user needs to do so.

#include <string>
#include <string_view>

#include "base/result.h"
#include "src/posts/posts.h"
#include "webui/signal.h"

namespace inkharbour {

/// Copies the text, then opens the network's compose page and shows the first media file in its folder
/// off the window's thread, as the desktop may take a moment to answer. `note` gets the line that tells
/// the user what to do next, and says what could not be opened.
void post_now_by_hand(const NetworkPost& post, webui::Signal<std::string> note);

/// Opens a web address in the browser, or else a file in its default program, off the window's thread;
/// `status` gets the error, ready to be shown, or is emptied.
void open_with_shell(std::string target, webui::Signal<std::string> status);

/// copy_to_clipboard, with an error that is ready to be shown.
Result<> copy_for_pasting(std::string_view text);

}  // namespace inkharbour
