#pragma once

// The screens between which the main layout switches.

#include <optional>
#include <string>
#include <vector>

#include "base/names.h"
#include "src/site/site_folders.h"

namespace inkharbour {

enum class Tab { blog, linkedin, x, instagram, tiktok, board, calendar, library };
/// As stored in the user's settings. A network's tab has the network's name.
inline constexpr auto kTabKeys =
    base::enum_names<Tab>("blog", "linkedin", "x", "instagram", "tiktok", "board", "calendar", "library");
inline constexpr auto kTabLabels =
    base::enum_names<Tab>("Blog", "LinkedIn", "X", "Instagram", "TikTok", "Board", "Calendar", "Library");

/// The blog for anything that is not exactly a tab's key.
Tab parse_tab(const std::optional<std::string>& key);
Tab network_tab(Network network);
/// None for a tab that is not a network's.
std::optional<Network> tab_network(Tab tab);

/// The tabs that a site offers, in their order; never empty.
std::vector<Tab> shown_tabs(const ProjectConfig& config);

}  // namespace inkharbour
