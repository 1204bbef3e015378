// YAML as the program reads it (front matter and its own settings file), and the scalars it writes.

#include "base/json.h"
#include "base/unicode.h"
#include "base/yaml.h"
#include "fuzz/property.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto text = input_text(data, size);
  auto document = base::parse_yaml(text);
  const auto value =
      document ? base::yaml_to_json(*std::move(document)) : Result<base::Json>(fail(document.error()));
  if (value) (void)base::compact_json(*value);

  // Whatever the quick reader takes, libyaml reads, and to the same value; every error is libyaml's.
  if (const auto quick = base::read_simple_yaml(text)) {
    FUZZ_EXPECT(value, "libyaml reads what the quick reader took");
    FUZZ_EXPECT(*quick == *value, "the quick reader reads as libyaml does");
  }
  FUZZ_EXPECT(base::read_yaml(text) == value, "reading YAML gives libyaml's value or error");

  // Whatever text is written as a scalar reads back as the same text.
  if (!base::is_valid_utf8(text)) return 0;
  for (const auto& written : {base::yaml_double_quoted(text), base::yaml_inline_scalar(text), base::yaml_scalar(text, 0)}) {
    auto node = base::parse_yaml("k: " + written + "\n");
    FUZZ_EXPECT(node, "a written scalar is YAML");
    const auto read = base::yaml_to_json(*std::move(node));
    FUZZ_EXPECT(read && base::member(*read, "k") == base::Json(text), "a written scalar reads back");
  }
  return 0;
}
