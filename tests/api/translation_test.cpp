/*
 * Runs `translate_post` on a site in the sandbox against a fake gateway, and checks the draft
 * written, the prompts sent and the errors returned. A translation makes two model calls that
 * overlap, so the fixture picks each reply by the prompt's text and not by order of arrival. Tests
 * change the replies, the `on_call` hook, the post or the config first and then call `translate`,
 * which sets up the site and starts the work. How a translated file gets its name is checked
 * apart, in a table.
 */
#include "src/api/translation.h"

#include <atomic>
#include <chrono>
#include <future>

#include "platform/files.h"
#include "tests/support/fake_gateway.h"
#include "tests/support/sites.h"

namespace inkharbour {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

// Both languages list `blog`, so a French name can be taken there as well as in `fr-queue`. Drafts
// land in `fr-queue` by default, and beside the source in `blog` with `Drafts::flag`.
ProjectConfig two_languages() {
  return {.system_prompt = "Be brief.",
          .content_paths = ContentPaths{{{"en", {"queue", "blog"}}, {"fr", {"fr-queue", "blog", "fr"}}}}};
}

TEST(TranslatedFileName, SwapsTheLanguageSuffix) {
  // A suffix counts only as a whole part between dots: "leafr.md" does not end in the French one.
  // It also gains none, as "de" is not in the config. The dot in the directory "v1.2" must not be
  // taken for the start of an extension.
  const struct {
    const char *name, *from, *into, *expected;
  } cases[] = {
      {"my-post.md", "en", "fr", "my-post.fr.md"},
      {"my-post.fr.mdx", "fr", "en", "my-post.mdx"},
      {"v1.2/index.md", "en", "fr", "v1.2/index.fr.md"},
      {"leafr.md", "fr", "de", "leafr.md"},
      {"bare", "en", "fr", "bare.fr.md"},
  };
  for (const auto& [name, from, into, expected] : cases) {
    EXPECT_EQ(translated_file_name(two_languages(), name, from, into), expected);
  }
}

// The order of the members matters. The gateway's handler reads the replies and `on_call` through
// `this`, so `gateway` is declared after them and destroyed before them; `post` is built from
// `site` and must follow it.
class TranslatePost : public testing::Test {
 protected:
  TranslatePost() {
    // A fixed clock makes the dates in the drafts predictable.
    test::set_clock("2026-11-02T09:00:00");
    gateway.on("POST", gateway.kChatPath, [this](const test::ReceivedRequest& request) {
      // The hook runs while the translation waits for its answer, so a test can hold the call back
      // or change the site in the middle of the work.
      if (on_call) on_call();
      // Only the body's prompt has this phrase; the other one starts with "Translate this blog
      // post's title".
      return request.body.contains("Translate this markdown") ? body_reply : fields_reply;
    });
  }

  static test::Reply says(const std::string& text) { return test::FakeGateway::model_reply(text); }

  Result<Path> translate(const std::string& source, const ProjectConfig& config = two_languages()) {
    make_site({{"blog/tides.md", source}}, config);
    return translate_post({}, site, post, "fr");
  }

  test::Reply body_reply = says("La lune. \n");
  test::Reply fields_reply = says(R"({"title": "Marées", "description": "Pourquoi"})");
  std::function<void()> on_call;
  test::FakeGateway gateway;
  Path site = test::sandbox() / "site";
  // The held content differs from every source the tests write, so the prompt shows whether the
  // file or the held text was used.
  Post post{.path = site / "blog/tides.md", .filename = "tides.md", .lang = "en", .content = "Held."};
};

TEST_F(TranslatePost, AsksTwiceAndCarriesTheFrontMatterOver) {
  // The source uses other names for the usual fields: `summary` receives the translated
  // description and `locale` the new language. The date keeps its day-only form, the tags line
  // keeps its comment, and `status` is added at the end.
  const auto source = yaml_post(
      "title: Tides\nsummary: Why\nlocale: en\ndate: 2024-05-01\ntags: [sea] # kept", "The moon.\n");
  EXPECT_EQ(test::must(translate(source)), site / "fr-queue/tides.fr.md");
  EXPECT_EQ(test::read(site / "fr-queue/tides.fr.md"),
            yaml_post("title: \"Marées\"\nsummary: \"Pourquoi\"\nlocale: \"fr\"\ndate: 2026-11-02\n"
                      "tags: [sea] # kept\nstatus: \"draft\"",
                      "La lune. \n"));
  EXPECT_EQ(test::read(post.path), source);

  std::vector<std::string> asked;
  for (const auto& [system, user] : gateway.prompts()) {
    EXPECT_EQ(system,
              "You translate blog posts from English into French, as a native French writer would put them: "
              "natural, not word for word, with the same tone, structure and markdown. Keep code, commands, "
              "URLs, image paths and product names as they are. Be brief.");
    asked.push_back(user);
  }
  // Compared in any order, because the two calls race.
  EXPECT_THAT(
      asked,
      testing::UnorderedElementsAre(
          "Translate this markdown into French. Output ONLY the translated markdown.\n\nThe moon.\n",
          "Translate this blog post's title and description into French. Reply with ONLY a JSON object "
          "(no markdown fences): {\"title\": \"...\", \"description\": \"...\"}\n\n"
          "Title: Tides\nDescription: Why"));
}

TEST_F(TranslatePost, FlagsTheDraftAndKeepsWhatTheModelLeftOut) {
  ProjectConfig config = two_languages();
  config.drafts = Drafts::flag;
  // A code fence around the JSON is tolerated. The title is a number, so the original one stays;
  // the description is dropped, as the source has no such field.
  fields_reply = says(" ```json\n{\"title\": 1, \"description\": \"Unasked\"}\n``` ");
  const Path draft = test::must(
      translate("+++\ntitle = 'Tides'\ndate = 2024-05-01T08:00:00Z\ndraft = false\n+++\nText", config));
  EXPECT_EQ(draft, site / "blog/tides.fr.md");
  // The source's date has a time, so the new one has too, and the existing `draft` line is
  // switched on instead of a `status` being added.
  EXPECT_EQ(test::read(draft),
            "+++\ntitle = 'Tides'\ndate = \"2026-11-02T09:00:00+00:00\"\ndraft = true\n+++\nLa lune. \n");
}

TEST_F(TranslatePost, UsesTheHeldTextWhenTheFileIsGone) {
  post.path = site / "gone.md";
  EXPECT_EQ(test::read(test::must(translate(""))),
            yaml_post("title: \"Marées\"\ndate: \"2026-11-02\"\nstatus: \"draft\"", "La lune. \n"));
  EXPECT_THAT(gateway.prompts(), testing::Contains(testing::Field(&test::FakeGateway::Prompts::user,
                                                                  testing::EndsWith("\n\nHeld."))));
}

TEST_F(TranslatePost, BothCallsAreUnderWayAtOnce) {
  // Each call waits until both have arrived. Were they made one after the other, the first would
  // wait out its minute and fail the expectation. The future is shared because both handler calls
  // wait on it.
  std::atomic<int> arrived = 0;
  std::promise<void> both;
  const auto met = both.get_future().share();
  on_call = [&] {
    if (++arrived == 2) both.set_value();
    EXPECT_EQ(met.wait_for(std::chrono::minutes(1)), std::future_status::ready);
  };
  test::must(translate("Text"));
}

TEST_F(TranslatePost, AnUnusableNameCostsNoCredits) {
  for (const char* taken : {"fr-queue/tides.fr.md", "blog/tides.fr.md"}) {
    test::write(site / taken, "Mine");
    EXPECT_EQ(test::error_of(translate("Text")), "French already has tides.fr.md");
    // Without this the first file would still be there in the next round and hide whether the one
    // in `blog` is noticed.
    test::must(platform::remove_file(site / taken));
  }
  ProjectConfig config = two_languages();
  config.content_paths->langs["fr"].suffix = "/../../../out";
  EXPECT_THAT(test::error_of(translate("Text", config)), HasSubstr("suffix of French"));
  // Covers all three attempts above: a taken name and a suffix that leads out of the directory are
  // both found before the model is asked.
  EXPECT_THAT(gateway.requests(), IsEmpty());
}

TEST_F(TranslatePost, KeepsAFileThatAppearedMeanwhile) {
  // The name is still free when the work starts and is taken during the calls, so the check has to
  // hold at the moment of writing too.
  on_call = [&] { test::write(site / "fr-queue/tides.fr.md", "Mine"); };
  EXPECT_EQ(test::error_of(translate("Text")), "French already has tides.fr.md");
  EXPECT_EQ(test::read(site / "fr-queue/tides.fr.md"), "Mine");
}

TEST_F(TranslatePost, FailsWithoutWritingAndWithTheBodysErrorFirst) {
  fields_reply = says("Voilà !");
  EXPECT_THAT(test::error_of(translate("Text")),
              StartsWith("the model's title and description weren't JSON: "));
  fields_reply = {500, "no fields"};
  EXPECT_THAT(test::error_of(translate("Text")), HasSubstr("no fields"));
  // The title and description still fail as well here, so this shows which of two errors is
  // reported.
  body_reply = {500, "no body"};
  EXPECT_THAT(test::error_of(translate("Text")), HasSubstr("no body"));
  // Only the source and the config are left: none of the three failures leaves a draft behind.
  EXPECT_THAT(test::files_in(site), ElementsAre("blog/tides.md", "inkharbour.yaml"));
}

}  // namespace
}  // namespace inkharbour
