// TOML as front matter holds it, and the strings the program writes into it.

#include "base/json.h"
#include "base/toml.h"
#include "base/unicode.h"
#include "base/yaml.h"
#include "fuzz/property.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto text = input_text(data, size);
  const auto value = base::parse_any_toml(text);
  if (value) {
    FUZZ_EXPECT(value->is_object(), "a document is a table");
    (void)base::compact_json(*value);
  }

  // Whatever the quick reader takes, toml++ reads, and to the same value; every error is toml++'s.
  if (const auto quick = base::read_simple_toml(text)) {
    FUZZ_EXPECT(value, "toml++ reads what the quick reader took");
    FUZZ_EXPECT(*quick == *value, "the quick reader reads as toml++ does");
  }
  FUZZ_EXPECT(base::parse_toml(text) == value, "reading TOML gives toml++'s value or error");

  // The program writes TOML strings as the literals it writes for YAML.
  if (!base::is_valid_utf8(text)) return 0;
  const auto read = base::parse_toml("k = " + base::yaml_double_quoted(text) + "\n");
  FUZZ_EXPECT(read && base::member(*read, "k") == base::Json(text), "a written string reads back");
  return 0;
}
