// The plan read straight from its text, against the strict reader of stored records: whatever the direct
// read takes, the strict one reads the same, and the two together fail as the strict one alone.

#include "base/json_record.h"
#include "fuzz/property.h"
#include "src/posts/plan_reading.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace inkharbour;
  const auto text = input_text(data, size);
  const auto strict = base::parse_record<Plan>(text);
  if (const auto plain = read_plain_plan(text)) {
    FUZZ_EXPECT(strict && *strict == *plain, "the direct read gives what the strict reader gives");
  }
  const auto read = parse_plan(text);
  FUZZ_EXPECT(read.has_value() == strict.has_value(), "both take the same texts");
  FUZZ_EXPECT(read ? *read == *strict : read.error().full() == strict.error().full(),
              "both read the same plan or say the same");
  return 0;
}
