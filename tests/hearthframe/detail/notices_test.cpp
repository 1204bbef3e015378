/*
 * Tests the notices that the maker's site can show inside an app, from parsing to dismissal. A
 * notice is looked for at the app's own address and then at the one for all apps, is filtered by
 * app and by what the user dismissed, and gets the app's name filled in. Dismissed ids are kept in
 * one JSON file that several apps share, so changes to it are made under a lock, and a file that
 * cannot be read is left alone.
 */
#include "hearthframe/src/detail/notices.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <future>
#include <thread>

#include "platform/environment.h"
#include "platform/files.h"
#include "platform/process.h"
#include "tests/support/fake_server.h"
#include "tests/support/registered_app.h"
#include "tests/support/fake_disk.h"
#include "tests/support/results.h"
#include "tests/support/sandbox.h"

namespace hearthframe {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::Optional;

TEST(Notice, IsReadStrictlyButIgnoresKeysItDoesNotKnow) {
  // A null list of apps counts as no list, and the unknown colour is skipped.
  EXPECT_THAT(parse_notice(R"({"id": "n1", "text": "Hi", "apps": null, "colour": "red", "url": "https://x"})"),
              Optional(Notice{.id = "n1", .text = "Hi", .url = "https://x"}));
  // A wrong type, a missing text or a repeated key rejects the whole notice; no part of it is
  // used.
  for (const char* text : {R"({"id": 1, "text": "Hi"})", R"({"id": "a", "id": "b", "text": "Hi"})",
                           R"({"id": "n1"})", R"({"id": "n1", "text": "Hi", "apps": "inkharbour"})",
                           R"({"id": "n1", "text": "Hi", "apps": [1]})", "[]", ""})
    EXPECT_EQ(parse_notice(text), std::nullopt) << text;
}

TEST(Notice, IsShownWhereItIsMeantAndNotOnceDismissed) {
  const Notice notice{.id = "n1", .text = "{app} says {app}; {APP} and { app } stay", .link_text = "Get {app}"};
  const auto shown = notice_for_app(notice, "inkharbour", "Inkharbour", {});
  // The checks below dereference the result, so the test has to stop here without one.
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->text, "Inkharbour says Inkharbour; {APP} and { app } stay");
  EXPECT_EQ(shown->link_text, "Get {app}");
  // The name is filled in once and not searched again, so a name that itself contains {app} comes
  // out unchanged.
  EXPECT_EQ(notice_for_app({.id = "n", .text = "{app}"}, "x", "{app}", {})->text, "{app}");

  auto for_apps = [&](std::vector<std::string> apps) {
    Notice copy = notice;
    copy.apps = std::move(apps);
    return notice_for_app(copy, "inkharbour", "Inkharbour", {}).has_value();
  };
  EXPECT_TRUE(for_apps({"tindlewave", "inkharbour"}));
  // An empty list means no app, unlike a missing list, which means every app.
  EXPECT_FALSE(for_apps({}));
  // Apps are matched by id, not by display name.
  EXPECT_FALSE(for_apps({"Inkharbour"}));
  EXPECT_FALSE(notice_for_app(notice, "inkharbour", "Inkharbour", {"n0", "n1"}));
}

class NoticeFetch : public testing::Test {
 protected:
  NoticeFetch() { test::set_env("TOVELUND_SITE_URL", maker.url()); }

  // Lists the paths in the order of the requests, which shows which address was tried first.
  std::vector<std::string> asked() const {
    std::vector<std::string> targets;
    for (const auto& request : maker.requests()) targets.push_back(request.target);
    return targets;
  }

  test::FakeServer maker;
  const test::RegisteredApp app{
      {.id = "inkharbour", .name = "Inkharbour", .version = "0.1.61", .http = test::send_request}};
};

TEST_F(NoticeFetch, FallsBackToTheNoticeForAllOnlyWhenTheAppHasNone) {
  maker.on("GET", "/downloads/notice.json", test::Reply{.body = R"({"id": "all", "text": "Hello from {app}"})"});
  EXPECT_THAT(find_notice(), Optional(Notice{.id = "all", .text = "Hello from Inkharbour"}));
  EXPECT_THAT(asked(), ElementsAre("/downloads/inkharbour/notice.json", "/downloads/notice.json"));
  EXPECT_EQ(maker.requests()[0].header("user-agent"), "inkharbour/0.1.61 (notice)");

  maker.on("GET", "/downloads/inkharbour/notice.json",
           test::Reply{.body = R"({"id": "own", "text": "x", "apps": ["tindlewave"]})"});
  // The app's own notice is valid but meant for another app. That settles the search: one more
  // request makes three, and the notice for all is not used in its place.
  EXPECT_EQ(find_notice(), std::nullopt);
  EXPECT_EQ(asked().size(), 3) << "the notice for all is not asked for";

  // A notice that cannot be parsed counts as none, so here the search does go on to the notice for
  // all.
  maker.on("GET", "/downloads/inkharbour/notice.json", test::Reply{.body = R"({"id": 7, "text": "x"})"});
  EXPECT_EQ(find_notice()->id, "all");
}

TEST_F(NoticeFetch, FollowsNoRedirectToPlainHttpElsewhere) {
  test::FakeElsewhere elsewhere;
  test::FakeServer near;
  elsewhere.on("GET", "http://maker.example/notice.json",
               test::Reply{.body = R"({"id": "x", "text": "Pay here"})"});
  near.on("GET", "/notice.json", test::Reply{.body = R"({"id": "n", "text": "Near"})"});
  // The redirect to plain HTTP on another host is dropped, and the search goes on as if the app
  // had no notice. The second redirect is plain HTTP too, but stays on this computer and is
  // followed.
  maker.on("GET", "/downloads/inkharbour/notice.json",
           test::Reply{302, "", {{"Location", "http://maker.example/notice.json"}}});
  maker.on("GET", "/downloads/notice.json", test::Reply{302, "", {{"Location", near.url("/notice.json")}}});
  EXPECT_THAT(find_notice(), Optional(Notice{.id = "n", .text = "Near"})) << "from this computer to itself";
  EXPECT_TRUE(elsewhere.requests().empty());
}

TEST_F(NoticeFetch, AsksNothingWhenUpdatesAreSwitchedOff) {
  test::set_env("DISABLE_UPDATE_CHECK", "");
  EXPECT_EQ(find_notice(), std::nullopt);
  // A search that asked and then threw the answer away would also return nothing, so the requests
  // are checked as well.
  EXPECT_TRUE(maker.requests().empty());
}

TEST_F(NoticeFetch, LeavesOutWhatTheUserDismissed) {
  maker.on("GET", "/downloads/notice.json", test::Reply{.body = R"({"id": "all", "text": "Hello"})"});
  dismiss_notice("all");
  EXPECT_EQ(find_notice(), std::nullopt);
}

class DismissedNotices : public testing::Test {
 protected:
  const platform::Path file = *platform::local_data_folder() / "tovelund/dismissed-notices.json";
};

TEST_F(DismissedNotices, AreOneCompactListOldestFirst) {
  EXPECT_EQ(dismissed_notices_path(), file);
  EXPECT_THAT(load_dismissed_notices(), ElementsAre());
  dismiss_notice("n1");
  dismiss_notice("n\"2");
  EXPECT_EQ(test::read(file), R"(["n1","n\"2"])");
  EXPECT_THAT(load_dismissed_notices(), ElementsAre("n1", "n\"2"));

  // The odd spacing and the repeated id would be lost in any rewrite, so the unchanged text proves
  // that dismissing a known id writes nothing.
  test::write(file, R"([ "n1",  "n1" ])");
  dismiss_notice("n1");
  EXPECT_EQ(test::read(file), R"([ "n1",  "n1" ])");
  EXPECT_THAT(load_dismissed_notices(), ElementsAre("n1", "n1"));
}

TEST_F(DismissedNotices, AnotherAppDismissingAtTheSameTimeIsWaitedFor) {
  // Also creates the folder, which the shell command below changes into.
  dismiss_notice("n1");
  // The other app reads the list, and writes it with its own id added once ours waits for it.
  const std::string other = fmt::format(
      "cd {} && flock dismissed-notices.json.lock sh -c 'sed s/]/,\\\"n2\\\"]/ dismissed-notices.json >new; "
      "touch held; until [ -e release ]; do sleep 0.01; done; mv new dismissed-notices.json'",
      platform::shell_quoted(file.parent_path().string()));
  // Runs in its own thread because the command ends only after the release file appears.
  auto dismissing = std::async(std::launch::async, [&] { return platform::run_shell(other, test::sandbox()); });
  // Waits up to about ten seconds. The file "held" appears after the other app has taken the lock
  // and read the list, so ours cannot get in first.
  for (int i = 0; i < 1000 && !platform::path_exists(file.parent_path() / "held"); ++i)
    std::this_thread::sleep_for(10ms);
  test::WatchedLocks locks;
  auto mine = std::async(std::launch::async, [] { dismiss_notice("n3"); });
  // The release comes only once ours is known to be waiting; earlier, the test could pass without
  // the two ever meeting.
  EXPECT_EQ(locks.next(), test::WatchedLocks::Taking::after_waiting);
  test::write(file.parent_path() / "release", "");
  mine.get();
  ASSERT_TRUE(test::must(dismissing.get()).succeeded());
  // Finding n2 shows that the list was read after the wait. Read before it, the list would have
  // been written back as n1 and n3, losing the other app's id.
  EXPECT_THAT(load_dismissed_notices(), ElementsAre("n1", "n2", "n3"));
}

TEST_F(DismissedNotices, AListThatCannotBeReadIsLeftAsItIs) {
  for (const char* text : {R"({"n1": true})", R"(["n1", 2])", "[", "\xff"}) {
    test::write(file, text);
    EXPECT_THAT(load_dismissed_notices(), ElementsAre()) << text;
    dismiss_notice("n2");
    // An unreadable list counts as empty when loaded, but starting a new one would destroy what is
    // in the file.
    EXPECT_EQ(test::read(file), text);
  }
}

TEST_F(DismissedNotices, NeedALocalDataFolder) {
  test::set_env("HOME", std::nullopt);
  test::set_env("XDG_DATA_HOME", std::nullopt);
  EXPECT_EQ(dismissed_notices_path(), std::nullopt);
  dismiss_notice("n1");
  // Without a folder the dismissal is dropped quietly, and no file is written to some other place
  // instead.
  EXPECT_THAT(test::files_in(test::sandbox()), ElementsAre());
}

}  // namespace
}  // namespace hearthframe
