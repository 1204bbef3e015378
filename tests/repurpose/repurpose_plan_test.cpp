/*
 * Reads the JSON of a plan leniently, since a model may give a list or an object where a text was
 * asked for. Most tests use plan_with to set one key to a raw JSON value and look at the field it
 * turns into: text, time, slides or blog. The last test holds the line: malformed JSON and clips
 * of the wrong shape are refused outright.
 */
#include "src/repurpose/repurpose_plan.h"

#include "tests/support/results.h"

namespace inkharbour {
namespace {

using Texts = std::vector<std::string>;

// The value goes in unescaped, so it can also carry further keys after its own, as the blog test
// does with "x".
RepurposePlan plan_with(const std::string& key, const std::string& value) {
  return test::must(read_repurpose_plan_json("{\"" + key + "\": " + value + "}"));
}

TEST(RepurposePlan, ReadsAWholeAnswer) {
  // A clip may also be a list in the order start, end, quote, hook, caption; what a short list
  // leaves out stays empty. Unknown keys such as "more" are ignored.
  const auto plan = test::must(read_repurpose_plan_json(R"({
      "title": "T", "summary": "S", "slides": ["1", "2"], "linkedin": "L", "x": "X", "instagram": "I", "more": 1,
      "clips": [{"start": 1.5, "end": 40, "quote": "q", "hook": "h", "caption": "c"}, [12, 40, "q"]],
      "blog": {"title": "BT", "summary": "BS", "body": "BB"}})"));
  EXPECT_EQ(plan, (RepurposePlan{"T",
                                 "S",
                                 {{1.5, 40, "q", "h", "c"}, {12, 40, "q"}},
                                 {"1", "2"},
                                 "L",
                                 "X",
                                 "I",
                                 BlogDraft{"BT", "BS", "BB"}}));
  EXPECT_EQ(test::must(read_repurpose_plan_json("{}")), RepurposePlan());
}

TEST(RepurposePlan, AnyValueBecomesText) {
  // A string on its own is kept as it is, but the parts of a list are trimmed and blank ones
  // dropped. An object with no known key gives its values in key order, "a" before "b". Otherwise
  // one heading and one body are picked: "title" wins over "headline", and "text" wins over "body"
  // merely by being there, even as null. Hashtags go last, on one line, with inner blanks and
  // extra # signs removed.
  const std::pair<const char*, const char*> cases[] = {
      {"null", ""},
      {"true", "true"},
      {"[3, 12.0, 12.50]", "3\n12.0\n12.5"},
      {R"(" as is ")", " as is "},
      {R"([" one ", "", ["two"]])", "one\ntwo"},
      {R"({"b": "y", "a": " x "})", "x\ny"},
      {R"({"text": "Hi", "hashtags": ["ai", " ##ml", "#", "deep learning"]})", "Hi\n#ai #ml #deeplearning"},
      {R"({"headline": "H", "title": "T", "quote": "Q", "post": "Body", "hashtags": "ai  #ml"})",
       "T\nBody\n#ai #ml"},
      {R"({"text": null, "body": "ignored", "title": "T"})", "T"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(plan_with("linkedin", value).linkedin, text) << value;
}

TEST(RepurposePlan, TimesAreNumbersOrCueTimes) {
  // Cue times add up by parts: 01:01:05,500 is 3600 + 60 + 5.5 seconds. A plain negative number
  // passes here, but not a negative cue time. A time that can't be read leaves the clip in place
  // with no start.
  const std::pair<std::string, std::optional<double>> cases[] = {
      {"-3", -3},          {R"(" 12.5s ")", 12.5}, {R"("1:05")", 65}, {R"("01:01:05,500")", 3665.5},
      {R"("-1:00")", {}},  {R"("1:2:3:4")", {}},   {R"("abc")", {}},  {R"("nan")", {}},
      {R"("inf:00")", {}}, {"true", {}},           {"[1]", {}},
  };
  for (const auto& [value, seconds] : cases) {
    EXPECT_EQ(plan_with("clips", "[{\"start\": " + value + "}]").clips.at(0).start, seconds) << value;
  }
}

TEST(RepurposePlan, AnyValueBecomesSlides) {
  // A single string is split at line breaks: the empty line in the middle stays as a slide, the
  // break at the end adds none. A null in a list also becomes an empty slide.
  const std::pair<const char*, Texts> cases[] = {{"null", {}},
                                                 {"5", {"5"}},
                                                 {R"("One\nTwo\r\n\nThree\n")", {"One", "Two", "", "Three"}},
                                                 {R"([{"text": "a"}, null])", {"a", ""}},
                                                 {R"({"2": "b", "1": "a"})", {"a", "b"}}};
  for (const auto& [value, slides] : cases) EXPECT_EQ(plan_with("slides", value).slides, slides) << value;
}

TEST(RepurposePlan, TheBlogIsADraftABodyOrNothing) {
  EXPECT_EQ(plan_with("blog", R"(["a", "b"])").blog, BlogDraft{.body = "a\nb"});
  EXPECT_EQ(plan_with("blog", "null").blog, std::nullopt);
  // A key given twice inside the blog costs just the blog. At the top level, as the next test
  // shows, it costs the whole plan.
  EXPECT_EQ(plan_with("blog", R"({"title": "a", "title": "b"}, "x": "still read")"),
            RepurposePlan{.x = "still read"});
}

TEST(RepurposePlan, RefusesWhatNoRuleAbsorbs) {
  for (const auto* text :
       {R"({"clips": null})", R"({"clips": {}})", R"({"clips": [null]})",
        R"({"clips": [[1, 2, 3, 4, 5, 6]]})", R"({"title": "a", "title": "b"})", R"("text")", "{} }"}) {
    EXPECT_FALSE(read_repurpose_plan_json(text)) << text;
  }
}

}  // namespace
}  // namespace inkharbour
