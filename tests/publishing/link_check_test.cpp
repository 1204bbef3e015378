/*
 * Gives the link check a post's text, or a single address, and compares its report with what a
 * local server was set to answer. Addresses are collected from the Markdown, merged when they
 * repeat and asked side by side; the failing ones come back as sentences, and a note says so when
 * there are none. The server also records its requests, which shows what was asked, how often, and
 * with which headers.
 */
#include "src/publishing/link_check.h"

#include <gmock/gmock.h>

#include <condition_variable>
#include <mutex>

#include "src/program/hearth.h"
#include "tests/support/fake_server.h"

namespace inkharbour {
namespace {

using namespace std::chrono_literals;
using test::Reply;
using testing::ElementsAre;

// Long enough that a slow machine doesn't fail a test. It serves as a server's delay too, where it
// only has to be far longer than the limit being tried.
constexpr auto kPatience = 60s;

TEST(LinkCheck, ListsTheFailingAddressesOnceAndInOrder) {
  test::FakeServer server;
  server.on("HEAD", "/fine", Reply{});
  // Some servers refuse HEAD, so a 405 is followed by a GET, whose answer counts.
  server.on("HEAD", "/no-head", Reply{405});
  server.on("GET", "/no-head", Reply{});
  // HEAD has no entry here and is answered 404, so the redirect is met only by the GET that
  // follows. It ends at /missing, but the report names the address as the post has it.
  server.on("GET", "/moved", Reply{302, "", {{"Location", "/missing"}}});
  // A redirect may not leave the web: a file: address isn't opened and counts as unreachable.
  server.on("GET", "/to-file", Reply{302, "", {{"Location", "file:///etc/hostname"}}});
  std::string text = "![](" + std::string(test::kClosedUrl) + "/)\n";
  for (const char* path : {"/to-file", "/moved", "/missing", "/fine", "/no-head", "/missing", "/fine"}) {
    text += "[a](" + server.url(path) + ")\n";
  }
  // Found as CommonMark finds them: a reference and an autolink count, code does not.
  text += "[b][gone] <" + server.url("/auto-gone") + "> `[c](" + server.url("/in-code") +
          ")`\n\n[gone]: " + server.url("/ref-gone") + "\n";

  const auto report = check_links_task(text, kPatience);

  // The failures are sorted by address and not by their place in the text: /to-file comes first
  // among the links but last here. /missing stands twice in the text and is listed once.
  EXPECT_THAT(report.failures, ElementsAre(test::kClosedUrl + std::string("/ couldn't be reached."),
                                           server.url("/auto-gone answers 404 Not Found."),
                                           server.url("/missing answers 404 Not Found."),
                                           server.url("/moved answers 404 Not Found."),
                                           server.url("/ref-gone answers 404 Not Found."),
                                           server.url("/to-file couldn't be reached.")));
  EXPECT_EQ(report.note, "");
  const auto requests = server.requests();
  // One request in all: the repeated link is merged, and a HEAD that succeeds needs no GET.
  EXPECT_EQ(std::ranges::count(requests, "/fine", &test::ReceivedRequest::target), 1);
  EXPECT_EQ(std::ranges::count(requests, "/in-code", &test::ReceivedRequest::target), 0);
  EXPECT_EQ(requests[0].header("user-agent"), "Inkharbour/" + std::string(app_version()) + " (link check)");
}

TEST(LinkCheck, ASilentServerRunsOutOfTime) {
  test::FakeServer server;
  // Both methods are slow, so falling back from one to the other can't bring an answer. Running
  // out of time is worded differently from a connection that fails.
  for (const char* method : {"HEAD", "GET"}) server.on(method, "/slow", Reply{.delay = kPatience});
  EXPECT_EQ(check_link(server.url("/slow"), 100ms), server.url("/slow didn't answer."));
}

TEST(LinkCheck, AsksSixteenAddressesAtOnceAndNoMore) {
  std::mutex mutex;
  std::condition_variable arrival;
  int waiting = 0, most_waiting = 0;
  bool released = false;
  test::FakeServer server;
  // The server calls this for several requests at once, so the mutex guards the counters, and each
  // wait gives it up for the others to enter. The first sixteen requests hold one another until
  // all are there; then 300 ms are left for a seventeenth to raise the maximum. Once released is
  // set, the remaining 24 pass without waiting.
  server.on("HEAD", "/page", [&](const test::ReceivedRequest&) {
    std::unique_lock lock(mutex);
    most_waiting = std::max(most_waiting, ++waiting);
    arrival.notify_all();
    // Nothing is answered until sixteen are waiting and a seventeenth has had its chance.
    if (!arrival.wait_for(lock, kPatience, [&] { return released || most_waiting >= 16; })) released = true;
    arrival.wait_for(lock, 300ms, [&] { return released || most_waiting > 16; });
    released = true;
    --waiting;
    return Reply{};
  });
  std::string text;
  // The query makes forty different addresses, which would otherwise be merged into one, while the
  // server still answers them all as /page.
  for (int i = 0; i < 40; ++i) text += "[a](" + server.url("/page?" + std::to_string(i)) + ")\n";

  // Twice the patience, because the handler itself may hold a request for all of it before giving
  // up.
  EXPECT_THAT(check_links_task(text, 2 * kPatience).failures, testing::IsEmpty());
  EXPECT_EQ(server.requests().size(), 40u);
  EXPECT_EQ(most_waiting, 16);
}

TEST(LinkCheck, SendsNoCookieBack) {
  test::FakeServer server;
  server.on("HEAD", "/sets", Reply{302, "", {{"Location", "/next"}, {"Set-Cookie", "id=1"}}});
  // /next has no entry and answers 404, which proves that the redirect was followed and that a
  // second request existed to carry the cookie.
  EXPECT_EQ(check_link(server.url("/sets"), kPatience), server.url("/sets answers 404 Not Found."));
  for (const auto& request : server.requests()) EXPECT_EQ(request.header("cookie"), "") << request.target;
}

TEST(LinkCheck, AnUpperCaseSchemeIsAWebAddressToo) {
  test::FakeServer server;
  // Replaces the four letters of "http". The report has to give the address back in the post's own
  // spelling.
  const std::string address = "HTTP" + server.url("/gone").substr(4);
  EXPECT_THAT(check_links_task("[a](" + address + ")", kPatience).failures,
              ElementsAre(address + " answers 404 Not Found."));
}

TEST(LinkCheck, TriesOnlyWebAddressesOutsideCode) {
  // The first link begins with the letters "http" but is a relative file name, so a test on those
  // letters alone would take it for a web address. The one in the code block would fail if it were
  // tried.
  const auto report = check_links_task(
      "[a](httpd-setup.md) [b](#top) [c](mailto:a@b.example)\n```\n[d](http://127.0.0.1:1)\n```");
  EXPECT_THAT(report.failures, testing::IsEmpty());
  // The note is the same when there was no address to ask.
  EXPECT_EQ(report.note, "Every link answers.");
}

}  // namespace
}  // namespace inkharbour
