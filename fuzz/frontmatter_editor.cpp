// The front-matter editor: after an edit the block still reads, with the new value and every other
// key as it was, and the body is untouched; where that cannot be, the edit fails.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <type_traits>

#include "base/json.h"
#include "base/text.h"
#include "base/unicode.h"
#include "fuzz/property.h"
#include "src/site/frontmatter.h"

using namespace inkharbour;

namespace {

constexpr const char* kKeys[] = {"title", "date", "draft", "tags", "media", "url", "status", "k", "description"};

std::string valid_text(FuzzedDataProvider& data, size_t most) {
  std::string text = data.ConsumeRandomLengthString(most);
  return base::is_valid_utf8(text) ? text : "x";
}

std::optional<FieldValue> value_of(FuzzedDataProvider& data) {
  switch (data.ConsumeIntegralInRange(0, 4)) {
    case 0: return std::nullopt;
    case 1: return data.ConsumeBool();
    case 2: return std::vector<std::string>{valid_text(data, 16), valid_text(data, 16)};
    case 3: return BareText{valid_text(data, 40)};
    default: return valid_text(data, 40);
  }
}

void check_edit(std::string_view text, std::string_view key, const std::optional<FieldValue>& value,
                Format format) {
  const auto before = read_front_matter(text);
  const auto edited = set_front_matter_field(text, key, value, format);
  if (std::getenv("FUZZ_SHOW")) {  // To see what a saved input does: FUZZ_SHOW=1 frontmatter_editor <file>
    std::fprintf(stderr, "key %s, value %s\n--- text:\n%s\n--- edited:\n%s\n", std::string(key).c_str(),
                 value ? base::compact_json(field_json(*value)).c_str() : "none", std::string(text).c_str(),
                 edited ? edited->c_str() : edited.error().full().c_str());
  }
  if (!before) {
    FUZZ_EXPECT(!edited, "a block that cannot be read is never edited");
    return;
  }
  if (!edited) return;  // Refused: that is always safe.

  auto expected = *before;
  expected.erase(std::string(key));
  if (value) expected.emplace(key, field_json(*value));
  const auto after = read_front_matter(*edited);
  FUZZ_EXPECT(after, "the block still reads");
  FUZZ_EXPECT(*after == expected, "the new value, and every other key as it was");

  const auto old_split = split_front_matter(text);
  const auto new_split = split_front_matter(*edited);
  if (old_split) {
    FUZZ_EXPECT(new_split && new_split->body == old_split->body, "the body stays byte for byte");
    // Lines are only taken out, and one put in: no other line is changed or made up.
    // Line ends become line feeds, and a carriage return left before one goes with it.
    const auto old_lines = base::lines(old_split->front_matter);
    const std::string new_line = value ? front_matter_line(old_split->format, key, *value) : "";
    size_t next = 0;
    for (const auto line : base::lines(new_split->front_matter)) {
      if (value && base::trim_start(line) == new_line) continue;
      while (next < old_lines.size() && base::trim_end(old_lines[next], "\r") != base::trim_end(line, "\r")) ++next;
      FUZZ_EXPECT(next < old_lines.size(), "every other line is one of the old lines, in order");
      ++next;
    }
  } else if (value) {
    FUZZ_EXPECT(new_split && new_split->body == "\n" + std::string(text), "the old text follows the new block");
  } else {
    FUZZ_EXPECT(*edited == text, "removing from a text without a block changes nothing");
  }
}

void check_body(std::string_view text, std::string_view body) {
  const auto replaced = set_post_body_text(text, body);
  const auto split = split_front_matter(text);
  if (!split) {
    FUZZ_EXPECT(replaced == body, "without a block the body is the text");
    return;
  }
  const auto head = text.substr(0, text.size() - split->body.size());
  FUZZ_EXPECT(std::string_view(replaced).starts_with(head), "the block stays byte for byte");
  FUZZ_EXPECT(front_matter_body(replaced) == base::trim_start(body, "\r\n"), "the new body reads back");
  FUZZ_EXPECT(set_post_body_text(text, front_matter_body(text)) == text, "an unchanged body changes nothing");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  FuzzedDataProvider data(bytes, size);
  const std::string key = data.PickValueInArray(kKeys);
  const auto value = value_of(data);
  const Format format = data.ConsumeBool() ? Format::yaml : Format::toml;
  const std::string body = valid_text(data, 32);
  const std::string text = data.ConsumeRemainingBytesAsString();
  if (!base::is_valid_utf8(text)) return -1;

  check_edit(text, key, value, format);
  check_body(text, body);
  return 0;
}
