/*
 * Checks when components render and when their hooks run, by way of a log that the components
 * write to. A test changes signals from outside the page, then calls Log::take, which lets the
 * page settle and hands over the entries since the last call. Writes made between two calls can
 * therefore share one render. Child is the common component: it shows a cell from outside next to
 * a click count of its own, which tells a kept instance from a new one.
 */
#include <gmock/gmock.h>

#include "webui/headless/headless_host.h"
#include "webui/webui.h"

namespace webui {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// What the components did, in order.
class Log {
 public:
  void add(std::string entry) const { entries_->push_back(std::move(entry)); }
  std::vector<std::string> take(HeadlessHost& page) const {
    page.settle();
    return std::exchange(*entries_, {});
  }
  // Copies share one list and compare equal by its pointer, so a Log among the properties does not
  // make them look changed.
  bool operator==(const Log&) const = default;

 private:
  std::shared_ptr<std::vector<std::string>> entries_ = std::make_shared<std::vector<std::string>>();
};

struct ChildProps {
  Log log;
  std::string name;
  Signal<int> cell;
  Callback<int> on_pick;
  bool operator==(const ChildProps&) const = default;
};

// Shows the name, the outer cell and its own clicks, as in "a0/1". It reads the cell itself, so a
// parent that only passes the cell on is not subscribed to it.
Node Child(const ChildProps& props) {
  auto clicks = use_signal(0);
  props.log.add("render " + props.name);
  use_drop([=] { props.log.add("drop " + props.name); });
  return button(on_click([=] {
                  clicks.set(clicks.peek() + 1);
                  props.on_pick(clicks.peek());
                }),
                props.name, std::to_string(props.cell.read()), "/", std::to_string(clicks.read()));
}

TEST(Signal, ReadSubscribesUntilARenderNoLongerReadsAndPeekNeverDoes) {
  Signal<bool> reading(true);
  Signal<int> read, peeked;
  Log log;
  HeadlessHost page([=] {
    log.add("render");
    // read is only read while reading is true, so the subscription can differ from one render to
    // the next.
    return Node(std::to_string(peeked.peek() + (reading.read() ? read.read() : 0)));
  });
  log.take(page);

  peeked.set(10);
  EXPECT_THAT(log.take(page), IsEmpty());
  read.set(1);
  // Both writes come before the page settles, so they cost one render. The text is 10 from peeked
  // plus 2.
  read.with_mut([](int& n) { ++n; });
  EXPECT_THAT(log.take(page), ElementsAre("render"));
  EXPECT_EQ(page.text(), "12");
  read.set(2);
  EXPECT_THAT(log.take(page), ElementsAre("render")) << "an equal value notifies too";

  // The render that follows skips read.read(), which ends the subscription, so the take below
  // causes no render.
  reading.set(false);
  log.take(page);
  EXPECT_EQ(read.take(), 2);
  EXPECT_THAT(log.take(page), IsEmpty());
}

TEST(Component, RendersAloneForItsCellsAndWithItsParentOnlyForNewProperties) {
  Signal<std::string> name("a");
  Signal<int> cell;
  Log log;
  HeadlessHost page([=] {
    log.add("render parent");
    return div(component(Child, {log, name.read(), cell}));
  });
  log.take(page);

  cell.set(1);
  EXPECT_THAT(log.take(page), ElementsAre("render a"));
  // An equal value still renders the parent, but the child's new properties equal its old ones and
  // it is left alone.
  name.set("a");
  EXPECT_THAT(log.take(page), ElementsAre("render parent"));
  cell.set(2);
  name.set("b");
  // The child has two reasons to render, its cell and its new name, yet renders once.
  EXPECT_THAT(log.take(page), ElementsAre("render parent", "render b"));
  EXPECT_EQ(page.text(), "b2/0");
}

TEST(Component, ANewKeyRemountsWithFreshCellsAfterTheOldDropGuards) {
  Signal<std::string> key("a");
  Signal<int> cell;
  Log log;
  HeadlessHost page([=] { return fragment(component(Child, {log, key.read(), cell})).key(key.read()); });
  page.find("button").click();
  EXPECT_EQ(page.text(), "a0/1");
  log.take(page);

  cell.set(5);
  key.set("b");
  // The old child does not render for the new cell value, since it is dropped first. In "b5/0" the
  // outer cell has kept its 5 while the click count started again.
  EXPECT_THAT(log.take(page), ElementsAre("drop a", "render b"));
  EXPECT_EQ(page.text(), "b5/0");
}

TEST(Component, DropGuardsRunWhenTheWindowGoes) {
  Signal<bool> dropped;
  {
    HeadlessHost page([=] {
      // The guard writes a cell that the root has read and starts a script, both while the page is
      // being destroyed. Neither may fail for want of a page.
      use_drop([=] {
        dropped.set(true);
        run_script("goodbye()");
      });
      return Node(dropped.read() ? "gone" : "here");
    });
  }
  EXPECT_TRUE(dropped.peek());
}

TEST(UseCallback, LetsTheChildSkipRendersYetRunsTheLatestClosure) {
  Signal<int> factor(1), cell, picked;
  Log log;
  HeadlessHost page([=] {
    // by is copied into the closure at each render, so a stale closure would give 1 * 1 on the
    // click below instead of 1 * 7. The callback must still compare equal, or the child would
    // render.
    auto on_pick = use_callback<int>([=, by = factor.read()](int n) { picked.set(n * by); });
    return component(Child, {log, "a", cell, on_pick});
  });
  log.take(page);
  factor.set(7);
  EXPECT_THAT(log.take(page), IsEmpty());
  page.find("button").click();
  EXPECT_EQ(picked.peek(), 7);
}

TEST(UseEffect, RunsAfterTheRenderThenForCellsItReadOrANewKey) {
  Signal<int> read, peeked, key, rendered;
  Log log;
  HeadlessHost page([=] {
    use_effect([=] { log.add("effect " + std::to_string(read.read() + peeked.peek())); });
    use_effect(key.read(), [=] { log.add("keyed"); });
    log.add("render " + std::to_string(rendered.read()));
    return Node();
  });
  EXPECT_THAT(log.take(page), ElementsAre("render 0", "effect 0", "keyed"));
  peeked.set(10);
  rendered.set(1);
  EXPECT_THAT(log.take(page), ElementsAre("render 1"));
  read.set(1);
  // The render itself does not read this cell, so the effect runs without one: 1 + 10.
  EXPECT_THAT(log.take(page), ElementsAre("effect 11"));
  key.set(1);
  EXPECT_THAT(log.take(page), ElementsAre("render 1", "keyed"));
}

TEST(UseMemo, ComputesAgainOnlyForItsCellsOrANewKey) {
  Signal<int> read(1), key(10), other;
  Log log;
  HeadlessHost page([=] {
    // The closure only gives the starting value, so first stays at 1 when read changes later.
    auto first = use_signal([&] { return read.read(); });
    int sum = use_memo(key.read(), [&] {
      log.add("compute");
      return read.read() + key.peek();
    });
    return fragment(std::to_string(first.read()), " ", std::to_string(sum + other.read()));
  });
  log.take(page);
  other.set(100);
  EXPECT_THAT(log.take(page), IsEmpty());
  read.set(2);
  // The sum is 2 + 10 from the memo plus 100 from other, which is added outside it. With the key
  // at 20 it becomes 122, although the memo only peeks at key.
  EXPECT_EQ(page.text(), "1 112");
  key.set(20);
  EXPECT_EQ(page.text(), "1 122");
}

TEST(Hooks, MistakesAreNamedRatherThanCorruptingState) {
  auto conditional_hook = [] {
    Signal<bool> more;
    HeadlessHost page([=] {
      // From the second render on, a text cell would take the place of the number cell.
      // EXPECT_DEATH runs this in a child process, so the abort does not end the tests.
      if (more.read()) use_signal("text");
      return Node(std::to_string(use_signal(0).read()));
    });
    more.set(true);
    page.settle();
  };
  EXPECT_DEATH(conditional_hook(), "same hooks in the same order");

  Signal<int> cell;
  auto endless = [=] {
    // The effect writes the cell it reads and so sets itself off again. The page has to give up
    // while it is being constructed.
    use_effect([=] { cell.set(cell.read() + 1); });
    return Node();
  };
  EXPECT_THROW(HeadlessHost page(endless), std::runtime_error);
}

}  // namespace
}  // namespace webui
