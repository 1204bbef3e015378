#pragma once

#include <string>
#include <vector>

#include "webui/node.h"
#include "webui/signal.h"

namespace inkharbour {

struct LangTabsProps {
  std::vector<std::string> langs;
  webui::Signal<std::string> lang;  ///< May be empty, or a language the site does not have.

  bool operator==(const LangTabsProps&) const = default;
};

/// One tab per language; nothing when there is no choice to make.
webui::Node LangTabs(const LangTabsProps& props);

}  // namespace inkharbour
