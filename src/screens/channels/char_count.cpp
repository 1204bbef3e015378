/*
 * Shows a text's length beside its network's limit, and marks it "over" by the same network's
 * rules, so that the same text may pass on one network and not on another.
 */
#include "src/screens/channels/char_count.h"

#include <fmt/core.h>

#include "src/site/network_rules.h"
#include "src/screens/channels/network_look.h"
#include "webui/html.h"

namespace inkharbour {

webui::Node CharCount(const CharCountProps& props) {
  using namespace webui;
  const auto& [text, network] = props;
  return span(cls("char-count", exceeds_character_limit(network, text) ? "over" : ""),
              title(network_limit_hint(network)),
              fmt::format("{} / {}", network_text_length(text), network_character_limit(network)));
}

}  // namespace inkharbour
