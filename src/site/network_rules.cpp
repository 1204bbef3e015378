#include "src/site/network_rules.h"

#include <algorithm>

#include "base/text.h"
#include "base/unicode.h"

namespace inkharbour {

std::vector<Network> site_networks(const ProjectConfig& config) {
  std::vector<Network> shown;
  for (const auto network : kNetworks) {
    if (std::ranges::count(config.hidden_networks, kNetworkNames[network]) == 0) shown.push_back(network);
  }
  return shown;
}

size_t network_text_length(std::string_view text) { return base::char_count(base::trim(text)); }

bool exceeds_character_limit(Network network, std::string_view text) {
  return network_text_length(text) > network_character_limit(network);
}

bool is_hashtag(std::string_view word) {
  auto tag = base::strip_prefix(word, "#");
  return tag && !tag->empty() && base::is_alphanumeric(base::pop_front_char(*tag));
}

size_t count_hashtags(std::string_view text) { return std::ranges::count_if(base::words(text), is_hashtag); }

bool exceeds_hashtag_limit(Network network, std::string_view text) {
  return network == Network::instagram && count_hashtags(text) > kInstagramHashtagLimit;
}

}  // namespace inkharbour
