/*
 * Checks the rounds that publish due blog drafts and remind of due network posts. Two kinds of
 * time are at work: set_clock gives the time that schedules are compared with, while advance makes
 * the page's timers fire. The first round runs at launch, so drafts and locks have to be in place
 * before it; later rounds follow every 30 seconds.
 */
#include "src/screens/layout/scheduler.h"

#include "platform/files.h"
#include "tests/screens/fixture.h"
#include "tests/support/sites.h"

namespace inkharbour {
namespace {

using namespace std::chrono_literals;
using test::must;
using testing::ElementsAre;
using testing::IsEmpty;

class Scheduler : public ScreenTest {
 protected:
  // With the clock at 09:00, a draft set for 08:00 is overdue and one for 09:01 is a minute ahead.
  void SetUp() override { test::set_clock("2026-11-02T09:00:00"); }

  // Takes the folder as a parameter, so that a draft can also be planned in a site that isn't
  // open. The file has to exist before it is scheduled.
  void schedule(const Path& in, const std::string& name, const std::string& time,
                const std::string& body = "Text.") {
    test::write(in / "content/en/queue" / name, yaml_post("title: A title", body));
    must(plan_schedule_draft(in, "en", name, time));
  }
  void schedule(Network network, const std::string& topic, const std::string& time) {
    test::write(network_folders({}, site, network, "en").queue / (topic + ".md"),
                yaml_post("topic: " + topic));
    must(plan_schedule_network_post(site, network, "en", topic + ".md", time));
  }
  // Gives an empty text when there is no notice, so a test can also check that nothing was said.
  std::string notice() { return page->has(".list-notice") ? page->find(".list-notice .notice-text").text() : ""; }

  const Path site = make_site({});
};

TEST_F(Scheduler, PublishesTheOpenSitesDueDraftsAtOnce) {
  schedule(site, "a.md", "2026-11-02T08:00");
  schedule(site, "b.md", "2026-11-02T09:00", "TODO");
  launch_on(site);

  EXPECT_EQ(
      notice(),
      "Scheduled: Published a.md. Scheduled en/b.md couldn't be published: held back and unscheduled: It still says “TODO”.");
  EXPECT_THAT(page->texts(".section-label"), ElementsAre("Drafts (1)", "Published (1)"));
}

TEST_F(Scheduler, PublishesInAnotherKnownSiteOnTheFirstRoundAfterItsTime) {
  const Path other =
      test::make_folder("other", {{"inkharbour.yaml", "site_name: Other\npreset: inkharbour\n"}});
  schedule(other, "a.md", "2026-11-02T09:01");
  launch({.project_path = site, .recent_projects = {site, other}});

  test::set_clock("2026-11-02T09:01:00");
  // The draft is due as soon as the clock is set, but nothing happens before the round: 29 seconds
  // are too few, and one more makes 30.
  page->advance(29s);
  EXPECT_EQ(notice(), "");
  page->advance(1s);
  EXPECT_EQ(notice(), "Other: Scheduled: Published a.md.");
  EXPECT_TRUE(exists(other / "content/en/blog/a.md"));
  EXPECT_THAT(page->texts(".post-item"), IsEmpty());
}

TEST_F(Scheduler, SaysSoWhenAnotherPublisherHasTheSite) {
  schedule(site, "a.md", "2026-11-02T08:00");
  // Holds the lock as a second running program would. It must be taken before the launch, whose
  // first round would otherwise publish the draft.
  auto lock = must(platform::try_lock_file(site / ".inkharbour/publish.lock"));
  launch_on(site);
  EXPECT_EQ(notice(),
            "Scheduled publishing skipped: another Inkharbour is publishing this site's due drafts");

  // The skipped draft is still due, so the next round after the release publishes it.
  lock.reset();
  page->advance(30s);
  EXPECT_EQ(notice(), "Scheduled: Published a.md.");
}

TEST_F(Scheduler, RemindsOfEachDueNetworkPostOnce) {
  schedule(Network::x, "second", "2026-11-02T08:00");
  schedule(Network::linkedin, "first", "2026-11-02T09:00");
  schedule(Network::tiktok, "later", "2026-11-02T09:01");
  launch_on(site);
  // LinkedIn is named although the post on X was due an hour earlier, so the order isn't by time.
  // The TikTok post, due at 09:01, isn't counted yet.
  EXPECT_EQ(notice(), "Time to post on LinkedIn: first (and 1 more). Post now is in its preview.");

  test::set_clock("2026-11-02T09:01:00");
  page->advance(30s);
  EXPECT_EQ(notice(), "Time to post on TikTok: later. Post now is in its preview.");
}

TEST_F(Scheduler, RemindsAlsoOnASiteWithoutABlogTab) {
  // Without a blog the message appears as a floating notice. Once closed, it must not return on
  // the next round although the post is still due.
  must(save_project_config({.preset = Preset::inkharbour, .blog = false}, site));
  schedule(Network::x, "first", "2026-11-02T08:00");
  launch_on(site);
  EXPECT_EQ(page->find(".floating-notice span").text(),
            "Time to post on X: first. Post now is in its preview.");

  page->find(".floating-notice button").click();
  page->advance(30s);
  EXPECT_FALSE(page->has(".floating-notice"));
}

TEST_F(Scheduler, OnlyNewsFloatsOverATabWithoutANoticeLine) {
  schedule(site, "a.md", "2026-11-02T08:00");
  schedule(site, "b.md", "2026-11-02T09:01");
  launch_on(site);
  EXPECT_FALSE(page->has(".floating-notice"));
  // The first message was already shown in the Blog tab's notice line, so changing tabs must not
  // make it float. Only the news of b.md does.
  page->find_text("Calendar").click();
  EXPECT_FALSE(page->has(".floating-notice"));

  test::set_clock("2026-11-02T09:01:00");
  page->advance(30s);
  EXPECT_EQ(page->find(".floating-notice span").text(), "Scheduled: Published b.md.");
}

TEST_F(Scheduler, TellsOnceThatASitesFilesCannotBeRead) {
  const std::string settings = "site_name: Other\npreset: inkharbour\n";
  const Path other = test::make_folder("other", {{"inkharbour.yaml", settings + "blog: maybe\n"}});
  schedule(other, "a.md", "2026-11-02T08:00");
  launch({.project_path = site, .recent_projects = {site, other}});
  EXPECT_EQ(notice(), "Other: Scheduled publishing: nothing was published: " + other.string() +
                          "/inkharbour.yaml can't be read: blog: expected true or false");

  // Calendar has no notice line, so a repeated complaint would show up as a floating notice here.
  // The site still can't be read in this round, yet nothing is said again.
  page->find_text("Calendar").click();
  page->advance(30s);
  EXPECT_FALSE(page->has(".floating-notice"));
  EXPECT_FALSE(exists(other / "content/en/blog/a.md"));

  test::write(other / "inkharbour.yaml", settings);
  page->advance(30s);
  EXPECT_EQ(page->find(".floating-notice span").text(), "Other: Scheduled: Published a.md.");
}

TEST(DueNetworkPosts, GoByTheClockTimeAsWritten) {
  // Offsets are ignored: 09:00:00-05:00 is due at a local 09:00, and 10:00:00+05:00 is not. A date
  // alone is due from the start of its day, outer blanks don't matter, one second ahead is too
  // early, and a text that isn't a time is never due.
  const std::pair<const char*, bool> cases[] = {
      {"2025-03-05", true},  {" 2025-03-05T09:00 ", true},   {"2025-03-05T09:00:00-05:00", true},
      {"2025-03-06", false}, {"2025-03-05T09:00:01", false}, {"2025-03-05T10:00:00+05:00", false},
      {"soon", false}};
  for (const auto& [time, due] : cases) {
    SitePosts posts{.langs = {"en"}};
    const std::vector<NetworkPost> list{{.publish_at = time}, {}};
    // At most one of these posts may count: German isn't among the site's languages, just one of
    // the two English lists is considered, and the entry without a time is skipped.
    posts.social[Network::x] = {{"en", {list, list}}, {"de", {list, list}}};
    EXPECT_EQ(due_network_posts(posts, *parse_local_date_time("2025-03-05T09:00")).size(), due) << time;
  }
}

}  // namespace
}  // namespace inkharbour
