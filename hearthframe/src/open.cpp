/*
 * Checks a target before handing it to the desktop: a path must still exist, and an address must
 * pass the web address test. What the desktop then reports as a failure is wrapped with the name
 * of what couldn't be opened.
 */
#include "hearthframe/src/open.h"

#include <fmt/core.h>

#include <algorithm>

#include "base/text.h"
#include "base/unicode.h"
#include "base/web_address.h"
#include "platform/desktop.h"
#include "platform/files.h"

namespace hearthframe {
namespace {

Result<> check_still_there(const platform::Path& path) {
  if (platform::path_exists(path)) return {};
  return fail(platform::path_text(path) + " isn't there any more.");
}

}  // namespace

Result<> show_in_folder(const platform::Path& path) {
  TRY(check_still_there(path));
  return with_context(platform::reveal_path(path), "Couldn't show " + platform::path_text(path));
}

Result<> open_folder(const platform::Path& path) {
  TRY(check_still_there(path));
  return with_context(platform::open_path(path), "Couldn't open " + platform::path_text(path));
}

bool is_safe_web_url(std::string_view text) {
  const std::string_view url = base::trim(text);
  return base::is_web_address(url) &&
         url.find_first_of("\"'`|^<>") == std::string::npos &&
         std::ranges::none_of(base::to_chars(url), base::is_white_space);
}

Result<> open_url(std::string_view text) {
  const std::string address(base::trim(text));
  if (!is_safe_web_url(address)) return fail(fmt::format("Couldn't open {}: it isn't a web address", address));
  return with_context(platform::open_in_browser(address), "Couldn't open " + address);
}

}  // namespace hearthframe
