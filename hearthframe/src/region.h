#pragma once

// The regions from which the model gateway serves.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hearthframe {

struct Region {
  std::string_view id;
  std::string_view flag;  ///< As an emoji.
  std::string_view name;
  std::string_view label;  ///< The flag and the name.

  bool operator==(const Region&) const = default;
};

inline constexpr std::array<Region, 3> kRegions{{
    {"europe", "🇪🇺", "Europe", "🇪🇺 Europe"},
    {"china", "🇨🇳", "China", "🇨🇳 China"},
    {"usa", "🇺🇸", "United States", "🇺🇸 United States"},
}};

/// White space around the id is ignored; letter case counts.
std::optional<Region> region_by_id(std::string_view id);

/// The ids that the gateway's answer reports as out of service; none when it is not the expected JSON.
std::vector<std::string> parse_regions_reply(std::string_view body);
/// Asks the gateway, blocking for up to 10 s. Without an answer every region counts as available.
std::vector<std::string> query_unavailable_regions();

}  // namespace hearthframe
