#pragma once

// The edit box of a network post, which saves as it is typed, as the blog's editor does, and never writes
// over a change made to the file elsewhere: it merges it, or shows it and keeps the user's text apart.

#include <cstdint>
#include <optional>
#include <string>

#include "base/result.h"
#include "platform/paths.h"
#include "src/site/site_folders.h"

namespace inkharbour {

using platform::Path;

struct NetworkTextEdit {
  std::string text;   ///< As the box shows it.
  std::string saved;  ///< The post's text, trimmed, as it was last read or written.
  /// For "Cancel": the text at "Edit", with what was changed elsewhere since, which Cancel must keep.
  std::string started_with;
  /// The user's text, where a change made elsewhere took its place, until it is kept.
  std::optional<std::string> set_aside;
  std::uint64_t edit_count = 0;
  std::uint64_t save_count = 0;

  bool unsaved() const { return edit_count > save_count; }
  bool operator==(const NetworkTextEdit&) const = default;
};

NetworkTextEdit start_text_edit(std::string text);

/// What the page sent, which held `before` as the page had it. Keys typed into a text that the program
/// has changed since are merged into its text; where they collide with it, it stays and the page's is
/// set aside. Counts as an edit.
void take_typed_text(NetworkTextEdit& edit, std::string value, const std::optional<std::string>& before);

/// Takes in a change made elsewhere to a box with nothing unsaved.
void follow_stored_text(NetworkTextEdit& edit, std::string_view stored);

/// Writes the box's text, trimmed, as the body of the post at `post`, unless it is blank. Where the file's
/// text changed since it was last read or written, the two are merged; where they collide, the box takes
/// the file's text and the user's is set aside.
Result<> save_text_edit(NetworkTextEdit& edit, const Path& post);

/// Writes `text` among the user's own data, in a new file named after the post, and gives its path.
Result<Path> keep_network_text(const Path& post, std::string_view text);

/// Writes the text of a new-post form that something is about to replace among the user's own data, in a
/// new file, and gives its path.
Result<Path> keep_replaced_text(Network network, std::string_view text);

}  // namespace inkharbour
