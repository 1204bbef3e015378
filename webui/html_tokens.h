#pragma once

// A forgiving reader of HTML. It need not agree with a browser on broken markup, because its tokens
// are only ever written out anew.

#include <string>
#include <string_view>
#include <vector>

namespace webui {

struct HtmlToken {
  enum class Kind { text, start_tag, end_tag };

  Kind kind;
  std::string text;  ///< A text as written, or a tag's name in lower case.
  /// Names in lower case, values as written.
  std::vector<std::pair<std::string, std::string>> attributes;
};

/// Leaves out comments, declarations and the content of elements that hold no markup, such as scripts.
std::vector<HtmlToken> tokenize_html(std::string_view html);

/// Whether the element has neither content nor an end tag.
bool is_void_element(std::string_view tag);

}  // namespace webui
