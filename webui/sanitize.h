#pragma once

#include <string>
#include <string_view>

namespace webui {

/// `html` with only the tags and attributes of ordinary prose. Nothing in the result runs a script,
/// embeds a page, takes input or can pass for the program's own elements (no ids, styles or classes but
/// a code block's language). Addresses are relative, http(s), mailto for links, or data for pictures.
std::string sanitize_html(std::string_view html);

}  // namespace webui
