/*
 * Classifies addresses by comparing text, without parsing host or path. The web address test and
 * the search both rest on web_scheme_length, so they agree on what counts.
 */
#include "base/web_address.h"

#include "base/text.h"

namespace base {
namespace {

bool starts_with_in_any_case(std::string_view text, std::string_view lower_prefix) {
  // Only `text` is lowered, so the prefix must be given in lower case.
  return text.size() >= lower_prefix.size() && ascii_lower(text.substr(0, lower_prefix.size())) == lower_prefix;
}

}  // namespace

bool is_web_address(std::string_view text) { return web_scheme_length(text) != 0; }

bool is_https_address(std::string_view text) { return starts_with_in_any_case(text, "https://"); }

size_t web_scheme_length(std::string_view text) {
  for (std::string_view scheme : {"https://", "http://"}) {
    if (starts_with_in_any_case(text, scheme)) return scheme.size();
  }
  return 0;
}

size_t find_web_address(std::string_view text, size_t from) {
  for (size_t at = from; at < text.size(); ++at) {
    if ((text[at] == 'h' || text[at] == 'H') && is_web_address(text.substr(at))) return at;
  }
  return std::string_view::npos;
}

std::optional<std::string> address_scheme(std::string_view address) {
  const size_t end = address.find_first_of(":/?#");
  // The first delimiter decides: "a/b:c" stops at the slash and has no scheme.
  if (end == address.npos || address[end] != ':') return std::nullopt;
  return ascii_lower(address.substr(0, end));
}

bool names_another_place(std::string_view address) {
  return address.contains("://") || address.starts_with("//") || address_scheme(address) == "data";
}

}  // namespace base
