/*
 * Keeps the wording, icons and style classes of each network in one constant table, and builds the
 * hover text for its character limit.
 */
#include "src/screens/channels/network_look.h"

#include "src/site/network_rules.h"

namespace inkharbour {

std::string network_limit_hint(Network network) {
  const auto sentence = network_limit_sentence(network);
  // Only X has a second limit to mention, so the others get the plain sentence.
  return network == Network::x ? sentence + "; " + x_premium_limit_words() : sentence;
}

const NetworkLook& network_look(Network network) {
  // The rows must stand in the order of Network's values, because the value itself is the index.
  // The array has the length of kNetworks: one row too many does not compile, but a missing row
  // compiles and leaves that network with empty texts.
  static constexpr NetworkLook kLooks[kNetworks.size()] = {
      {.icon = "in",
       .media_label = "Images or one video",
       .placeholder = "What you want to tell your network: the news, why it matters, a link…",
       .text_rows = "12"},
      {.icon = "𝕏",
       .icon_class = "social-icon-x",
       .media_label = "Images or one video",
       .placeholder = "Your post: one idea, short, a link if it has one…",
       .text_rows = "6"},
      {.icon = "ig",
       .icon_class = "social-icon-ig",
       .grid_class = "media-ig",
       .media_label = "Photos and videos",
       .placeholder =
           "The caption under your photo or video: a first line that stops the scroll, a few hashtags…",
       .text_rows = "12"},
      {.icon = "♪",
       .icon_class = "social-icon-tt",
       .grid_class = "media-tt",
       .media_label = "Images or one video",
       .placeholder = "The caption under your video: a hook, one idea, a few hashtags…",
       .text_rows = "12"},
  };
  return kLooks[static_cast<size_t>(network)];
}

}  // namespace inkharbour
