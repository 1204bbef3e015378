/*
 * Filters the known networks by a site's hidden names, and counts a text's hashtags word by word.
 */
#include "src/network_rules.h"

#include <algorithm>

#include "base/text.h"
#include "base/unicode.h"

namespace inkharbour {

std::vector<Network> site_networks(const ProjectConfig& config) {
  std::vector<Network> shown;
  for (const auto network : kNetworks) {
    // A hidden name that matches no network has no effect, and the result keeps the order of
    // kNetworks.
    if (std::ranges::count(config.hidden_networks, kNetworkNames[network]) == 0) shown.push_back(network);
  }
  return shown;
}

bool is_hashtag(std::string_view word) {
  auto tag = base::strip_prefix(word, "#");
  // Only the first character after the # is judged: "#a!" passes, "##a" does not. The emptiness
  // test comes first, so a lone "#" is never popped.
  return tag && !tag->empty() && base::is_alphanumeric(base::pop_front_char(*tag));
}

size_t count_hashtags(std::string_view text) { return std::ranges::count_if(base::words(text), is_hashtag); }

}  // namespace inkharbour
