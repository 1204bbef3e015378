/*
 * Calls list_posts and get_post and checks that a long-running server, which keeps what it has
 * read, answers just as a new process would. site.call stands for the new process in these
 * comparisons, while handle_tool_call runs the tool inside the test's own process, where lists are
 * kept between calls. The long queue is changed step by step under both, once with lists made on
 * demand and once with SitePostsKeptCurrent making them ahead. The other tests fix the form of
 * entries, paging, checks and refusals.
 */
#include <fmt/format.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "src/mcp/dispatcher.h"
#include "src/mcp/posts/reading.h"
#include "src/posts/post_cache.h"
#include "tests/mcp/site_test.h"

namespace test {
namespace {

using base::Json;
using ListPosts = McpSiteTest;
using GetPost = McpSiteTest;

TEST_F(ListPosts, GivesEveryLanguagesDraftsAndPublishedPosts) {
  // Gives neap.md a stage and a time, so the list has to join the plan with what the file says.
  // The draft without an entry gets the stage draft and a null time.
  must(site.call("schedule_post",
                 R"({"filename":"neap.md","stage":"review","publish_at":"2099-01-01 08:00"})"));
  // A lang or where that isn't text counts as not given, so the answer covers both languages and
  // both places. The undated draft comes before the dated one. Published posts have a null stage,
  // and their total is given beside the list.
  EXPECT_EQ(must(site.call("list_posts", R"({"lang":7,"where":3})")), json(R"({"kind": "blog", "posts": {
    "en": {
      "queue": [
        {"filename": "rough/index.md", "title": "rough", "description": "", "date": "", "time": null,
         "status": "draft", "tags": [], "stage": "draft", "publish_at": null, "words": 3, "has_social": false, "problem": null},
        {"filename": "neap.md", "title": "Neap tides",
         "description": "Why the sea moves least when the sun and the moon pull apart.",
         "date": "2026-03-01T09:30", "time": "09:30", "status": "draft", "tags": ["sea", "moon"],
         "stage": "review", "publish_at": "2099-01-01T08:00", "words": 3, "has_social": true,
         "problem": null}],
      "published": [
        {"filename": "spring.md", "title": "Spring tides", "date": "2026-02-01", "time": null,
         "status": "published", "tags": [], "stage": null, "publish_at": null, "words": 3, "has_social": false,
         "problem": null}],
      "published_total": 1},
    "fr": {"queue": [], "published": [], "published_total": 0}}})"));
}

TEST_F(ListPosts, GivesOneNetworksPostsInOnePlace) {
  // The text is "marée": one word and five characters, although é takes two bytes in UTF-8.
  // Network posts have a topic and media where blog posts have a title and tags.
  EXPECT_EQ(must(site.call("list_posts", R"({"kind":"x","where":"queue"})")),
            json(R"({"kind": "x", "posts": {"en": {
    "queue": [{"filename": "hello.md", "topic": "Hello", "date": "2026-03-02", "time": null, "status": "draft",
               "publish_at": null, "words": 1, "characters": 5, "media": ["wave.png"], "problem": null}]}}})"));

  auto posted = must(site.call("list_posts", R"({"kind":"instagram","where":"published"})"))["posts"]["en"];
  // A place that wasn't asked for is left out altogether, not given as an empty list.
  EXPECT_FALSE(posted.contains("queue"));
  EXPECT_EQ(posted["published"][0]["time"], "18:00");
}

// A running server (this process) writes a queue it listed before as it was while the queue holds the
// same posts; a change to the queue shows in the very next answer, and leaves the other queues as they
// were.
TEST_F(ListPosts, ARunningServerListsEachChangeToAQueue) {
  // Asks the server in this process. The answer is JSON text already escaped for use inside a
  // string, so it is put in quotes and parsed to get the text back, and that text is then parsed
  // into the value to compare.
  const auto list = [&](Json arguments) {
    arguments["project"] = site.folder.native();
    const auto outcome = inkharbour::mcp::handle_tool_call({1, "list_posts", arguments});
    const std::string written = std::get<base::QuotedJson>(must(outcome)).inside();
    return json(must(base::parse_json("\"" + written + "\"")).get<std::string>());
  };
  // A language gets a key only when its queue has an entry, so the empty French queue doesn't
  // appear in the map.
  const auto titles = [&] {
    std::map<std::string, std::vector<std::string>> titles;
    const auto listed = list({{"where", "queue"}});
    for (const auto& [lang, lists] : listed["posts"].items()) {
      for (const auto& entry : lists["queue"]) titles[lang].push_back(entry["title"]);
    }
    return titles;
  };
  using Titles = std::map<std::string, std::vector<std::string>>;
  const Titles before{{"en", {"rough", "Neap tides"}}};
  ASSERT_EQ(titles(), before);
  // Asked again with nothing changed, so that an answer from the kept list is compared too.
  ASSERT_EQ(titles(), before);

  auto neap = read(en("queue/neap.md"));
  // The 10 is the length of "Neap tides"; the rest of the file stays as it was.
  write(en("queue/neap.md"), neap.replace(neap.find("Neap tides"), 10, "Slack water"));
  const Titles retitled{{"en", {"rough", "Slack water"}}};
  EXPECT_EQ(titles(), retitled);
  // Ebb has no date, so it comes in among the undated drafts at the front, before rough. The kept
  // list must take an entry at its start, and lose it again when the file is removed.
  write(en("queue/ebb.md"), "---\ntitle: Ebb\n---\n\nOut.\n");
  EXPECT_EQ(titles(), (Titles{{"en", {"Ebb", "rough", "Slack water"}}}));
  ASSERT_TRUE(platform::remove_file(en("queue/ebb.md")));
  EXPECT_EQ(titles(), retitled);
  EXPECT_EQ(list({{"kind", "x"}, {"where", "queue"}})["posts"]["en"]["queue"][0]["topic"], "Hello");
  // What a new process answers.
  EXPECT_EQ(list({}), must(site.call("list_posts", R"({"lang":7})")));
}

// A long queue is written in pieces: each change below moves, splits or empties some of them, and the
// running server's answer stays what a new process answers.
class LongQueue : public McpSiteTest {
 protected:
  /// Makes each change, calls `after` and lists the queue.
  void list_each_change(const std::function<void()>& after) {
    // Four digits with leading zeros make the order of the names the order of the numbers: q0002
    // comes before q0010.
    const auto queued = [&](int n) { return en(fmt::format("queue/q{:04}.md", n)); };
    // The day runs from 1 to 28, so it is valid for any n. Posts 28 apart share a date, for
    // instance 0 and 28 on May 1, so the order has to hold among equal dates as well.
    const auto post = [](int n, std::string_view title) {
      return fmt::format("---\ntitle: {}\ndate: 2026-05-{:02}\n---\n\nBody {}.\n", title, 1 + n % 28, n);
    };
    // Writes the 600 even numbers and leaves the odd ones free, so that later changes can put
    // posts between existing ones.
    for (int n = 0; n < 1200; n += 2) write(queued(n), post(n, fmt::format("Post {}", n)));
    const auto running = [&] {
      const Json arguments{{"project", site.folder.native()}, {"where", "queue"}};
      const auto outcome = inkharbour::mcp::handle_tool_call({1, "list_posts", arguments});
      const std::string written = std::get<base::QuotedJson>(must(outcome)).inside();
      return json(must(base::parse_json("\"" + written + "\"")).get<std::string>());
    };
    (void)running();
    // The changes add up: each starts from the queue the one before left, so their order can't be
    // altered freely. An ASSERT that fails in one of these functions leaves only that function,
    // and the loop goes on.
    const struct {
      const char* change;
      std::function<void()> make;
    } changes[] = {
        {"nothing", [] {}},
        {"one retitled", [&] { write(queued(600), post(600, "Retitled")); }},
        {"one new between two", [&] { write(queued(601), post(601, "Between")); }},
        {"the first removed", [&] { ASSERT_TRUE(platform::remove_file(queued(0))); }},
        {"three hundred new in one run",
         [&] {
           // The odd numbers from 301 to 899 are 300; 601 was written two changes earlier and is
           // passed over so that it keeps its title, which leaves 299 new files.
           for (int n = 301; n < 901; n += 2) {
             if (n != 601) write(queued(n), post(n, fmt::format("New {}", n)));
           }
         }},
        {"every other one removed",
         [&] {
           // Takes 2, 6, 10 and so on up to 1198, which is 300 files. All of them still exist at
           // this point; 0 is gone already but isn't among them.
           for (int n = 2; n < 1200; n += 4) ASSERT_TRUE(platform::remove_file(queued(n)));
         }},
        {"the last ones removed",
         [&] {
           // Many of these numbers have no file by now, so the result of each removal is ignored.
           for (int n = 1000; n < 1200; ++n) (void)platform::remove_file(queued(n));
         }},
        {"a new first", [&] { write(en("queue/a.md"), post(3, "First")); }},
    };
    for (const auto& [change, make] : changes) {
      SCOPED_TRACE(change);
      make();
      after();
      // Asked twice, since the first answer takes in the change and the second can use what the
      // first one kept. Both must agree with each other and with site.call.
      const Json answer = running();
      EXPECT_EQ(answer, running());
      // Every language, as the server above lists them.
      EXPECT_EQ(answer, must(site.call("list_posts", R"({"where":"queue","lang":7})")));
    }
  }
};

TEST_F(LongQueue, ARunningServerListsItAsANewProcessDoes) {
  // Nothing happens between a change and the question, so the lists are brought up to date by the
  // call itself.
  list_each_change([] {});
}

// A server that reads each change as it comes, and makes its entries ahead, lists what a new process
// does, whether a call comes while that is under way or once it is done.
TEST_F(LongQueue, AServerThatReadsChangesAheadListsItAsANewProcessDoes) {
  // These three are declared before `kept` and so outlive it, because its callback uses them. The
  // mutex guards `loads`, which the callback raises and the test reads.
  std::mutex mutex;
  std::condition_variable given;
  size_t loads = 0;
  // The lists are made before the load is counted, so a load that shows in `loads` has its lists
  // ready.
  const inkharbour::SitePostsKeptCurrent kept([&](const std::shared_ptr<const inkharbour::SitePosts>& posts) {
    inkharbour::mcp::prepare_post_lists(posts);
    std::lock_guard lock(mutex);
    ++loads;
    given.notify_all();
  });
  // Each change listed at once, and then each once the loads ahead went quiet.
  for (const bool waiting : {false, true}) {
    list_each_change([&, waiting] {
      if (!waiting) return;
      std::unique_lock lock(mutex);
      // Starts from a value no count will reach, so it waits at least once. Each round remembers
      // the count and waits up to 200 ms for another load. If 5 becomes 6 in that time it goes
      // round again; once 6 stays 6, the loads have gone quiet. The wait releases the mutex,
      // without which the callback couldn't count.
      for (size_t seen = SIZE_MAX; seen != loads;) {
        seen = loads;
        given.wait_for(lock, std::chrono::milliseconds(200));
      }
    });
    // The second round must start without the files of the first, or its odd numbers would already
    // be there. Many are gone by now, so failed removals don't matter.
    for (int n = 0; n < 1200; ++n) (void)platform::remove_file(en(fmt::format("queue/q{:04}.md", n)));
    (void)platform::remove_file(en("queue/a.md"));
  }
  // `kept` is still alive and may count another load, so the read needs the lock. Being declared
  // later, the lock is released before `kept` is destroyed.
  std::lock_guard lock(mutex);
  EXPECT_GT(loads, 0u);
}

TEST_F(ListPosts, PagesThePublishedPostsNewestFirst) {
  // Twelve posts, two more than a page holds when no limit is given.
  for (int day = 11; day <= 22; ++day) {
    write(site.folder / fmt::format("content/fr/blog/{}.md", day),
          fmt::format("---\ndate: 2026-01-{}\n---\n", day));
  }
  site.lang = "fr";
  // After offset 4 and limit 3, seven of the twelve are passed, which leaves 5 more from offset 7.
  // A limit or offset that is negative, fractional or text is ignored, giving 10 and 0 instead.
  // The largest limit is the highest 64-bit number: added to the offset it would wrap round, yet
  // the last post must still be shown. An offset past the end gives an empty page and no hint.
  const struct {
    const char* arguments;
    size_t shown;
    Json first, older;
  } pages[] = {
      {"{}", 10, "22.md", "2 more; pass offset 10"},
      {R"({"limit":-1,"offset":2.5})", 10, "22.md", "2 more; pass offset 10"},
      {R"({"limit":3,"offset":4})", 3, "18.md", "5 more; pass offset 7"},
      {R"({"limit":0,"offset":4})", 0, nullptr, "8 more; pass a limit above 0"},
      {R"({"limit":0})", 0, nullptr, "12 more; pass a limit above 0"},
      {R"({"limit":"5","offset":2})", 10, "20.md", nullptr},
      {R"({"limit":18446744073709551615,"offset":11})", 1, "11.md", nullptr},
      {R"({"offset":40})", 0, nullptr, nullptr},
  };
  for (const auto& [arguments, shown, first, older] : pages) {
    SCOPED_TRACE(arguments);
    auto page = must(site.call("list_posts", arguments))["posts"]["fr"];
    EXPECT_EQ(page["published_total"], 12);
    // Checked before the first entry is read. For an empty page that entry is expected to read as
    // null, and so is published_older when nothing older is left.
    EXPECT_EQ(page["published"].size(), shown);
    EXPECT_EQ(page["published"][0]["filename"], first);
    EXPECT_EQ(page["published_older"], older);
  }
}

TEST_F(ListPosts, Refusals) {
  // The rows with two mistakes show that kind is checked before lang, and lang before where. An
  // empty lang is refused, unlike one that isn't text, and the names are matched with their case.
  expect_refusals("list_posts", {
                                    {R"({"kind":"?","lang":"de"})",
                                     "kind is blog, linkedin, x, instagram or tiktok, not ?"},
                                    {R"({"lang":"","where":"?"})", "lang is required"},
                                    {R"({"where":"All"})", "where is queue, published or all, not All"},
                                });
}

TEST_F(GetPost, GivesTheFileWithItsTeasersAndChecks) {
  auto post = must(site.call("get_post", R"({"filename":"neap.md"})"));
  EXPECT_EQ(post["path"], en("queue/neap.md"));
  EXPECT_EQ(post["content"], read(en("queue/neap.md")));
  EXPECT_EQ(post["front_matter"]["tags"], json(R"(["sea","moon"])"));
  EXPECT_EQ(post["social"], json(R"({"linkedin":"On neap tides","twitter":"Neap!"})"));
  EXPECT_EQ(post["checks"], json(R"([{"level":"warning","message":"It is 3 words long."}])"));

  // This record has no twitter text, and a record that isn't complete is given as null instead of
  // in part.
  write(en("queue/rough/index.social.json"), R"({"linkedin":"half a record"})");
  post = must(site.call("get_post", R"({"filename":"rough/index.md"})"));
  EXPECT_EQ(post["words"], 7);
  EXPECT_EQ(post["social"], nullptr);
  EXPECT_EQ(post["checks"][0], json(R"({"level":"problem","message":"It has no title."})"));
}

TEST_F(GetPost, ChecksPublishedPostsButNotNetworkPosts) {
  EXPECT_FALSE(
      must(site.call("get_post", R"({"filename":"spring.md","where":"published"})"))["checks"].empty());
  // The blog checks don't apply to a network post, so the list is there but empty.
  EXPECT_EQ(must(site.call("get_post", R"({"filename":"hello.md","kind":"x"})"))["checks"], Json::array());
}

// A running server answers from what it read while the watch on the site's folders hears nothing; what
// another program changes then is in the very next answer.
TEST_F(GetPost, ARunningServerSeesAChangeMadeOnceTheSiteSettled) {
  const auto drafts = [&] { return must(site.call("project"))["languages"]["en"]["drafts"]; };
  const auto checks = [&] { return must(site.call("get_post", R"({"filename":"neap.md"})"))["checks"]; };
  // Repeated so that the server has read the site and settled before anything changes.
  for (int call = 0; call < 3; ++call) ASSERT_EQ(drafts(), 2);
  // The changes below test the settled state only if the last look stamped nothing, so the test
  // stops here if that doesn't hold.
  ASSERT_EQ(inkharbour::last_post_cache_look(site.folder).stamped, 0u);

  write(en("queue/ebb.md"), "---\ntitle: Ebb\n---\n\nOut.\n");
  EXPECT_EQ(drafts(), 3);
  ASSERT_EQ(checks().size(), 1u);
  write(en("queue/neap.md"), read(en("queue/neap.md")) + "TODO\n");
  EXPECT_EQ(checks()[0], json(R"({"level":"problem","message":"It still says “TODO”."})"));
}

TEST_F(GetPost, Refusals) {
  // neap.md is a draft, so it isn't found among the published posts, and the message gives the
  // path that was tried.
  expect_refusals("get_post", {
                                  {R"({"filename":"neap.md","where":"published"})",
                                   "no post neap.md there (" + en("blog/neap.md") + ")"},
                              });
}

TEST_F(GetPost, APostThatCannotBeReadIsListedAndShownWithItsProblem) {
  const std::string unreadable =
      "Its front matter can't be read: mapping values are not allowed in this context at "
      "line 2 column 13.";
  // The byte 0xFF never occurs in UTF-8, so the file can't be given as text: content is null and
  // the problem says why.
  write(en("queue/binary.md"), "\xff");
  write(en("queue/broken.md"), "---\ntitle: Tides: the sequel\n---\nSome text.\n");

  auto post = must(site.call("get_post", R"({"filename":"binary.md"})"));
  EXPECT_EQ(post["content"], nullptr);
  EXPECT_EQ(post["problem"], "It isn't UTF-8 text.");
  EXPECT_EQ(post["checks"], json(R"([{"level":"problem","message":"It isn't UTF-8 text."}])"));

  post = must(site.call("get_post", R"({"filename":"broken.md"})"));
  // Front matter that can't be read is given as an empty object, not as null, and the reason
  // stands both in `problem` and as the first check.
  EXPECT_EQ(post["front_matter"], Json::object());
  EXPECT_EQ(post["problem"], unreadable);
  EXPECT_EQ(post["checks"][0], Json({{"level", "problem"}, {"message", unreadable}}));

  // Collected by filename, so the comparison doesn't depend on the order of the queue.
  // rough/index.md has a null problem although its checks find some: in a list, `problem` is for
  // posts that can't be read.
  std::map<std::string, Json> problems;
  const auto listed = must(site.call("list_posts", R"({"where":"queue"})"));
  for (const auto& entry : listed["posts"]["en"]["queue"]) problems[entry["filename"]] = entry["problem"];
  EXPECT_EQ(problems, (std::map<std::string, Json>{{"binary.md", "It isn't UTF-8 text."},
                                                   {"broken.md", unreadable},
                                                   {"neap.md", nullptr},
                                                   {"rough/index.md", nullptr}}));
}

}  // namespace
}  // namespace test
