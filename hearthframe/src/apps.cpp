/*
 * Maps application ids to display names and program files, and starts the program found.
 * launch_app checks the id before it joins it to a folder, so neither a slash nor a dot can steer
 * the path elsewhere.
 */
#include "hearthframe/src/apps.h"

#include <fmt/core.h>

#include <algorithm>

#include "base/text.h"
#include "hearthframe/src/service_addresses.h"
#include "platform/desktop.h"
#include "platform/files.h"
#include "platform/process.h"

namespace hearthframe {

std::string app_display_name(std::string_view id) {
  if (id == "inkharbour") return "Inkharbour";
  if (id == "ambrosel") return "Ambrosel";
  if (id == "tindlewave") return "Tindlewave";
  return std::string(id);
}

Result<> check_plain_name(std::string_view name) {
  const auto plain = [](char c) { return base::is_ascii_lower(c) || base::is_ascii_digit(c) || c == '-'; };
  // The empty name needs its own test, because all_of holds for an empty range.
  if (!name.empty() && std::ranges::all_of(name, plain)) return {};
  return fail(fmt::format("“{}” isn't a plain name of lower-case letters, digits and hyphens.", name));
}

Result<> launch_app(std::string_view id) {
  TRY(check_plain_name(id));
  const std::string name = app_display_name(id);
  for (const auto& folder : platform::application_folders()) {
    // For "inkharbour" this is Inkharbour/inkharbour under each folder in turn; the first that is
    // a file is started.
    const platform::Path program = folder / name / id;
    if (platform::is_file(program)) {
      return with_context(platform::start_detached({program.native()}), "Couldn't open " + name);
    }
  }
  return fail(fmt::format("{} isn't installed: get it at {}/en/apps/{}.", name, maker_site_url(), id));
}

}  // namespace hearthframe
