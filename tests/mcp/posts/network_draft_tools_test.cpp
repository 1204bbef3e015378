/*
 * Tests the tools that queue a post for a network, from the call to the files, the library links
 * and the model's prompts. A given body is saved as it stands apart from trimming; otherwise
 * generate asks the model for the text, which a fake gateway answers. With published_at the post
 * is recorded as already posted, and publish_post moves a queued one there later, under a name
 * that is free. Arguments and media are checked before the model is called, so a refused call
 * leaves no file and costs no prompt.
 */
#include "src/posts/posts.h"
#include "tests/support/fake_gateway.h"
#include "tests/support/library_items.h"
#include "tests/support/mcp_client.h"
#include "tests/support/sandbox.h"

namespace inkharbour {
namespace {

using base::Json;
using test::error_of;
using test::must;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Gives each test a fresh site and a separate folder of files to attach.
class NetworkDraftTools : public testing::Test {
 protected:
  void SetUp() override {
    // The site starts with its settings file alone, so tests can prove that nothing was saved by
    // finding only that file. The name Acme turns up again in the model's prompt.
    site.folder = test::make_folder("site", {{"inkharbour.yaml", "preset: inkharbour\nsite_name: Acme\n"}});
    // Photo.PNG shows how a name is changed on copying, and notes.txt is a file that exists but
    // isn't an image.
    media = test::make_folder("media", {{"Photo.PNG", "pixels"}, {"notes.txt", ""}});
  }

  // Loads the site from disk at every call, so it shows what a tool really wrote. Results taken
  // earlier don't follow later changes.
  NetworkPosts posts(Network network) const {
    return network_posts_for_lang(load_site_posts(site.folder), network, "en");
  }

  Json photo() const { return Json::array({(media / "Photo.PNG").string()}); }

  test::McpSite site;
  Path media;
};

TEST_F(NetworkDraftTools, BodyIsQueuedWithItsMediaAndReachesTheLibrary) {
  test::FakeGateway gateway;
  // The library knows the photo by its path before the call, which is what lets the new draft be
  // linked to it.
  test::put_items({test::recording("photo", media / "Photo.PNG")});
  // The body wins over generate, so no prompt is sent. Trimmed, it has 4 words, the emoji being
  // one, and 13 characters: 5 in "Été 🎉", the line break, and 7 in "is here". Accented letters and
  // the emoji count as one each, not as bytes. With no topic given, the first line becomes the
  // topic.
  const auto answer = must(
      site.call("queue_instagram", {{"body", " Été 🎉\nis here "}, {"generate", true}, {"media", photo()}}));

  const auto queue = posts(Network::instagram).queue;
  ASSERT_EQ(queue.size(), 1u);
  EXPECT_EQ(
      answer,
      (Json{{"queued", queue[0].path.string()}, {"words", 4}, {"characters", 13}, {"media", {"photo.png"}}}));
  EXPECT_EQ(queue[0].topic, "Été 🎉");
  EXPECT_EQ(test::read(queue[0].path.parent_path() / "photo.png"), "pixels");
  EXPECT_THAT(gateway.prompts(), IsEmpty());

  EXPECT_THAT(test::stored_item("photo").links,
              ElementsAre(hearthframe::library::Link{"inkharbour", "Instagram draft: Été 🎉", queue[0].path}));
  // One item was put in, so the call has added another.
  EXPECT_EQ(test::stored_ids().size(), 2u);
}

TEST_F(NetworkDraftTools, PublishedAtRecordsThePostAsPosted) {
  const auto answer = must(site.call(
      "queue_linkedin",
      {{"body", "Out"}, {"topic", "News"}, {"published_at", "2026-10-16T09:00"}, {"media", photo()}}));

  // The post skips the queue altogether, and its media are named in the answer as for a draft.
  const auto [queue, published] = posts(Network::linkedin);
  EXPECT_THAT(queue, IsEmpty());
  ASSERT_EQ(published.size(), 1u);
  EXPECT_EQ(answer, (Json{{"published", published[0].path.string()},
                          {"date", "2026-10-16T09:00"},
                          {"words", 1},
                          {"characters", 3},
                          {"media", {"photo.png"}}}));
  EXPECT_EQ(published[0].moment, parse_post_date("2026-10-16T09:00"));
}

TEST_F(NetworkDraftTools, PostThatCannotBeMarkedPostedLeavesNothingBehind) {
  // The folder for posted ones can't be made while a file has its name, so saving fails after the
  // arguments have passed.
  test::write(site.folder / "content/en/x/published", "a file in the folder's way");
  // A second try must fail in the same way; a draft or photo left by the first would also show in
  // the listing below.
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_THAT(error_of(site.call("queue_x", {{"body", "Out"}, {"published_at", "2026-10-16"}, {"media", photo()}})),
                testing::StartsWith("nothing was saved, as the post couldn't be marked posted: "));
  }
  EXPECT_THAT(test::files_in(site.folder / "content/en/x"), ElementsAre("published"));
}

TEST_F(NetworkDraftTools, ARecurringPostIsQueuedAndPostedUnderNamesOfItsOwn) {
  // Topic and body are merged over the extra arguments, so each call asks for the same file name
  // and only the date can differ.
  const auto weekly = [&](const char* more) {
    auto arguments = Json::parse(more);
    arguments.update({{"topic", "Weekly harbour update"}, {"body", "Boats in, boats out."}});
    return must(site.call("queue_linkedin", arguments));
  };
  const auto posted = [&](const std::string& filename) {
    return must(site.call("publish_post", {{"kind", "linkedin"}, {"filename", filename}}))["published"];
  };
  const Path folder = site.folder / "content/en/linkedin";
  EXPECT_EQ(weekly("{}")["queued"], (folder / "queue/weekly-harbour-update.md").string());
  EXPECT_EQ(posted("weekly-harbour-update.md"), (folder / "published/weekly-harbour-update.md").string());
  // The queue is empty again, and still the name is taken among the posted ones.
  EXPECT_EQ(weekly("{}")["queued"], (folder / "queue/weekly-harbour-update-2.md").string());
  // The plain name is taken among the posted ones and -2 is still waiting in the queue, so the
  // next free one is -3. Both folders count.
  EXPECT_EQ(weekly(R"({"published_at": "2026-10-16"})")["published"],
            (folder / "published/weekly-harbour-update-3.md").string());

  // One that was named before the names were kept apart, or by hand.
  test::write(folder / "queue/weekly-harbour-update.md", "---\ntopic: Weekly harbour update\n---\nOld\n");
  // The plain name and -3 are posted and -2 is queued, so this post has to change its name to -4
  // on the way.
  EXPECT_EQ(posted("weekly-harbour-update.md"), (folder / "published/weekly-harbour-update-4.md").string());
  // Its own place in the queue doesn't count against it, so -2 keeps its name.
  EXPECT_EQ(posted("weekly-harbour-update-2.md"), (folder / "published/weekly-harbour-update-2.md").string());
  EXPECT_THAT(test::files_in(folder / "queue"), IsEmpty());
  EXPECT_EQ(posts(Network::linkedin).published.size(), 4u);
}

TEST_F(NetworkDraftTools, TheLibraryFollowsAPostThatIsPostedUnderAnotherName) {
  test::put_items({test::recording("photo", media / "Photo.PNG")});
  must(site.call("queue_linkedin", {{"topic", "Weekly"}, {"body", "Boats"}, {"media", photo()}}));
  const Path folder = site.folder / "content/en/linkedin";
  // Written after the draft was queued as weekly.md, so the clash appears only on publishing. The
  // library link must then point to weekly-2.md and not to the post written by hand.
  test::write(folder / "published/weekly.md", "---\ntopic: Weekly\n---\nBy hand\n");
  must(site.call("publish_post", R"({"kind": "linkedin", "filename": "weekly.md"})"));
  EXPECT_THAT(test::stored_item("photo").links,
              ElementsAre(hearthframe::library::Link{"inkharbour", "LinkedIn post: Weekly",
                                                     folder / "published/weekly-2.md"}));
}

TEST_F(NetworkDraftTools, AdviceNeverRefusesThePost) {
  const auto no_media = [](const std::string& network) {
    return "no media yet: " + network +
           " shows no post without a photo or a video, so attach one with media, or the user adds it in Inkharbour";
  };
  // Each tag takes 3 characters with its space, 18 in all.
  const std::string six_tags = " #a #b #c #d #e #f";
  // The first body is exactly at the limit: 261 + 1 + 18 = 280, with é counted as one character,
  // and six tags draw no remark on X. The last goes past two limits at once, 2282 + 18 = 2300
  // characters and 6 hashtags, and its remarks are joined by semicolons. Instagram accepts five
  // tags without comment, but it and TikTok both mention missing media.
  const std::array<std::string, 3> cases[] = {
      {"queue_x", std::string(261, 'a') + "é" + six_tags, ""},
      {"queue_x", std::string(281, 'a'), "281 characters: X takes 280, longer posts only with X Premium"},
      {"queue_linkedin", std::string(3001, 'a'), "3001 characters: LinkedIn takes 3000"},
      {"queue_tiktok", "a" + six_tags, no_media("TikTok")},
      {"queue_instagram", "#a #b #c #d #e", no_media("Instagram")},
      {"queue_instagram", std::string(2282, 'a') + six_tags,
       "2300 characters: Instagram takes 2200; 6 hashtags: Instagram takes at most 5, the rest may be ignored or "
       "the post refused; " +
           no_media("Instagram")},
  };
  for (const auto& [tool, body, note] : cases) {
    // A missing note reads as empty text, so the first case expects no advice at all.
    EXPECT_EQ(must(site.call(tool, {{"body", body}})).value("note", ""), note) << tool;
  }
}

TEST_F(NetworkDraftTools, ModelWritesThePost) {
  test::FakeGateway gateway;
  // The reply has spaces around it and no link. The saved body is trimmed, and the link follows
  // after a blank line.
  gateway.reply_with({" We shipped.\n"});
  must(site.call(
      "queue_x",
      R"({"generate": true, "topic": " Launch ", "angle": "for makers", "link": "https://acme.example"})"));

  const auto queue = posts(Network::x).queue;
  ASSERT_EQ(queue.size(), 1u);
  EXPECT_EQ(queue[0].topic, "Launch");
  EXPECT_THAT(queue[0].body, testing::StartsWith("We shipped.\n\nhttps://acme.example"));
  ASSERT_EQ(gateway.prompts().size(), 1u);
  EXPECT_THAT(gateway.prompts()[0].system,
              HasSubstr("You write posts on X for Acme. Write entirely in English."));
  EXPECT_THAT(gateway.prompts()[0].user, HasSubstr("for makers"));
}

TEST_F(NetworkDraftTools, FailedModelCallLeavesNoPost) {
  const auto* arguments = R"({"generate": true, "topic": "T"})";
  // No gateway is running yet, so this call fails for want of an API key. The fake one is created
  // only afterwards, to test a failing answer from the service.
  EXPECT_THAT(error_of(site.call("queue_x", arguments)), HasSubstr("ZURO_API_KEY"));
  test::FakeGateway gateway;
  gateway.fail_with(500);
  EXPECT_THAT(error_of(site.call("queue_x", arguments)), HasSubstr("500"));
  // Not even an empty draft or a content folder's file remains after either failure.
  EXPECT_THAT(test::files_in(site.folder), ElementsAre("inkharbour.yaml"));
}

TEST_F(NetworkDraftTools, ErrorsComeInOrderAndCostNeitherAFileNorAModelCall) {
  // With the gateway in place a model call would succeed and be recorded, so the empty list of
  // prompts at the end means that none was made.
  test::FakeGateway gateway;
  const std::string no_text =
      "give body, or generate: true (with a topic and an angle) to have Inkharbour's model write it";
  const auto notes = (media / "notes.txt").string();
  // Later mistakes are put beside earlier ones to pin the order: missing text or topic is reported
  // before the date "soon", and the date before media that isn't a list. The text "true" doesn't
  // count as true for generate. Media files are opened even when the model would write the post,
  // so a wrong file is found before the model is paid for.
  const std::pair<Json, std::string> cases[] = {
      {R"({"lang": ""})"_json, "lang is required"},
      {R"({"body": " ", "published_at": "soon"})"_json, no_text},
      {R"({"generate": "true", "topic": "T"})"_json, no_text},
      {R"({"generate": true, "topic": " ", "published_at": "soon"})"_json, "generate needs a topic"},
      {R"({"generate": true, "topic": "T", "published_at": "soon", "media": 5})"_json,
       "published_at is a date like 2026-10-16, a local time like 2026-10-16T09:00 or 2026-10-16 09:00:00, or an instant with its offset like 2026-10-16T09:00Z, 2026-10-16T09:00+05:30 or 2026-10-16T09:00:00+02:00, not soon"},
      {R"({"generate": true, "topic": "T", "media": 5})"_json, "media is a list of file paths"},
      {{{"generate", true}, {"topic", "T"}, {"media", Json::array({notes})}}, "is not an image"},
      {{{"generate", true}, {"topic", "T"}, {"media", Json::array({"/gone.png"})}},
       "/gone.png is not a file"},
      {{{"body", "B"}, {"media", Json::array({notes})}}, "is not an image"},
  };
  for (const auto& [arguments, error] : cases) {
    EXPECT_THAT(error_of(site.call("queue_x", arguments)), HasSubstr(error)) << arguments;
  }
  EXPECT_THAT(test::files_in(site.folder), ElementsAre("inkharbour.yaml"));
  EXPECT_THAT(gateway.prompts(), IsEmpty());
}

}  // namespace
}  // namespace inkharbour
