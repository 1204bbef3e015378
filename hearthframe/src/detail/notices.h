#pragma once

// Messages from the maker to the users of its applications, and the list of those the user dismissed,
// which all of the maker's applications on the computer share. Nothing here reports an error: whatever
// goes wrong means that no notice is shown.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/paths.h"

namespace hearthframe {

struct Notice {
  std::string id;
  std::optional<std::vector<std::string>> apps;  ///< The applications it is for; none for all of them.
  std::string text;                              ///< "{app}" stands for the application's name.
  std::optional<std::string> link_text;
  std::optional<std::string> url;

  bool operator==(const Notice&) const = default;
};

std::optional<Notice> parse_notice(std::string_view json);
/// One request; it blocks.
std::optional<Notice> fetch_notice(const std::string& url);
/// The notice as this application shows it, or none when it is not for it or was dismissed.
std::optional<Notice> notice_for_app(const Notice& notice, std::string_view app_id, std::string_view app_name,
                                     const std::vector<std::string>& dismissed);
/// The registered application's notice, else the one for all applications, as it shows it. It blocks.
std::optional<Notice> find_notice();

/// The local data folder's tovelund/dismissed-notices.json.
std::optional<platform::Path> dismissed_notices_path();
/// Oldest first; empty when the list is missing or cannot be read.
std::vector<std::string> load_dismissed_notices();
/// Adds the id to the list. A list that cannot be read is left as it is, and the id is not kept.
void dismiss_notice(const std::string& id);

}  // namespace hearthframe
