#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "src/crosspost/target.h"
#include "src/screens/edited_post.h"
#include "webui/signal.h"

namespace inkharbour {

/// The post editor's cells. The main layout holds them, so that the list can have a post saved before it
/// publishes it, and so that a send or a translation is still known to run after a visit to another tab.
struct EditorState {
  webui::Signal<std::optional<EditedPost>> post;  ///< None while no editor is shown.
  webui::Signal<std::uint64_t> posts_opened;      ///< Tells one stay of a post in the editor from the next.
  webui::Signal<std::string> status;              ///< The outcome of the last action.
  webui::Signal<std::string> file_error;          ///< Why the post's file can't be read or written.
  webui::Signal<bool> translating;
  webui::Signal<std::optional<CrosspostTarget>> sending;

  bool operator==(const EditorState&) const = default;
};

}  // namespace inkharbour
