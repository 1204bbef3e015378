/*
 * Picks the networks a site shows and holds a post's text against what one of them accepts. The
 * checks and the sentences shown to the user read the same constants from the header, so changing
 * a limit there changes both. Length is counted in characters of the trimmed text, hashtags word
 * by word.
 */
#include "src/site/network_rules.h"

#include <fmt/core.h>

#include <algorithm>

#include "base/text.h"
#include "base/unicode.h"

namespace inkharbour {

std::vector<Network> site_networks(const ProjectConfig& config) {
  std::vector<Network> shown;
  for (const auto network : kNetworks) {
    // Names are compared exactly; a hidden name that matches no network changes nothing, and one
    // listed twice hides its network just the same.
    if (std::ranges::count(config.hidden_networks, kNetworkNames[network]) == 0) shown.push_back(network);
  }
  return shown;
}

namespace {

/// 3000 as "3,000".
std::string grouped_digits(size_t number) {
  std::string digits = std::to_string(number);
  // Going from the right keeps the positions still to come unshifted: 25000 gets its comma at 2.
  // Stopping at 3 avoids a leading comma for 280.
  for (size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

}  // namespace

std::string network_limit_sentence(Network network) {
  const auto characters = grouped_digits(network_character_limit(network));
  switch (network) {
    case Network::linkedin: return fmt::format("LinkedIn takes {} characters", characters);
    case Network::x: return fmt::format("X takes {} characters", characters);
    case Network::instagram:
      return fmt::format("Instagram takes {} characters and {} hashtags in a caption", characters,
                         kInstagramHashtagLimit);
    case Network::tiktok: return fmt::format("TikTok's app takes {} characters in a caption", characters);
  }
  std::unreachable();
}

std::string x_premium_limit_words() {
  return fmt::format("up to {} with X Premium", grouped_digits(kXPremiumCharacterLimit));
}

size_t network_text_length(std::string_view text) { return base::char_count(base::trim(text)); }

bool exceeds_character_limit(Network network, std::string_view text) {
  return network_text_length(text) > network_character_limit(network);
}

bool is_hashtag(std::string_view word) {
  auto tag = base::strip_prefix(word, "#");
  // Only the first character after the "#" decides: "#1st!" counts, while "#" alone and "##a" do
  // not.
  return tag && !tag->empty() && base::is_alphanumeric(base::pop_front_char(*tag));
}

size_t count_hashtags(std::string_view text) { return std::ranges::count_if(base::words(text), is_hashtag); }

bool exceeds_hashtag_limit(Network network, std::string_view text) {
  // Exactly five hashtags still pass.
  return network == Network::instagram && count_hashtags(text) > kInstagramHashtagLimit;
}

}  // namespace inkharbour
