// The strict JSON reader of stored records, and the tree it keeps repeated keys in.

#include "base/json.h"
#include "base/json_record.h"
#include "fuzz/property.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto text = input_text(data, size);
  const auto value = base::parse_json(text);
  const auto tree = base::parse_json_tree(text);
  FUZZ_EXPECT(value.has_value() == tree.has_value(), "both readers take the same texts");
  if (!value) return 0;

  FUZZ_EXPECT(base::to_json_value(*tree) == *value, "the tree reads as the value");
  for (const auto& written : {base::compact_json(*value), base::pretty_json(*value)}) {
    const auto again = base::parse_json(written);
    FUZZ_EXPECT(again && *again == *value, "what is written reads back");
  }
  return 0;
}
