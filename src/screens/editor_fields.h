#pragma once

// The front matter values that the editor shows as plain inputs.

#include <string>
#include <string_view>

#include "base/result.h"
#include "src/site/project_config.h"

namespace inkharbour {

/// Each exactly as its input shows it.
struct EditorFields {
  std::string title;
  std::string description;
  std::string date;
  std::string tags;  ///< Separated by commas.

  bool operator==(const EditorFields&) const = default;
};

EditorFields read_editor_fields(std::string_view text);

/// Whether a date input can be written: it is empty, or it reads as a post's date.
bool date_field_reads(std::string_view date);

/// `text` with the body replaced and the fields that differ from `loaded` written in, but for a date that
/// does not read; every other line of the front matter stays. `new_block_format` counts only when the text
/// has no front matter yet. Fails where a changed field cannot be written into the text's front matter
/// safely.
Result<std::string> write_editor_fields(std::string_view text, const EditorFields& loaded,
                                        const EditorFields& edited, std::string_view body, Format new_block_format);

}  // namespace inkharbour
