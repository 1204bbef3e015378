#include <gmock/gmock.h>

#include "webui/gtk/input_order.h"

namespace webui::gtk {

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// InputOrder and not in the unnamed one below.
void PrintTo(const InputOrder::Counts& counts, std::ostream* out) {
  *out << counts.keys << " keys, " << counts.buttons << " buttons";
}

namespace {

using Kind = InputOrder::Kind;
using Counts = InputOrder::Counts;
using testing::ElementsAre;
using testing::IsEmpty;

/// The window's side: what reached the page, what the page was asked, and the checks still to run.
class Window {
 public:
  // The callbacks hold this, so a Window must stay where it was made. order_ is declared last and
  // so is destroyed before the lists that its callbacks write to.
  Window()
      : order_({.ask = [this](Counts counts) { asked.push_back(counts); },
                .later =
                    [this](std::chrono::milliseconds delay, Function<void()> check) {
                      patiences.push_back(delay);
                      checks_.push_back(check);
                    }}) {}

  void input(Kind kind, const std::string& name) {
    // For an input that is admitted, order_ hears nothing more, so admits is also where it gets
    // counted. Call it once for each input.
    if (order_.admits(kind)) return page.push_back(name);
    // Both closures look at covered when the input is delivered, not when it is held. The second
    // tells order_ whether the page got the input and so whether to count it.
    order_.hold(
        kind, [this, name] { page.push_back(covered ? name + " (taken by the list)" : name); },
        [this] { return !covered; });
  }
  void type(const std::string& keys) {
    for (char key : keys) input(Kind::key_press, std::string(1, key));
  }
  void click(const std::string& name) {
    input(Kind::button, name + " down");
    input(Kind::button, name + " up");
  }
  void page_handled(std::uint64_t keys, std::uint64_t buttons) { order_.page_handled({keys, buttons}); }
  /// A patience runs out.
  void wait_a_while() {
    // The list is emptied first because a check may ask for another one through later. That one
    // waits for the next call and does not grow the vector being walked.
    for (const auto& check : std::exchange(checks_, {})) check();
  }

  std::vector<std::string> page;
  /// By a <select>'s list, which takes the input that is delivered while it is open.
  bool covered = false;
  std::vector<Counts> asked;
  std::vector<std::chrono::milliseconds> patiences;

 private:
  std::vector<Function<void()>> checks_;
  InputOrder order_;
};

TEST(InputOrder, AButtonWaitsForTheKeysBeforeItAndWhatFollowsWaitsBehindIt) {
  Window window;
  window.type("ab");
  window.input(Kind::button, "down");
  window.input(Kind::other, "release of b");
  window.input(Kind::button, "up");
  window.type("c");
  EXPECT_THAT(window.page, ElementsAre("a", "b"));
  EXPECT_THAT(window.asked, ElementsAre(Counts{2, 0}));

  window.page_handled(1, 0);
  EXPECT_THAT(window.page, ElementsAre("a", "b"));
  // Two keys are now handled, so "down" goes and the release follows it. "up" then needs {2, 1}:
  // the release is of Kind::other and adds to neither count.
  window.page_handled(2, 0);
  EXPECT_THAT(window.page, ElementsAre("a", "b", "down", "release of b"));
  window.page_handled(2, 1);
  // "c" waits for the click in turn.
  EXPECT_THAT(window.page, ElementsAre("a", "b", "down", "release of b", "up"));
  EXPECT_THAT(window.asked, ElementsAre(Counts{2, 0}, Counts{2, 1}, Counts{2, 2}));
  window.page_handled(2, 2);
  EXPECT_THAT(window.page.back(), "c");
}

TEST(InputOrder, AKeyWaitsForTheClickBeforeIt) {
  Window window;
  window.click("field");
  window.page_handled(0, 1);
  window.type("ab");
  EXPECT_THAT(window.page, ElementsAre("field down", "field up"));
  // "a" waited for the second button event. "b" needs no further report, since a key may follow a
  // key at once.
  window.page_handled(0, 2);
  EXPECT_THAT(window.page, ElementsAre("field down", "field up", "a", "b"));
}

TEST(InputOrder, KeysGoAtOnceBehindKeysButAButtonWaitsForTheAnswerToTheOneBefore) {
  Window window;
  window.type("ab");
  window.input(Kind::other, "motion");
  EXPECT_THAT(window.page, ElementsAre("a", "b", "motion"));
  EXPECT_THAT(window.asked, IsEmpty());

  // Reported while nothing is held, yet remembered: "button down" finds its two keys handled and
  // goes without a question.
  window.page_handled(2, 0);
  window.click("button");
  EXPECT_THAT(window.page.back(), "button down");
  EXPECT_THAT(window.asked, ElementsAre(Counts{2, 1}));
  window.page_handled(2, 1);
  EXPECT_THAT(window.page.back(), "button up");
}

TEST(InputOrder, GivesUpOnWhatThePageNeverReportsAndCountsWithoutIt) {
  Window window;
  window.type("abc");
  window.click("button");
  window.page_handled(1, 0);
  window.wait_a_while();  // There was progress: go on waiting.
  EXPECT_THAT(window.page.back(), "c");
  window.page_handled(2, 0);
  window.wait_a_while();
  // Two calls are needed: the first still sees the step from 1 to 2, the second sees no change and
  // lets the button go.
  window.wait_a_while();  // None since.
  EXPECT_THAT(window.page.back(), "button down");

  // The page counts one key fewer from now on.
  window.page_handled(2, 2);
  window.type("d");
  window.click("second");
  EXPECT_THAT(window.asked.back(), (Counts{3, 2}));
  // One report releases both halves of the click. "second down" needed {3, 2}, and once it is sent
  // "second up" needs {3, 3}, which this report already covers.
  window.page_handled(3, 3);
  EXPECT_THAT(window.page.back(), "second up");
}

TEST(InputOrder, AsksOnceForAllEvenWhenThePageReportsEachStep) {
  Window window;
  window.type("abcd");
  window.click("button");
  for (std::uint64_t handled = 1; handled <= 3; ++handled) window.page_handled(handled, 0);
  EXPECT_THAT(window.asked, ElementsAre(Counts{4, 0}));
  window.page_handled(4, 1);
  EXPECT_THAT(window.page.back(), "button up");
  // The check set up for the first wait is still pending. It must find nothing to do now that the
  // queue is empty.
  window.wait_a_while();
  EXPECT_THAT(window.page.back(), "button up");
}

TEST(InputOrder, AClosingWaitsForEveryKeyAndClickBeforeItWithMorePatience) {
  Window window;
  window.type("abc");
  window.input(Kind::close, "close");
  window.type("d");
  EXPECT_THAT(window.page, ElementsAre("a", "b", "c"));
  EXPECT_THAT(window.asked, ElementsAre(Counts{3, 0}));
  EXPECT_THAT(window.patiences, ElementsAre(InputOrder::close_patience));
  window.page_handled(2, 0);
  window.wait_a_while();  // Progress: it goes on waiting, as patiently.
  EXPECT_THAT(window.page.back(), "c");
  EXPECT_EQ(window.patiences.back(), InputOrder::close_patience);
  // "d" goes in the same step, since a close adds nothing to the counts that later input waits
  // for.
  window.page_handled(3, 0);
  EXPECT_THAT(window.page, ElementsAre("a", "b", "c", "close", "d"));

  // Behind a click, which it is not counted with.
  Window clicked;
  clicked.type("a");
  clicked.click("save");
  clicked.input(Kind::close, "close");
  clicked.page_handled(1, 0);
  // This lets "save up" go, which raises what the close waits for to {1, 2}.
  clicked.page_handled(1, 1);
  EXPECT_THAT(clicked.page.back(), "save up");
  clicked.page_handled(1, 2);
  EXPECT_THAT(clicked.page.back(), "close");
  clicked.click("after");
  EXPECT_THAT(clicked.page.back(), "after down");
  EXPECT_THAT(clicked.asked.back(), (Counts{1, 3})) << "the close is not counted";
}

TEST(InputOrder, AClosingGoesAtOnceWhenThePageHasCaughtUpAndInTheEndWhenItNeverDoes) {
  Window window;
  window.input(Kind::close, "close");
  EXPECT_THAT(window.page, ElementsAre("close"));

  Window stuck;
  stuck.type("ab");
  stuck.input(Kind::close, "close");
  // No report has come since the close was held, so the first check already gives up.
  stuck.wait_a_while();
  EXPECT_THAT(stuck.page.back(), "close");
}

TEST(InputOrder, WhatAListThatOpenedMeanwhileTookIsNotWaitedFor) {
  Window window;
  window.type("title");
  window.click("dropdown");
  window.page_handled(5, 0);
  window.covered = true;  // The press opened the list, which takes the release.
  // The release is delivered here but goes to the list, so the count of buttons sent stays at 1.
  // Were it counted, the close below would wait for {5, 2}, which the page would not report.
  window.page_handled(5, 1);
  EXPECT_THAT(window.page.back(), "dropdown up (taken by the list)");
  window.covered = false;
  window.input(Kind::close, "close");
  EXPECT_THAT(window.page.back(), "close") << "the page has handled all that it was sent";
  window.click("after");
  EXPECT_THAT(window.asked.back(), (Counts{5, 2})) << "the release is not counted";
}

}  // namespace
}  // namespace webui::gtk
