// A media library item as another of the maker's apps may have written it.

#include "fuzz/property.h"
#include "hearthframe/src/library/item_files.h"

using namespace hearthframe::library;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto item = read_item_json(input_text(data, size));
  if (!item) return 0;
  const auto written = write_item_json(*item);
  if (!written) return 0;  // An item that cannot be written is refused, not written wrongly.
  const auto again = read_item_json(*written);
  FUZZ_EXPECT(again && *again == *item, "an item reads back as it was written");
  return 0;
}
