/*
 * Decides how a library item opens: through the caller's own handler, by a hand-off to another
 * application, or as its main file. The calls narrow from open_item_file_or_say to open_item to
 * open_library_item.
 */
#include "hearthframe/src/ui/library_open.h"

#include "base/json.h"
#include "hearthframe/src/apps.h"
#include "hearthframe/src/handoff.h"
#include "hearthframe/src/open.h"

namespace hearthframe {

Result<> open_library_item(std::string_view this_app, std::string_view target_app, const std::string& target,
                           const OpenHandler& on_open) {
  if (target_app == this_app) {
    on_open(target);
    return {};
  }
  // Written before the launch, so that it is there when the application starts; if the write
  // fails, TRY returns and nothing is launched.
  TRY(handoff_write(target_app, "open", this_app, {{"open", target}}));
  return launch_app(target_app);
}

Result<> open_item(std::string_view this_app, const library::Item& item, const OpenHandler& on_open) {
  if (item.app != library::kLibraryApp && !item.open.empty()) {
    return open_library_item(this_app, item.app, item.open, on_open);
  }
  const library::File* file = main_file_of_item(item);
  if (!file) return fail("It has no file to open.");
  return open_folder(file->path);
}

void open_item_file_or_say(std::string this_app, library::Item item, OpenHandler on_open, OpenDone done) {
  if (item.status == library::Status::planned && item.files.empty()) return done({});
  // The application's own handler is for the window's thread.
  if (item.app == this_app && !item.open.empty()) return done(open_item(this_app, item, on_open));
  // No handler is needed here: an item of this_app with an open text has returned above.
  open_in_background([=] { return open_item(this_app, item, {}); }, std::move(done));
}

}  // namespace hearthframe
