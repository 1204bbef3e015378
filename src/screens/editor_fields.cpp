/*
 * Reads four front matter values as plain strings and writes the changed ones back. Both
 * directions look up the date and description keys in the same way, so a value returns to the key
 * it came from. `loaded` must be what read_editor_fields gave for the same `text`, or unchanged
 * fields would be taken for edits.
 */
#include "src/screens/editor_fields.h"

#include "base/json.h"
#include "base/text.h"
#include "src/posts/post_changes.h"
#include "src/posts/post_conventions.h"
#include "src/site/frontmatter.h"
#include "src/site/post_dates.h"

namespace inkharbour {

namespace {

/// The key that dates the post: date, or pubDate and the like where the site's posts use those.
std::string date_key_of(const FrontMatterMap& map) {
  return post_date_key(map, any_post_dating()).value_or("date");
}

}  // namespace

EditorFields read_editor_fields(std::string_view text) {
  const FrontMatterMap map = parse_front_matter(text);
  return {.title = front_matter_text(map, "title").value_or(""),
          .description = front_matter_text(map, description_key(text)).value_or(""),
          .date = front_matter_text(map, date_key_of(map)).value_or(""),
          .tags = base::join(front_matter_list(map, "tags"), ", ")};
}

bool date_field_reads(std::string_view date) {
  // Blank passes, so that a date can be cleared.
  return base::is_blank(date) || parse_post_date(date).has_value();
}

Result<std::string> write_editor_fields(std::string_view text, const EditorFields& loaded,
                                        const EditorFields& edited, std::string_view body, Format new_block_format) {
  FrontMatterEdit edit{std::string(text), new_block_format};
  const auto trimmed = [](std::string_view field) { return std::string(base::trim(field)); };

  // Compared untrimmed with what was loaded, so a field the user left alone is not rewritten.
  if (edited.title != loaded.title) edit.set("title", trimmed(edited.title));
  if (edited.description != loaded.description) edit.set(description_key(text), trimmed(edited.description));
  if (edited.date != loaded.date && date_field_reads(edited.date)) {
    const std::string key = date_key_of(parse_front_matter(text));
    edit.set(key, date_value_like(text, key, trimmed(edited.date), false));
  }
  if (edited.tags != loaded.tags) edit.set("tags", base::split_comma_list(edited.tags));
  // The body goes into the text that already has the new fields; if those can't be written, the
  // error returns first.
  return set_post_body_text(TRY(edit.result()), body);
}

}  // namespace inkharbour
