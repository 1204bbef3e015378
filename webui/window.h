#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "webui/task.h"

/// What handlers, effects and tasks can ask of the window they run in.
namespace webui {

void set_window_title(const std::string& title);
/// As if the user had closed it.
void close_window();
Result<> set_clipboard_text(const std::string& text);
/// Opens the native folder dialog in `start` (where it exists, else where the toolkit likes); none when
/// the user cancels.
Future<std::optional<std::filesystem::path>> choose_folder(const std::string& title,
                                                           const std::filesystem::path& start = {});

/// Runs JavaScript in the page, after the renders that are due, and ignores how it ends. script.h has
/// the form that answers.
void run_script(std::string source);
/// `text` as a JavaScript string literal.
std::string js_string(std::string_view text);

}  // namespace webui
