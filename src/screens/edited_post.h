#pragma once

// A post while it is being edited, and how it is kept in step with its file, which an assistant, the
// scheduler or another program may change, move or delete at any time.

#include <cstdint>
#include <optional>
#include <string>

#include "base/result.h"
#include "src/posts/posts.h"
#include "src/screens/editor_fields.h"

namespace inkharbour {

/// What the editor's inputs hold.
struct EditorInputs {
  EditorFields fields;
  std::string body;
};

enum class EditorInput { title, description, date, tags, body };

struct EditedPost {
  Path site;
  Format new_block_format = Format::yaml;
  Path path;
  std::string lang;
  std::string filename;

  /// The text that the edits are written into. A save leaves it alone, so that a field which is changed
  /// back gets its old line again.
  std::string content;
  EditorFields loaded_fields;  ///< Those of `content`.
  std::string file_text;       ///< What the file held when it was last read or written.
  EditorInputs inputs;
  EditorInputs saved_inputs;  ///< Where `inputs` differs from these, the user has something to lose.
  /// The user's text, where a change made elsewhere took its place, until it is kept.
  std::optional<std::string> set_aside;
  std::optional<Path> kept_copy;  ///< Where text set aside on this stay went.
  std::uint64_t edit_count = 0;
  std::uint64_t save_count = 0;

  bool unsaved() const { return edit_count > save_count; }
};

/// Starts from the post's `content`, which may be behind its file.
EditedPost start_editing(const Path& site, const Post& post);

/// The whole post as the editor would save it. Fails where the changed fields cannot be written into
/// the file's front matter.
Result<std::string> edited_text(const EditedPost& edited);
/// What was typed, also where it cannot be saved into the file: for the preview and for keeping.
std::string typed_text(const EditedPost& edited);

/// Takes in what the page sent for one input, which held `before` as the page had it. Typing runs ahead
/// of the program, so the page may not have taken in what the program put into the input (a change made
/// elsewhere, merged in): then the keys typed are merged into that, and where they collide with it, the
/// input keeps it and the page's text is set aside.
void take_typed(EditedPost& edited, EditorInput input, std::string value,
                const std::optional<std::string>& before);

/// Takes in what others have changed in the file and follows a draft that was published to its new
/// place. An input with unsaved changes gets the other change merged in; where the two collide, every
/// input shows the file as it is and the user's text is set aside. Fails when the file is gone or cannot
/// be read.
Result<> catch_up_with_file(EditedPost& edited);

/// Catches up, then writes. A file that is gone is not made again.
Result<> write_edited_post(EditedPost& edited);

/// For edits that cannot be saved where they belong: writes the post into a new file among the user's
/// own data, and gives its path.
Result<Path> keep_unsaved_copy(const EditedPost& edited);

/// Writes the text set aside among the user's own data, over the copy made on this stay if there is
/// one, and gives its path.
Result<Path> keep_set_aside_text(EditedPost& edited);

}  // namespace inkharbour
