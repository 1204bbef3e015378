#pragma once

// Opening the library's items. An error's full text is ready to be shown.

#include <string>
#include <string_view>

#include "base/result.h"
#include "hearthframe/src/library/item.h"
#include "hearthframe/src/ui/opening.h"
#include "webui/callback.h"

namespace hearthframe {

/// How the application that shows the library opens something of its own, named in its own terms.
using OpenHandler = webui::Callback<std::string>;

/// Opens `target` in `target_app`: through `on_open` when that is `this_app`, else by leaving it a
/// hand-off and starting it.
Result<> open_library_item(std::string_view this_app, std::string_view target_app, const std::string& target,
                           const OpenHandler& on_open);

/// Opens the item in the application it belongs to or, failing an `open` text, its main file.
Result<> open_item(std::string_view this_app, const library::Item& item, const OpenHandler& on_open);

/// The same, except that an idea without files has nothing to open yet, which is no error. What may wait
/// for the desktop runs on the blocking pool (ui/opening.h), and `done` gets the outcome.
void open_item_file_or_say(std::string this_app, library::Item item, OpenHandler on_open, OpenDone done);

}  // namespace hearthframe
