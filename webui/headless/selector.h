#pragma once

#include "webui/headless/dom.h"

namespace webui::headless {

/// The elements within `scope` that match, in document order. Throws on a selector it cannot read.
std::vector<DomNode*> select_all(const DomNode& scope, std::string_view selector);

}  // namespace webui::headless
