#pragma once

#include <string>
#include <string_view>

namespace base {

/// CommonMark with tables and strikethrough, as an HTML fragment. HTML written in the text passes
/// through, so the result must be sanitised before a page of ours shows it.
std::string render_markdown(std::string_view markdown);

}  // namespace base
