/*
 * Reads a small struct from JSON through `RecordReader` and checks both the values and the exact
 * error messages. The `read_json` defined here lists the fields once, and that list serves objects
 * by name and arrays by position.
 */
#include "base/json_record.h"

#include "tests/support/results.h"

namespace base {

struct Sample {
  std::string name;
  std::optional<double> width;
  // The default shows whether a field that is absent is left alone.
  std::vector<uint64_t> counts{7};
};

static Result<> read_json(const JsonTree& tree, Sample& sample) {
  // Reordering these calls changes what an array means: its first value is the name, its second
  // the width.
  return RecordReader(tree)
      .required("name", sample.name)
      .optional("width", sample.width)
      .optional("counts", sample.counts)
      .finish();
}

namespace {

using test::error_of;
using test::must;

TEST(JsonRecord, ReadsObjectsAndArrays) {
  // An unknown key is ignored even when it comes twice; a known one that comes twice is an error,
  // as the next test shows.
  const auto object = must(parse_record<Sample>(R"({"other": 1, "other": 2, "width": 3, "name": "n"})"));
  EXPECT_EQ(object.name, "n");
  EXPECT_EQ(object.width, 3.0);
  EXPECT_THAT(object.counts, testing::ElementsAre(7));

  const auto array = must(parse_record<Sample>(R"(["n", null, [1, 2]])"));
  EXPECT_EQ(array.width, std::nullopt);
  EXPECT_THAT(array.counts, testing::ElementsAre(1, 2));
}

TEST(JsonRecord, SaysWhatItRefuses) {
  // An empty name is a valid string, so the row with `-1` gets as far as `counts`.
  const std::pair<const char*, const char*> cases[] = {
      {"{}", "missing field `name`"},
      {"[]", "missing field `name`"},
      {R"({"name": "a", "name": "b"})", "duplicate field `name`"},
      {R"({"name": null})", "invalid type: null, expected a string in `name`"},
      {R"({"name": "", "counts": [-1]})",
       "invalid type: a negative number, expected a whole number in `counts`"},
      {R"(["n", 1, [], 4])", "4 values, expected at most 3"},
      {"true", "invalid type: a boolean, expected an object"},
  };
  for (auto [text, error] : cases) EXPECT_EQ(error_of(parse_record<Sample>(text)), error);
}

}  // namespace
}  // namespace base
