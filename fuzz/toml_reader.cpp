// TOML as front matter holds it, and the strings the program writes into it.

#include "base/json.h"
#include "base/toml.h"
#include "base/unicode.h"
#include "base/yaml.h"
#include "fuzz/property.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto text = input_text(data, size);
  if (const auto value = base::parse_toml(text)) {
    FUZZ_EXPECT(value->is_object(), "a document is a table");
    (void)base::compact_json(*value);
  }

  // The program writes TOML strings as the literals it writes for YAML.
  if (!base::is_valid_utf8(text)) return 0;
  const auto read = base::parse_toml("k = " + base::yaml_double_quoted(text) + "\n");
  FUZZ_EXPECT(read && base::member(*read, "k") == base::Json(text), "a written string reads back");
  return 0;
}
