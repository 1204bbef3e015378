#pragma once

// The window is dark, or light while the page's `body` has the class "light". It follows the system
// until the user chooses, and the choice lasts for this run only.

#include "webui/signal.h"

namespace hearthframe {

struct ThemeState {
  webui::Signal<bool> light;
  webui::Signal<bool> by_hand;  ///< The user chose, so the system is no longer followed.

  bool operator==(const ThemeState&) const = default;
};

/// For the root component.
ThemeState use_theme();

/// Switches to the other theme, as the user's choice.
void toggle_theme(const ThemeState& theme);

}  // namespace hearthframe
