#pragma once

#include "src/site/accounts.h"
#include "webui/node.h"
#include "webui/signal.h"

namespace inkharbour {

/// The cross-posting accounts, with every secret masked. Without a blog, only the networks that take teasers.
webui::Node accounts_section(const webui::Signal<Accounts>& accounts, bool blog);

}  // namespace inkharbour
