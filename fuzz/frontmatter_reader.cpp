// A post's front matter as the loader reads it, dates included.

#include <cstdint>

#include "base/json.h"
#include "base/unicode.h"
#include "fuzz/property.h"
#include "src/site/frontmatter.h"
#include "src/site/post_dates.h"

using namespace inkharbour;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto text = input_text(data, size);
  // Returning -1 also keeps the input out of libFuzzer's corpus.
  if (!base::is_valid_utf8(text)) return -1;  // The loader reads no further.

  const auto split = split_front_matter(text);
  const auto read = read_front_matter(text);
  // Fails only when nothing was read, no block was split off and the body is empty too.
  FUZZ_EXPECT(read || split || !front_matter_body(text).empty(), "a refusal has a reason in the text");
  const FrontMatterMap map = parse_front_matter(text);
  FUZZ_EXPECT(read ? map == *read : map.empty(), "parse_front_matter is read_front_matter or empty");

  const auto body = front_matter_body(text);
  FUZZ_EXPECT(text.ends_with(body), "the body is the end of the text");
  // A suffix, not equality: the split's body may still begin with line breaks that
  // front_matter_body drops.
  if (split) FUZZ_EXPECT(split->body.ends_with(body), "the body lies after the block");

  // Each key is read as text, flag and list whatever its value holds; the first two calls are
  // there only to run.
  for (const auto& [key, value] : map) {
    (void)front_matter_text(map, key);
    (void)front_matter_bool(map, key);
    for (const auto& item : front_matter_list(map, key)) FUZZ_EXPECT(base::is_valid_utf8(item), "list items are text");
  }
  // Having no moment is fine; one that is given must fall on a day that exists.
  if (const auto moment = post_publish_moment(map)) FUZZ_EXPECT(moment->date.ok(), "a moment has a real day");
  if (const auto date = front_matter_text(map, "date")) {
    if (const auto moment = parse_date_argument(*date)) FUZZ_EXPECT(moment->date.ok(), "an argument's day is real");
  }
  return 0;
}
