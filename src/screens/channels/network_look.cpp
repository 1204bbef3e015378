#include "src/screens/channels/network_look.h"

namespace inkharbour {

const NetworkLook& network_look(Network network) {
  static constexpr NetworkLook kLooks[kNetworks.size()] = {
      {.icon = "in",
       .media_label = "Images or one video",
       .limit_hint = "LinkedIn takes 3,000 characters",
       .placeholder = "What you want to tell your network: the news, why it matters, a link…",
       .text_rows = "12"},
      {.icon = "𝕏",
       .icon_class = "social-icon-x",
       .media_label = "Images or one video",
       .limit_hint = "X takes 280 characters; up to 25,000 with X Premium",
       .placeholder = "Your post: one idea, short, a link if it has one…",
       .text_rows = "6"},
      {.icon = "ig",
       .icon_class = "social-icon-ig",
       .grid_class = "media-ig",
       .media_label = "Photos and videos",
       .limit_hint = "Instagram takes 2,200 characters and 5 hashtags in a caption",
       .placeholder =
           "The caption under your photo or video: a first line that stops the scroll, a few hashtags…",
       .text_rows = "12"},
      {.icon = "♪",
       .icon_class = "social-icon-tt",
       .grid_class = "media-tt",
       .media_label = "Images or one video",
       .limit_hint = "TikTok's app takes 4,000 characters in a caption",
       .placeholder = "The caption under your video: a hook, one idea, a few hashtags…",
       .text_rows = "12"},
  };
  return kLooks[static_cast<size_t>(network)];
}

}  // namespace inkharbour
