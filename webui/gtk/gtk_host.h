#pragma once

#include "base/result.h"
#include "webui/node.h"

namespace webui {

/// Sizes are those of the inside, in logical pixels.
struct WindowOptions {
  std::string title;
  int width = 800;
  int height = 600;
  int min_width = 0;
  int min_height = 0;
  /// Gets the address of a clicked link, as written and unchecked.
  Function<void(const std::string&)> open_url;
};

/// Shows `root` in a GTK window until that is closed, then unmounts it; the caller is to end the process.
/// Blocking jobs get five seconds to finish, after which the process ends here. Fails when there is no
/// display, or when the page's process dies. Once per process, before any other thread is started.
Result<> run_window(const WindowOptions& options, Node root);

}  // namespace webui
