#pragma once

// Bytes as text.

#include <string>
#include <string_view>

#include "base/result.h"

namespace base {

/// Two lower-case digits a byte.
std::string hex_encode(std::string_view bytes);
/// Digits of either case. The error never quotes the text, which may be a secret.
Result<std::string> hex_decode(std::string_view text);

/// The standard alphabet, with "=" padding.
std::string base64_encode(std::string_view bytes);
/// The URL-safe alphabet, without padding.
std::string base64_url_encode(std::string_view bytes);
/// Accepts only what base64_encode writes: no white space, no missing padding.
Result<std::string> base64_decode(std::string_view text);

/// Resolves numeric references and those of the five characters of markup; others stay as written.
std::string decode_html_references(std::string_view text);

}  // namespace base
