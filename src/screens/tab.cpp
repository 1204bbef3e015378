/*
 * Translates between tabs, stored keys and networks through their shared names, and lists a site's
 * tabs from its configuration.
 */
#include "src/screens/tab.h"

#include <algorithm>

namespace inkharbour {

Tab parse_tab(const std::optional<std::string>& key) {
  return kTabKeys.parse(key.value_or("")).value_or(Tab::blog);
}

// Unchecked: every network's name has to be a key in kTabKeys too.
Tab network_tab(Network network) { return *kTabKeys.parse(kNetworkNames[network]); }

std::optional<Network> tab_network(Tab tab) { return kNetworkNames.parse(kTabKeys[tab]); }

std::vector<Tab> shown_tabs(const ProjectConfig& config) {
  std::vector<Tab> tabs;
  if (config.blog) tabs.push_back(Tab::blog);
  for (Network network : kNetworks) {
    if (std::ranges::count(config.hidden_networks, kNetworkNames[network]) == 0)
      tabs.push_back(network_tab(network));
  }
  if (config.blog) tabs.push_back(Tab::board);
  tabs.insert(tabs.end(), {Tab::calendar, Tab::library});
  return tabs;
}

}  // namespace inkharbour
