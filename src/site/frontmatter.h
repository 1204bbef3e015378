#pragma once

// The only place that knows a post's shape: a YAML (---) or TOML (+++) block, then the body.
// Plain functions of text. Readers never fail; an edit fails rather than make a block unreadable or
// change what it did not mean to, and its caller names the file.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/json_fwd.h"
#include "base/result.h"
#include "src/site/project_config.h"

namespace inkharbour {

/// Views into the post's text.
struct FrontMatterSplit {
  std::string_view front_matter;  ///< The lines between the fences.
  std::string_view body;          ///< Everything after the closing fence's line.
  Format format;
};

using FrontMatterMap = base::JsonObject;

/// A text written without quotes where a YAML block allows it, as a site's dates may be: its own reader
/// takes 2024-05-01 for a date, and "2024-05-01" for a text. It reads back as the text.
struct BareText {
  std::string text;

  bool operator==(const BareText&) const = default;
};

/// A value to write: a text, true or false, or a list of texts.
using FieldValue = std::variant<std::string, bool, std::vector<std::string>, BareText>;
using FieldList = std::vector<std::pair<std::string, FieldValue>>;

std::optional<FrontMatterSplit> split_front_matter(std::string_view text);
/// Empty when the text has no block. Fails, saying why, when it has one that cannot be read: also
/// when its first line opens a block that no line closes.
Result<FrontMatterMap> read_front_matter(std::string_view text);
/// Empty when the text has no block or the block cannot be read.
FrontMatterMap parse_front_matter(std::string_view text);
/// The body without its leading line breaks; the whole text when there is no block.
std::string_view front_matter_body(std::string_view text);

/// A string, number or boolean, as text.
std::optional<std::string> front_matter_text(const FrontMatterMap& map, std::string_view key);
/// A boolean, or the text true or false.
std::optional<bool> front_matter_bool(const FrontMatterMap& map, std::string_view key);
/// An array's strings, or the items of a comma-separated text.
std::vector<std::string> front_matter_list(const FrontMatterMap& map, std::string_view key);

/// The value of a top-level key as its line writes it, quotes and all; none when no line has the key or
/// the value goes on over more lines.
std::optional<std::string_view> front_matter_written_value(std::string_view text, std::string_view key);

/// One line of a block, without its line end.
std::string front_matter_line(Format format, std::string_view key, const FieldValue& value);
/// The value as front matter that reads holds it: a bare text as its text.
base::Json field_json(const FieldValue& value);
std::string render_front_matter(Format format, const FieldList& fields, std::string_view body);

/// Sets one top-level key, or removes it when `value` is none; every other line stays as its author
/// wrote it. `new_block_format` counts only when the text has no block yet. Fails when the block
/// cannot be read, or would not read back with the new value and every other key as it was.
Result<std::string> set_front_matter_field(std::string_view text, std::string_view key,
                                           const std::optional<FieldValue>& value, Format new_block_format);
/// Several keys of one text changed in turn; the first change that fails stops the rest.
class FrontMatterEdit {
 public:
  FrontMatterEdit(std::string text, Format new_block_format) : text_(std::move(text)), format_(new_block_format) {}

  FrontMatterEdit& set(std::string_view key, const std::optional<FieldValue>& value);
  /// The text with every change, or the first failure.
  const Result<std::string>& result() const { return text_; }

 private:
  Result<std::string> text_;
  Format format_;
};

/// Replaces the body and keeps the block, and the line breaks after it, byte for byte.
std::string set_post_body_text(std::string_view text, std::string_view body);

}  // namespace inkharbour
