#include "base/toml.h"

#include "base/json.h"
#include "base/text.h"
#include "tests/support/results.h"

namespace base {
namespace {

TEST(Toml, DatesKeepTheirTextForm) {
  for (std::string text : {"1979-05-27", "07:32:00", "1979-05-27T07:32:00", "1979-05-27T07:32:00Z",
                           "1979-05-27T07:32:00.5-05:30"}) {
    EXPECT_EQ(test::must(parse_toml("d = " + text)).at("d"), text);
  }
}

TEST(Toml, ConvertsNestedValues) {
  EXPECT_EQ(compact_json(test::must(parse_toml("a = [1, 2.5, nan, true]\nt = {s = 'é'}\n[x.y]"))),
            R"({"a":[1,2.5,null,true],"t":{"s":"é"},"x":{"y":{}}})");
}

TEST(Toml, AccentedLettersAreNotWhiteSpace) {
  EXPECT_EQ(test::must(parse_toml("s = \"\"\"un \\\n  été\"\"\"")).at("s"), "un été");
}

TEST(Toml, MalformedTextsAreErrorsNotCrashes) {
  const std::string long_key = join(std::vector<std::string>(200000, "a"), ".");
  for (const std::string& text :
       std::vector<std::string>{"[=", "[[", "a = 1\na = 2", "a = 1979-05-27T", "a = 0x", "é = ж",
                                "a = " + std::string(100000, '['), long_key + " = 1"}) {
    EXPECT_FALSE(parse_toml(text)) << text.substr(0, 20);
  }
}

}  // namespace
}  // namespace base
