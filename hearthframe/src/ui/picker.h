#pragma once

#include <vector>

#include "hearthframe/src/picker_request.h"
#include "platform/paths.h"
#include "webui/callback.h"
#include "webui/node.h"

namespace hearthframe {

struct FilePickerWindowProps {
  FilePickerProps request;
  /// Files that were dropped or chosen from the disk come as they are, whatever the request asks for.
  webui::Callback<std::vector<platform::Path>> on_pick;
  webui::Callback<> on_close;

  bool operator==(const FilePickerWindowProps&) const = default;
};

/// A window over the whole application that offers the media library's files, and takes others from the
/// disk into the library. It never hides itself: the screen stops rendering it.
webui::Node FilePicker(const FilePickerWindowProps& props);

}  // namespace hearthframe
