#pragma once

// Which networks a site uses, what each accepts in a post, and where it is posted.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "src/site/site_folders.h"

namespace inkharbour {

/// The networks that the site does not hide, in the usual order.
std::vector<Network> site_networks(const ProjectConfig& config);

inline constexpr size_t kInstagramHashtagLimit = 5;

/// In characters, not bytes.
constexpr size_t network_character_limit(Network network) {
  switch (network) {
    case Network::linkedin: return 3000;
    case Network::x: return 280;
    case Network::instagram: return 2200;
    case Network::tiktok: return 4000;
  }
  std::unreachable();
}

/// What an X Premium account may post. Not held to: X's own limit is, and this one is only named beside it.
inline constexpr size_t kXPremiumCharacterLimit = 25'000;

/// What a network takes, in words and without a full stop: "Instagram takes 2,200 characters and 5
/// hashtags in a caption".
std::string network_limit_sentence(Network network);
/// "up to 25,000 with X Premium", which is said beside X's own limit.
std::string x_premium_limit_words();

/// What counts against the limit: the characters between the white space at the ends.
size_t network_text_length(std::string_view text);
bool exceeds_character_limit(Network network, std::string_view text);

/// Instagram and TikTok: the text is the caption of a photo or video, and its links can't be clicked.
constexpr bool is_caption_network(Network network) {
  return network == Network::instagram || network == Network::tiktok;
}

/// The page on which a post is written by hand.
constexpr std::string_view compose_url(Network network) {
  switch (network) {
    case Network::linkedin: return "https://www.linkedin.com/feed/?shareActive=true";
    case Network::x: return "https://x.com/compose/post";
    case Network::instagram: return "https://www.instagram.com/";
    case Network::tiktok: return "https://www.tiktok.com/tiktokstudio/upload";
  }
  std::unreachable();
}

/// Whether the word is a "#" followed by a letter or digit of any script.
bool is_hashtag(std::string_view word);
size_t count_hashtags(std::string_view text);
/// Only Instagram has a limit.
bool exceeds_hashtag_limit(Network network, std::string_view text);

}  // namespace inkharbour
