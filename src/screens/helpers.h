#pragma once

// Small functions that the screens share.

#include <string>
#include <string_view>
#include <vector>

#include "base/calendar.h"
#include "base/result.h"
#include "src/posts/posts.h"

namespace inkharbour {

/// The HTML of a post's body for the preview, without its front matter: HTML written in the post passes
/// through, and shortcodes become placeholders that name them.
std::string markdown_to_html(std::string_view post_text);

/// `wanted` when the site has that language, else the site's first, else "en".
std::string effective_lang(std::string_view wanted, const std::vector<std::string>& langs);

/// A stored date as the lists show it, "Mar 5, 14:30", with its year when that is not this one ("Jan 27,
/// 2999, 09:00"); any other text stays as it is.
std::string format_post_date(std::string_view stored);
/// A blog post's date as read, "2024-05-01" or "2024-05-01 09:30", in whatever form the post writes it;
/// the text as written when it does not read.
std::string shown_post_date(const Post& post);

/// Puts exactly this text on the system's clipboard.
Result<> copy_to_clipboard(const std::string& text);

}  // namespace inkharbour
