/*
 * Checks the three text generators from both ends: the exact request each sends to a fake gateway,
 * and what it makes of the reply. Every test sets the gateway's answer first, calls a generator,
 * then looks at the result and usually at the prompts. `expect_last_call` compares the whole body
 * of the latest request, so a changed word, space or key order fails. The last test makes the
 * gateway refuse and expects the same error from each generator.
 */
#include "src/api/writers.h"

#include "base/json.h"
#include "tests/support/fake_gateway.h"
#include "tests/support/results.h"

namespace inkharbour {
namespace {

using test::error_of;
using test::must;
using testing::AllOf;
using testing::HasSubstr;
using testing::StartsWith;

class Writers : public testing::Test {
 protected:
  // Builds the expected body by hand, with the keys of each object in alphabetical order.
  // `json_quote` escapes the quotes and line breaks of the prompts, so callers pass them as plain
  // text.
  void expect_last_call(std::string_view system, std::string_view user) {
    // Calling `back()` on an empty list is undefined, so the helper returns here if nothing was
    // sent; the calling test itself goes on.
    ASSERT_FALSE(gateway.requests().empty());
    EXPECT_EQ(gateway.requests().back().body,
              R"({"messages":[{"content":)" + base::json_quote(system) + R"(,"role":"system"},{"content":)" +
                  base::json_quote(user) + R"(,"role":"user"}],"model":"europe","temperature":0.75})");
  }

  // The title, summary, language and address stay the same, so tests of the parsing vary nothing
  // but the reply.
  Result<SocialPosts> teasers_from(std::string reply) {
    gateway.reply_with({std::move(reply)});
    return generate_teasers(access, {"Tides", "Why they turn", "de"}, "https://a.example/tides");
  }

  test::FakeGateway gateway;
  ModelAccess access{{"europe"}, "key"};
  // The braces must reach the model as they are and not be taken for a placeholder.
  ProjectConfig config{.site_name = "Acme", .system_prompt = "Be {brief}."};
};

TEST_F(Writers, BlogPostBody) {
  gateway.reply_with({"\nThe body.\n\n"});
  // Nothing is tidied here: the quotes inside the title are not escaped, an empty summary leaves
  // its line in place, a code without a known language name is used as it stands, and the reply
  // keeps its outer line breaks.
  EXPECT_EQ(must(generate_blog_post_body(access, config, {"On \"tides\"", "", "xx"})), "\nThe body.\n\n");
  expect_last_call("Be {brief}. Write entirely in xx.",
                   "Write a blog post with this title: \"On \"tides\"\"\nSummary / angle: \n\n"
                   "Output ONLY the markdown body (no frontmatter). Start directly with the first paragraph. "
                   "Structure: intro, 3-4 sections with ## headings, a conclusion. Aim for ~600-800 words.");
}

TEST_F(Writers, TeaserPrompts) {
  // The spaces around "L" survive. The config is no argument of this generator, so its system
  // prompt does not appear in the expected one.
  EXPECT_EQ(must(teasers_from(R"({"linkedin":" L ","twitter":"T"})")), (SocialPosts{" L ", "T"}));
  expect_last_call(
      "You generate social media posts to promote blog articles. Write entirely in German. Be concise, "
      "engaging, and professional. Do NOT use hashtags excessively — max 3 for LinkedIn, max 2 for Twitter/X.",
      R"(Generate social media teasers for this blog post:
Title: "Tides"
Summary: Why they turn
URL: https://a.example/tides

Reply with ONLY a JSON object (no markdown fences, no extra text):
{"linkedin": "...", "twitter": "..."}

LinkedIn: 2-3 sentences, professional tone, include the URL at the end.
Twitter/X: max 250 chars (leave room for the URL), punchy, include the URL.)");
}

TEST_F(Writers, TeasersMayComeInACodeFence) {
  const std::string object = R"({"linkedin":"L","extra":[1],"twitter":"T"})";
  // The fence may have a lowercase `json` tag or none, with or without line breaks around the
  // object. A key that is not asked for, here `extra`, is ignored.
  for (const auto& reply : {" ```json\n" + object + "\n```\n", "```" + object + "```"}) {
    EXPECT_EQ(must(teasers_from(reply)), (SocialPosts{"L", "T"})) << reply;
  }

  const auto is_parse_error = StartsWith("Failed to parse social posts JSON from LLM response: ");
  // Refused in turn: a fence that is never closed, a tag in capitals, words after the object, and
  // a fence with nothing in it.
  for (const auto& reply :
       {"```json\n" + object, "```JSON\n" + object + "\n```", object + " Enjoy!", std::string("```")}) {
    EXPECT_THAT(error_of(teasers_from(reply)), is_parse_error) << reply;
  }
  // Both posts are required, and the message names the one that is missing.
  EXPECT_THAT(error_of(teasers_from(R"({"linkedin":"L"})")), AllOf(is_parse_error, HasSubstr("twitter")));
}

TEST_F(Writers, NetworkPosts) {
  const std::string place_link =
      "Link: https://a.example\nPut this link exactly as given, on a line of its own near the end of the post. "
      "Plain text only: no markdown link, no angle brackets, no URL shortener, no other link.\n";
  const std::string link_in_bio =
      "The post is about this page: https://a.example\nDo not put the address in the caption, where it can't be "
      "clicked: say the link is in the bio instead.\n";
  // LinkedIn and X get the address in the post itself; Instagram and TikTok are told to point to
  // the bio. `link_block` and `text` differ along that line.
  const struct {
    Network network;
    std::string name, system, link_block, text;
  } cases[] = {
      {Network::linkedin, "LinkedIn",
       "You write LinkedIn posts for Acme's company page, promoting its products. Write entirely in French. "
       "Professional but engaging tone, concrete value proposition, no corporate fluff. Max 3 hashtags. 4-8 "
       "short paragraphs/lines, easy to skim.",
       place_link, "Hi\n\nhttps://a.example\n\n#sea"},
      {Network::x, "X",
       "You write posts on X for Acme. Write entirely in French. Punchy and concrete, one idea, no corporate "
       "fluff. At most 2 hashtags. At most 270 characters in all, any link included.",
       place_link, "Hi\n\nhttps://a.example\n\n#sea"},
      {Network::instagram, "Instagram",
       "You write Instagram captions for Acme. Write entirely in French. The caption goes under a photo or a "
       "video: open with a line that makes people stop scrolling, then a few short lines, warm and concrete, "
       "no corporate fluff. A few emoji at most. End with at most 5 relevant hashtags on a line of their own: "
       "Instagram takes no more. At most 2,000 characters.",
       link_in_bio, "Hi\n#sea"},
      {Network::tiktok, "TikTok",
       "You write TikTok captions for Acme. Write entirely in French. The caption goes under a video: short, "
       "casual and direct, a hook in the first line, one idea. End with 3 to 5 relevant hashtags. At most 300 "
       "characters.",
       link_in_bio, "Hi\n#sea"},
  };
  // One reply serves all four networks and has no link in it. For LinkedIn and X the expected text
  // therefore has the address added between "Hi" and the closing hashtag line; for the other two
  // the reply is only trimmed.
  gateway.reply_with({" Hi\n#sea\n"});
  for (const auto& c : cases) {
    EXPECT_EQ(
        must(write_network_post(access, config, {c.network, "fr", "Tides ", " moon", " https://a.example "})),
        c.text);
    // The link was passed with spaces around it and appears trimmed, while the title and key
    // points keep theirs: hence the space before the closing quote and the two after "points:".
    // The config's system prompt is not part of these prompts.
    expect_last_call(
        c.system, "Write a " + c.name + " post about: \"Tides \"\nAngle / key points:  moon\n" +
                      c.link_block +
                      "\nOutput ONLY the post text, ready to publish (no markdown headers, no frontmatter).");
  }
}

TEST_F(Writers, NetworkPostWithoutSiteNameOrLink) {
  gateway.reply_with({"Hi"});
  // A link of blanks alone counts as no link: the reply stays "Hi" and the prompt has no link
  // block, just one empty line before "Output ONLY". With an empty site name the text says "the
  // company".
  EXPECT_EQ(must(write_network_post(access, {}, {Network::x, "en", "Tides", "", "  "})), "Hi");
  const auto prompts = gateway.prompts().at(0);
  EXPECT_THAT(prompts.system,
              StartsWith("You write posts on X for the company. Write entirely in English. "));
  EXPECT_THAT(prompts.user, HasSubstr("\nAngle / key points: \n\nOutput ONLY"));
}

TEST_F(Writers, TheGatewaysErrorComesThroughUnchanged) {
  gateway.fail_with(429, "slow down");
  // The same string is expected three times, so no generator may put words of its own in front,
  // such as the teasers' parse message.
  const auto error = "Europe error 429 Too Many Requests: slow down";
  EXPECT_EQ(error_of(generate_blog_post_body(access, config, {})), error);
  EXPECT_EQ(error_of(generate_teasers(access, {}, "")), error);
  EXPECT_EQ(error_of(write_network_post(access, config, {})), error);
}

}  // namespace
}  // namespace inkharbour
