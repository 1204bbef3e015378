#pragma once

// Which texts are web addresses, and which addresses name no file of the site they appear in.

#include <optional>
#include <string>
#include <string_view>

namespace base {

/// Whether `text` begins with "http://" or "https://", its scheme in any case ("HTTPS://x" is one).
/// Nothing is asked of what follows: "https://" alone begins as one, and a caller that needs a host says so.
bool is_web_address(std::string_view text);
/// Whether `text` begins with "https://", in any case.
bool is_https_address(std::string_view text);
/// How long the "http://" or "https://" that `text` begins with is; 0 when it begins with neither.
size_t web_scheme_length(std::string_view text);
/// Where the first web address in `text` at or after `from` begins; npos when there is none.
size_t find_web_address(std::string_view text, size_t from = 0);

/// The scheme of `address`, lower-cased: what comes before its first ":" when no "/", "?" or "#" does
/// ("mailto" for "mailto:me@example.com", "" for ":x"). None for a path, "//host/x" among them.
std::optional<std::string> address_scheme(std::string_view address);
/// Whether `address` is no file of its own site to look for: it holds "://" (another host's address in
/// any scheme and case, or one handed on in its query), begins with "//" (another host on the page's
/// scheme), or is a "data:" address, in any case.
bool names_another_place(std::string_view address);

}  // namespace base
