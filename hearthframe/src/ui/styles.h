#pragma once

// The style sheets of the shared components. Their colours come from the `--hearth-*` properties that
// the application sets on `body`.

#include <string_view>

namespace hearthframe {

/// The header, the toolbar and the general settings section: header.css.
extern const std::string_view shared_styles;
/// Wherever the library's items and their statuses are shown: library.css.
extern const std::string_view library_styles;
/// What the file picker needs on top of `dialog_styles` and `library_styles`: picker.css.
extern const std::string_view picker_styles;
/// The frame of a window over the screen, the file picker's too: dialog.css.
extern const std::string_view dialog_styles;
/// What the assistant-connection window needs on top of `dialog_styles`: connect.css.
extern const std::string_view connect_styles;
/// The update, notice and consent banners: banners.css.
extern const std::string_view banner_styles;

}  // namespace hearthframe
