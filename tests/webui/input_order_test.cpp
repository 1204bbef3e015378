#include <gmock/gmock.h>

#include "webui/gtk/input_order.h"

namespace webui::gtk {
namespace {

using Kind = InputOrder::Kind;
using testing::ElementsAre;
using testing::IsEmpty;

/// The window's side: what reached the page, what the page was asked, and the checks still to run.
class Window {
 public:
  Window()
      : order_({.ask = [this](std::uint64_t keys) { asked.push_back(keys); },
                .later = [this](std::chrono::milliseconds, Function<void()> check) { checks_.push_back(check); }}) {}

  void input(Kind kind, const std::string& name) {
    // Admitted keys are counted by this call, as order_ is told nothing more about them.
    if (order_.admits(kind)) return page.push_back(name);
    order_.hold(kind, [this, name] { page.push_back(name); });
  }
  void type(const std::string& keys) {
    for (char key : keys) input(Kind::key_press, std::string(1, key));
  }
  void page_handled(std::uint64_t keys) { order_.page_handled(keys); }
  /// A patience runs out.
  void wait_a_while() {
    // Takes the list away before running it, because a check that goes on waiting may add a new
    // one.
    for (const auto& check : std::exchange(checks_, {})) check();
  }

  std::vector<std::string> page;
  std::vector<std::uint64_t> asked;

 private:
  std::vector<Function<void()>> checks_;
  InputOrder order_;
};

TEST(InputOrder, AButtonWaitsForTheKeysBeforeItAndWhatFollowsWaitsBehindIt) {
  Window window;
  window.type("ab");
  window.input(Kind::button, "press");
  window.input(Kind::other, "release of b");
  window.input(Kind::button, "release");
  window.type("c");
  EXPECT_THAT(window.page, ElementsAre("a", "b"));
  EXPECT_THAT(window.asked, ElementsAre(2));

  window.page_handled(1);
  EXPECT_THAT(window.page, ElementsAre("a", "b"));
  window.page_handled(2);
  // One report empties the queue: no key stands between "press" and "release", so the second
  // button has nothing new to wait for.
  EXPECT_THAT(window.page, ElementsAre("a", "b", "press", "release of b", "release", "c"));

  // "c" went after the click, so a new click waits for it.
  window.input(Kind::button, "second press");
  EXPECT_THAT(window.page.back(), "c");
  EXPECT_THAT(window.asked, ElementsAre(2, 3));
  window.page_handled(3);
  EXPECT_THAT(window.page.back(), "second press");
}

TEST(InputOrder, NothingWaitsWhileThePageKeepsUp) {
  Window window;
  window.input(Kind::button, "press");
  window.type("ab");
  window.input(Kind::other, "motion");
  // With both keys handled before the button comes, it goes at once and the page is not asked.
  window.page_handled(2);
  window.input(Kind::button, "release");
  EXPECT_THAT(window.page, ElementsAre("press", "a", "b", "motion", "release"));
  EXPECT_THAT(window.asked, IsEmpty());
}

TEST(InputOrder, KeysHeldBehindAButtonAreCountedWhenTheyGo) {
  Window window;
  window.type("a");
  window.input(Kind::button, "press");
  window.type("bc");
  window.input(Kind::button, "release");
  // Lets "press", "b" and "c" go. That makes three keys sent, so "release" asks again, for 3.
  window.page_handled(1);
  // The release waits for "b" and "c", which went to the page after the press.
  EXPECT_THAT(window.page, ElementsAre("a", "press", "b", "c"));
  EXPECT_THAT(window.asked, ElementsAre(1, 3));
  window.page_handled(3);
  EXPECT_THAT(window.page.back(), "release");
}

TEST(InputOrder, GivesUpOnKeysThatThePageNeverReportsAndCountsWithoutThem) {
  Window window;
  window.type("abc");
  window.input(Kind::button, "press");
  window.page_handled(1);
  window.wait_a_while();  // There was progress: go on waiting.
  EXPECT_THAT(window.page.back(), "c");
  window.page_handled(2);
  window.wait_a_while();
  // The check before this one saw the step from 1 to 2. This one sees no change and gives up on
  // the third key.
  window.wait_a_while();  // None since.
  EXPECT_THAT(window.page.back(), "press");

  // The page counts one key fewer from now on.
  window.type("d");
  window.input(Kind::button, "second press");
  // Two keys remain counted after giving up, and "d" makes three. Without that correction the
  // button would wait for a fourth that the page does not report.
  EXPECT_THAT(window.asked.back(), 3);
  window.page_handled(3);
  EXPECT_THAT(window.page.back(), "second press");
}

TEST(InputOrder, AskingOnceForAllTheKeysEvenWhenThePageReportsEachOne) {
  Window window;
  window.type("abcd");
  window.input(Kind::button, "press");
  for (std::uint64_t handled = 1; handled <= 3; ++handled) window.page_handled(handled);
  EXPECT_THAT(window.asked, ElementsAre(4));
  window.page_handled(4);
  EXPECT_THAT(window.page.back(), "press");
  // Runs the check left over from the wait, which must not deliver anything again.
  window.wait_a_while();
  EXPECT_THAT(window.page.back(), "press");
}

}  // namespace
}  // namespace webui::gtk
