#include "webui/gtk/page_protocol.h"

#include <gmock/gmock.h>

#include "base/json.h"

namespace webui::gtk {
namespace {

// bridge.js sends what a field held before an input as the part that differs from its new value, in
// UTF-16 units, which the program counts in the value's UTF-8 bytes.
TEST(PageProtocol, AnInputsEarlierValueIsPutBackFromThePartItChanged) {
  struct Case {
    const char* message;
    std::optional<std::string> before;
  };
  const Case cases[] = {
      {R"({"before": "whole"})", "whole"},
      {R"({})", std::nullopt},
      {R"({"beforeChange": [8, 0, ""]})", "é😀 a😀b"},   // "y" typed at the end
      {R"({"beforeChange": [7, 1, ""]})", "é😀 a😀y"},   // "b" typed before it
      {R"({"beforeChange": [1, 2, "xx"]})", "éxxby"},  // "xx" replaced by "😀 a😀"
      {R"({"beforeChange": [0, 0, "all"]})", "all"},
      {R"({"beforeChange": [9, 0, ""]})", "é😀 a😀by"},
      {R"({"beforeChange": [0, 4, ""]})", "😀by"},
      {R"({"beforeChange": [2, 0, ""]})", std::nullopt},   // within 😀
      {R"({"beforeChange": [0, 3, ""]})", std::nullopt},   // within the second 😀
      {R"({"beforeChange": [10, 0, ""]})", std::nullopt},  // past the end
      {R"({"beforeChange": [8, 4, ""]})", std::nullopt},   // the two ends overlap
      {R"({"beforeChange": [-1, 0, ""]})", std::nullopt},
      {R"({"beforeChange": [0, 0]})", std::nullopt},
  };
  for (const auto& [message, before] : cases) {
    base::Json json = base::parse_json(message).value();
    json["type"] = "input";
    json["value"] = "é😀 a😀by";
    const auto event = read_event(json);
    ASSERT_TRUE(event) << message;
    EXPECT_EQ(event->event.value, "é😀 a😀by") << message;
    EXPECT_EQ(event->event.value_before, before) << message;
  }
}

}  // namespace
}  // namespace webui::gtk
