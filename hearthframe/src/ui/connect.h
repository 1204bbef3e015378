#pragma once

#include <optional>
#include <string>

#include "webui/callback.h"
#include "webui/node.h"

namespace hearthframe {

struct ConnectWindowProps {
  std::string intro;
  webui::Node extra;                       ///< Between the introduction and the first step.
  std::string example;                     ///< A request to try.
  std::optional<std::string> note_prefix;  ///< Opens the closing note.
  webui::Callback<> on_close;
};

/// The window that tells the user how to register the application with Claude or Codex.
webui::Node ConnectWindow(const ConnectWindowProps& props);

/// A block of code with a Copy button.
webui::Node Snippet(const std::string& snippet_text);

}  // namespace hearthframe
