/*
 * Calls the schedule_post and set_date tools on a sample site and checks the answers together with
 * what ends up on disk. A scheduled time goes into the plan, which load_plan and
 * load_network_publish_at read back, while set_date writes into the post's own front matter.
 * SchedulePost and SetDate are two names for one fixture, so GoogleTest reports them as separate
 * suites and both can have a test called Refusals. Within a test the calls build on one another,
 * so their order matters.
 */
#include "platform/clock.h"
#include "src/posts/plan.h"
#include "tests/mcp/site_test.h"

namespace test {
namespace {

using base::Json;
using SchedulePost = McpSiteTest;
using SetDate = McpSiteTest;

TEST_F(SchedulePost, ChangesWhatIsGivenOfABlogDraftsEntry) {
  // The steps change one entry in turn, so each expected value includes what earlier steps left.
  // The second gives only a stage and keeps the time; the third clears the time with an empty
  // string and keeps the stage. A bare date means midnight, blanks around it are dropped, and
  // seconds are cut: 09:00:30 is kept as 09:00.
  const std::tuple<const char*, std::string, Json> steps[] = {
      {R"({"filename":"neap.md","publish_at":" 2099-11-02 "})", "draft", "2099-11-02T00:00"},
      {R"({"filename":"neap.md","stage":"review"})", "review", "2099-11-02T00:00"},
      {R"({"filename":"neap.md","publish_at":""})", "review", nullptr},
      {R"({"filename":"neap.md","stage":"idea","publish_at":"2099-11-02T09:00:30"})", "idea",
       "2099-11-02T09:00"},
  };
  for (const auto& [arguments, stage, publish_at] : steps) {
    EXPECT_EQ(must(site.call("schedule_post", arguments)),
              Json({{"post", "neap.md"}, {"stage", stage}, {"publish_at", publish_at}}));
  }
}

TEST_F(SchedulePost, ATimeWithAnOffsetIsTheInstantItNames) {
  // In mid-October Paris is still on summer time, two hours ahead of UTC, so 09:00Z becomes 11:00.
  // The plan keeps that local time without an offset; the front matter checked below keeps +02:00
  // with it.
  set_env("TZ", "Europe/Paris");
  EXPECT_EQ(must(site.call("schedule_post", R"({"filename":"neap.md","publish_at":"2099-10-16T09:00:00Z"})"))
                ["publish_at"],
            "2099-10-16T11:00");
  must(site.call("set_date", R"({"filename":"spring.md","date":"2026-10-16T09:00:00Z"})"));
  EXPECT_THAT(read(en("blog/spring.md")), testing::HasSubstr("date: 2026-10-16T11:00:00+02:00\n"));
}

TEST_F(SchedulePost, AnInstantWithoutSecondsIsTakenToo) {
  set_env("TZ", "Europe/Paris");
  // In January Paris is one hour ahead of UTC, so 09:00Z is 10:00 there.
  EXPECT_EQ(must(site.call("schedule_post",
                           R"({"filename":"neap.md","publish_at":"2099-01-05T09:00Z"})"))["publish_at"],
            "2099-01-05T10:00");
  // 09:00+05:30 is 03:30 in UTC, and so 04:30 in Paris.
  EXPECT_EQ(must(site.call("schedule_post",
                           R"({"filename":"neap.md","publish_at":"2099-01-05T09:00+05:30"})"))["publish_at"],
            "2099-01-05T04:30");
  must(site.call("set_date", R"({"filename":"spring.md","date":"2027-01-05T09:00+05:30"})"));
  EXPECT_THAT(read(en("blog/spring.md")), testing::HasSubstr("date: 2027-01-05T04:30:00+01:00\n"));
  must(site.call("publish_post", R"({"filename":"neap.md","published_at":"2027-01-05T09:00Z"})"));
  EXPECT_THAT(read(en("blog/neap.md")), testing::HasSubstr("2027-01-05"));
}

TEST_F(SchedulePost, PutsANetworkDraftOnTheCalendarAndTakesItOff) {
  // Loads the plan from the site folder at each use, so the test sees what was stored and not only
  // what the tool answered. It is empty when the draft has no time.
  const auto planned = [&] {
    return inkharbour::load_network_publish_at(site.folder, inkharbour::Network::instagram, "en", "dawn.md");
  };
  // A null stage counts as not given. A stage of 3 on a network draft is refused, as Refusals
  // shows.
  EXPECT_EQ(must(site.call("schedule_post", R"({"filename":"dawn.md","kind":"instagram","stage":null,
                                                "publish_at":"2026-11-02 09:00"})")),
            Json({{"post", "dawn.md"},
                  {"publish_at", "2026-11-02T09:00"},
                  {"note",
                   "Inkharbour can't post to Instagram: the date puts the draft on the calendar. Once it "
                   "is posted, publish_post with kind instagram records it."}}));
  EXPECT_EQ(planned(), "2026-11-02T09:00");

  // A blank string takes the draft off the calendar, as an empty one clears a blog draft's time.
  must(site.call("schedule_post", R"({"filename":"dawn.md","kind":"instagram","publish_at":" "})"));
  EXPECT_EQ(planned(), std::nullopt);

  // Only the calendar holds it, so a day gone by is one like any other.
  must(site.call("schedule_post", R"({"filename":"dawn.md","kind":"instagram","publish_at":"2020-01-01T09:00"})"));
  EXPECT_EQ(planned(), "2020-01-01T09:00");
}

TEST_F(SchedulePost, ABlogDraftsTimeMustBeToComeAsInTheWindow) {
  // This entry lets the end of the test show that the refused calls changed neither stage nor
  // time. One of them also gives the stage idea, which must not be saved without its time.
  must(site.call("schedule_post", R"({"filename":"neap.md","stage":"review","publish_at":"2099-01-01T09:00"})"));
  const std::string past = "Pick a time to come: a draft scheduled in the past is published right away.";
  expect_refusals("schedule_post",
                  {
                      {R"({"filename":"neap.md","publish_at":"2020-01-01T09:00"})", past},
                      {R"({"filename":"neap.md","stage":"idea","publish_at":"1600-01-01T09:00"})", past},
                      {R"({"filename":"neap.md","publish_at":"2020-01-01"})", past},
                      {R"({"filename":"neap.md","publish_at":"2020-01-01T09:00:00+02:00"})", past},
                  });
  // The plan keeps the minute, which has begun already.
  const auto later_this_minute = base::format_date_time(platform::local_now(), "%Y-%m-%dT%H:%M:59");
  // At 10:15:20, for example, this asks for 10:15:59. That is still ahead by the clock, but cut to
  // the minute it is 10:15, which has passed, so it is refused.
  const auto arguments = Json{{"filename", "neap.md"}, {"publish_at", later_this_minute}}.dump();
  expect_refusals("schedule_post", {{arguments.c_str(), past}});
  EXPECT_EQ(inkharbour::load_plan(site.folder).drafts.at("en/neap.md"),
            (inkharbour::Entry{inkharbour::Stage::review, "2099-01-01T09:00"}));
}

TEST_F(SchedulePost, Refusals) {
  const std::string bad_time =
      "publish_at is a date like 2026-10-16, a local time like 2026-10-16T09:00 or 2026-10-16 09:00:00, or an instant with its offset like 2026-10-16T09:00Z, 2026-10-16T09:00+05:30 or 2026-10-16T09:00:00+02:00, not soon";
  // Most rows hold two mistakes, which fixes the order of the checks: the draft is looked up
  // before the stage is judged, and the stage before the time. A stage of 3 isn't text, so for a
  // blog draft it counts as not given, while for X its mere presence is refused. The time is
  // quoted back without the blanks around it.
  expect_refusals(
      "schedule_post",
      {
          {R"({"filename":"spring.md","stage":"?"})", "no draft spring.md in en"},
          {R"({"filename":"neap.md","stage":"Idea","publish_at":"soon"})",
           "stage is idea, draft or review, not Idea"},
          {R"({"filename":"neap.md","stage":"idea","publish_at":" soon "})", bad_time},
          {R"({"filename":"neap.md","stage":3})", "give stage, publish_at, or both"},
          {R"({"filename":"hello.md","kind":"x","stage":3})", "X drafts have no stage; give publish_at only"},
          {R"({"filename":"hello.md","kind":"x"})", "give publish_at, or an empty string to unschedule"},
          {R"({"filename":"hello.md","kind":"x","publish_at":"soon"})", bad_time},
      });
}

TEST_F(SchedulePost, LeavesAnUnreadablePlanAlone) {
  const auto plan = inkharbour::plan_path(site.folder);
  // Text that isn't JSON hides whatever entries the plan had, and saving a new plan over it would
  // lose them. So the call must fail, name the file and leave its content as it was.
  write(plan, "{broken");
  EXPECT_THAT(error_of(site.call("schedule_post", R"({"filename":"neap.md","stage":"idea"})")),
              testing::HasSubstr("plan.json"));
  EXPECT_EQ(read(plan), "{broken");
}

TEST_F(SetDate, WritesTheDateInThePostsOwnStyle) {
  // Each post keeps its own form of date: a bare day, a time with an offset, or a network post's
  // local time without one. The expected values take local time as UTC, so 08:00+02:00 is written
  // as 06:00.
  const std::tuple<const char*, std::string, std::string> changes[] = {
      {R"({"filename":"spring.md","date":"2025-12-24"})", "blog/spring.md", "2025-12-24"},
      {R"({"filename":"neap.md","where":"queue","date":"2025-12-24T08:00"})", "queue/neap.md",
       "2025-12-24T08:00:00+00:00"},
      {R"({"filename":"dusk.md","kind":"instagram","date":"2025-12-24T08:00:00+02:00"})",
       "instagram/published/dusk.md", "2025-12-24T06:00"},
  };
  for (const auto& [arguments, file, date] : changes) {
    EXPECT_EQ(must(site.call("set_date", arguments)), Json({{"post", en(file)}, {"date", date}}));
    EXPECT_THAT(read(en(file)), testing::HasSubstr(date));
  }
}

TEST_F(SetDate, GoesUnderTheKeyThatDatesThePost) {
  // This post is dated by pubDate. The whole file is compared, so a date key added beside it, or
  // any other line changed, would fail the test.
  write(en("blog/astro.md"), "---\ntitle: A\npubDate: 2022-07-08\n---\nText\n");
  EXPECT_EQ(must(site.call("set_date", R"({"filename":"astro.md","date":"2025-12-24"})"))["date"], "2025-12-24");
  EXPECT_EQ(read(en("blog/astro.md")), "---\ntitle: A\npubDate: 2025-12-24\n---\nText\n");
}

TEST_F(SetDate, ATimeThatSummerTimeSkipsHasAnOffsetToo) {
  set_env("TZ", "Europe/Paris");
  // Clocks in Paris jump from 02:00 to 03:00 on 2026-03-29, so 02:30 doesn't exist that day; it
  // keeps the digits given and takes the winter offset from before the jump. On 2026-10-25 the
  // time 02:30 comes twice, and the first, still at +02:00, is taken.
  const std::pair<const char*, std::string> dates[] = {
      {"2026-03-29T01:30", "2026-03-29T01:30:00+01:00"},
      {"2026-03-29T02:30", "2026-03-29T02:30:00+01:00"},
      {"2026-03-29T03:30", "2026-03-29T03:30:00+02:00"},
      {"2026-10-25T02:30", "2026-10-25T02:30:00+02:00"},
  };
  for (const auto& [date, written] : dates) {
    EXPECT_EQ(must(site.call("set_date", {{"filename", "neap.md"}, {"where", "queue"}, {"date", date}}))["date"],
              written);
  }
}

TEST_F(SetDate, Refusals) {
  write(en("blog/broken.md"), "---\ntitle: Tides: the sequel\n---\nText\n");
  // A missing date is reported before a wrong where. Without where the tool looks among the
  // published posts, so neap.md, which is still in the queue, isn't found.
  expect_refusals(
      "set_date",
      {
          {R"({"filename":"spring.md","date":"today"})",
           "date is a date like 2026-10-16, a local time like 2026-10-16T09:00 or 2026-10-16 09:00:00, or an instant with its offset like 2026-10-16T09:00Z, 2026-10-16T09:00+05:30 or 2026-10-16T09:00:00+02:00, not today"},
          {R"({"filename":"spring.md","where":"all"})", "date is required"},
          {R"({"filename":"spring.md","date":"2026-01-01","where":"all"})",
           "where is queue or published, not all"},
          {R"({"filename":"neap.md","date":"2026-01-01"})",
           "no post neap.md there (" + en("blog/neap.md") + ")"},
          {R"({"filename":"broken.md","date":"2026-01-01"})",
           en("blog/broken.md") +
               ": its front matter can't be read: mapping values are not allowed in this context at line 2 "
               "column 13"},
      });
}

}  // namespace
}  // namespace test
