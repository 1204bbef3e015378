/*
 * Runs the link check against a local fake server and compares the sentences it reports. One test
 * covers a whole text with repeated, redirected and unreachable links, one a single slow address,
 * and one the links that must not be tried at all.
 */
#include "src/link_check.h"

#include <gmock/gmock.h>

#include "src/hearth.h"
#include "tests/support/fake_server.h"

namespace inkharbour {
namespace {

using namespace std::chrono_literals;
using test::Reply;
using testing::ElementsAre;

// Long enough that only the test that sets its own limit should run out of time.
constexpr auto kPatience = 60s;

TEST(LinkCheck, ListsTheFailingAddressesOnceAndInOrder) {
  test::FakeServer server;
  server.on("HEAD", "/fine", Reply{});
  // A refused HEAD isn't a failure by itself: GET answers, so /no-head stays out of the report.
  server.on("HEAD", "/no-head", Reply{405});
  server.on("GET", "/no-head", Reply{});
  server.on("GET", "/moved", Reply{302, "", {{"Location", "/missing"}}});
  server.on("GET", "/to-file", Reply{302, "", {{"Location", "file:///etc/hostname"}}});
  std::string text = "![](" + std::string(test::kClosedUrl) + "/)\n";
  for (const char* path : {"/to-file", "/moved", "/missing", "/fine", "/no-head", "/missing", "/fine"}) {
    text += "[a](" + server.url(path) + ")\n";
  }

  const auto report = check_links_task(text, kPatience);

  // Sorted by address, not in the order of the text. A redirect's failure is reported under the
  // address that was written, so /moved appears beside /missing.
  EXPECT_THAT(report.failures, ElementsAre(test::kClosedUrl + std::string("/ couldn't be reached."),
                                           server.url("/missing answers 404 Not Found."),
                                           server.url("/moved answers 404 Not Found."),
                                           server.url("/to-file couldn't be reached.")));
  EXPECT_EQ(report.note, "");
  const auto requests = server.requests();
  EXPECT_EQ(std::ranges::count(requests, "/fine", &test::ReceivedRequest::target), 1);
  EXPECT_EQ(requests[0].header("user-agent"), "Inkharbour/" + std::string(app_version()) + " (link check)");
}

TEST(LinkCheck, ASilentServerRunsOutOfTime) {
  test::FakeServer server;
  for (const char* method : {"HEAD", "GET"}) server.on(method, "/slow", Reply{.delay = kPatience});
  EXPECT_EQ(check_link(server.url("/slow"), 100ms), server.url("/slow didn't answer."));
}

TEST(LinkCheck, TriesOnlyWebAddressesOutsideCode) {
  // "httpd-setup.md" merely begins like a web address, and the fenced link would fail if it were
  // tried.
  const auto report = check_links_task(
      "[a](httpd-setup.md) [b](#top) [c](mailto:a@b.example)\n```\n[d](http://127.0.0.1:1)\n```");
  EXPECT_THAT(report.failures, testing::IsEmpty());
  EXPECT_EQ(report.note, "Every link answers.");
}

}  // namespace
}  // namespace inkharbour
