/*
 * Follows a model's reply from raw text to a plan, and a whole repurposing run from transcript to
 * outcome. The ReplyJson tests feed extract_reply_json directly and tell apart its three refusals:
 * no JSON, bad JSON, and JSON that holds no plan. The Repurposing tests go through a fake gateway,
 * which supplies replies and records requests.
 */
#include "src/repurpose/pipeline.h"

#include "tests/support/fake_gateway.h"
#include "tests/support/results.h"
#include "tests/support/sandbox.h"

namespace inkharbour {
namespace {

using test::error_of;
using test::must;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

TEST(ReplyJson, IsCutOutOfProseAndFences) {
  // The braces in "{T}" sit inside a string and the "x" object is nested, so stopping at the first
  // closing brace would cut the reply short.
  EXPECT_EQ(must(extract_reply_json(
                "Sure!\n```json\n{\"title\": \"{T}\", \"x\": {\"text\": \"Hi\"}}\n```\nEnjoy.")),
            (RepurposePlan{.title = "{T}", .x = "Hi"}));
  EXPECT_EQ(must(extract_reply_json(R"({"x": "Hi"})")), (RepurposePlan{.x = "Hi"}));
}

TEST(ReplyJson, Refusals) {
  // An opening brace must have a closing one somewhere after it; "}{" has both, but in the wrong
  // order.
  for (const auto* reply : {"", "Sorry.", "}{", "{\"title\":", "done}"}) {
    EXPECT_EQ(error_of(extract_reply_json(reply)), "the model's reply had no JSON in it") << reply;
  }
  for (const auto* reply :
       {"{} and a } more", "{title: 1}", R"({"clips":null})", R"({"title":"a","title":"b"})"}) {
    EXPECT_THAT(error_of(extract_reply_json(reply)),
                StartsWith("the model's reply wasn't the JSON asked for: "))
        << reply;
  }
  // These parse, but give an empty plan; a known key with an empty value doesn't help. The message
  // quotes what was held, cut after 200 characters: the 10 up to the opening quote of the note and
  // 190 of its letters.
  const std::pair<std::string, std::string> not_plans[] = {
      {"{}", "{}"},
      {R"(Here: {"answer": 42, "title": ""})", R"({"answer": 42, "title": ""})"},
      {"{\"note\": \"" + std::string(300, 'a') + "\"}", "{\"note\": \"" + std::string(190, 'a') + "…"},
  };
  for (const auto& [reply, shown] : not_plans) {
    EXPECT_EQ(error_of(extract_reply_json(reply)), "the model's reply wasn't the plan asked for: it held " + shown);
  }
}

class Repurposing : public testing::Test {
 protected:
  Result<RepurposeOutcome> run(std::string transcript) {
    return repurpose_recording(
        {}, site, {},
        {.transcript = {.text = std::move(transcript)}, .lang = "en", .networks = {Network::tiktok}});
  }

  test::FakeGateway gateway;
  Path site = test::make_folder("site");
};

TEST_F(Repurposing, AnEmptyTranscriptCostsNoCall) {
  EXPECT_EQ(error_of(run("")), "the transcript is empty");
  // The check must come before the request is sent, since a call would show up here.
  EXPECT_THAT(gateway.requests(), IsEmpty());
}

TEST_F(Repurposing, TheNoteOnALongTranscriptComesFirst) {
  gateway.reply_with({R"({"title": "Tides"})"});
  // 70000 characters is over the 60000 that are read. The reply holds just a title, so no draft is
  // made and the note on clips follows the one on the transcript.
  const auto outcome = must(run(std::string(70000, 'a')));
  EXPECT_THAT(outcome.drafts, IsEmpty());
  EXPECT_THAT(outcome.notes, ElementsAre("the transcript is long: only its first 60000 characters were read",
                                         StartsWith("only 0 usable clips")));
}

}  // namespace
}  // namespace inkharbour
