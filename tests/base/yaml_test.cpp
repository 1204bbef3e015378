#include "base/yaml.h"

#include <fmt/format.h>

#include "base/json.h"
#include "tests/support/results.h"

namespace base {
namespace {

using test::error_of;
using test::must;

std::string as_json(std::string_view yaml) {
  return compact_json(must(yaml_to_json(must(parse_yaml(yaml)))));
}

TEST(Yaml, ResolvesPlainScalarsByTheCoreSchema) {
  EXPECT_EQ(as_json("[True, FALSE, ~, Null, +12, -3, 0x1f, 0o17, 2.5, 1e3, .inf, -.inf, .nan]"),
            "[true,false,null,null,12,-3,31,15,2.5,1000.0,null,null,null]");
  EXPECT_EQ(as_json("[yes, 2024-05-01, 1_000, 1.2.3, nan, inf, ., '1', \"true\", !!str 5]"),
            R"(["yes","2024-05-01","1_000","1.2.3","nan","inf",".","1","true","5"])");
  EXPECT_EQ(as_json("a: &x [1]\nb: *x\n3: z\nc:"), R"({"3":"z","a":[1],"b":[1],"c":null})");
}

TEST(Yaml, RefusesTextsThatWouldExhaustIt) {
  std::string laughs = "a0: &a0 [x, x]\n";
  for (int i = 1; i < 60; ++i) laughs += fmt::format("a{0}: &a{0} [*a{1}, *a{1}]\n", i, i - 1);
  EXPECT_EQ(error_of(parse_yaml(laughs)), "aliases expand too far");

  std::string chain = "a0: &a0 x\n";
  for (int i = 1; i < 200; ++i) chain += fmt::format("a{0}: &a{0} [*a{1}]\n", i, i - 1);
  EXPECT_EQ(error_of(parse_yaml(chain)), "nested too deeply");
  EXPECT_EQ(error_of(parse_yaml(std::string(100000, '['))), "nested too deeply");
  EXPECT_EQ(error_of(parse_yaml("a: &self [*self]")), "unknown anchor");
}

}  // namespace
}  // namespace base
