/*
 * Runs coroutine tasks on a headless page whose clock, blocking jobs, scripts and folder dialog
 * are all worked by the test. The tasks report by writing to a Text cell, mostly through append,
 * and the test compares the cell with the order it expects. Where a task was started decides how
 * long it lives: it ends with its component unless it is spawned in another scope.
 */
#include <gmock/gmock.h>

#include "base/json.h"
#include "webui/headless/headless_host.h"
#include "webui/script.h"
#include "webui/webui.h"

namespace webui {
namespace {

using namespace std::chrono_literals;
using Text = Signal<std::string>;

// Peeks, so that a caller does not subscribe to the log it writes.
void append(const Text& log, const std::string& entry) { log.set(log.peek() + entry); }

// Has no end of its own and runs until its owner is unmounted or the page goes.
Task<> tick(Text log, std::string mark, std::chrono::milliseconds period) {
  while (true) {
    AWAIT(sleep_for(period));
    append(log, mark);
  }
}

TEST(Task, TimersFireInOrderAsVirtualTimePasses) {
  Text log;
  HeadlessHost page([=] {
    use_task(tick, log, "a", 200ms);
    use_task(tick, log, "b", 500ms);
    return Node(log.read());
  });
  page.advance(199ms);
  EXPECT_EQ(page.text(), "");
  // At 900 ms in all, "a" has fired at 200, 400, 600 and 800 and "b" at 500. Each entry renders
  // the root again, which must not restart the timers.
  page.advance(701ms);
  EXPECT_EQ(page.text(), "aabaa");
}

struct Record {
  std::string text;
  std::vector<std::string> more;
};

// Reads the record only after a suspension, so the record has to live on in the coroutine's own
// frame.
Task<std::string> joined(Record record) {
  AWAIT(sleep_for(1ms));
  co_return record.text + record.more.at(0);
}

Task<int> at_once(int n) { co_return n; }

/// The shapes that g++ 12 miscompiles with a bare co_await. The texts are both short and long because a
/// bitwise copy breaks the one and a second destruction the other.
Task<> awkward_temporaries(Text result, std::string brief, std::string lengthy) {
  std::string all = AWAIT(blocking([brief, lengthy] { return brief + lengthy; }));
  // The closure owns a unique_ptr, so it can only be moved on its way to the job.
  all += AWAIT(blocking([=, owned = std::make_unique<std::string>(brief)] { return *owned; }));
  all += AWAIT(joined(Record{lengthy, {brief, lengthy}}));
  AWAIT(blocking([lengthy] {}));
  // Awaits a named task instead of a temporary, and one that yields an aggregate.
  auto started = blocking([brief] { return Record{brief}; });
  Record record = AWAIT(started);
  int sum = 0;
  // Each of these awaits finishes at once. Resuming one inside another would pile up stack frames
  // here.
  for (int i = 0; i < 100'000; ++i) sum += AWAIT(at_once(1));
  result.set(all + record.text + std::to_string(sum));
}

TEST(Task, AwaitKeepsClosuresAndAggregatesIntact) {
  Text result;
  const std::string lengthy(40, 'L');
  HeadlessHost page([=] {
    use_task(awkward_temporaries, result, "s", lengthy);
    return Node(result.read());
  });
  page.advance(1ms);
  EXPECT_EQ(page.text(), "s" + lengthy + "s" + lengthy + "ss100000");
}

Task<> run_job(std::shared_ptr<int> jobs_run) {
  AWAIT(blocking([jobs_run] { ++*jobs_run; }));
}

// The log entry comes after the job, so a task cancelled in between leaves its job counted but
// writes nothing.
Task<> work(Text log, std::string name, std::shared_ptr<int> jobs_run) {
  AWAIT(run_job(jobs_run));
  append(log, name);
}

struct RowProps {
  Text log;
  std::shared_ptr<int> jobs_run;
  Scope list;
  Callback<> on_close;
};

Node Row(const RowProps& props) {
  auto own = use_signal("own ");
  return button(on_click([=] {
    // Belongs to the row and is cancelled with it. The next two are spawned in the list's scope
    // and go on; the first of them writes to a cell of the row that is gone by then.
    spawn(work(props.log, own.peek(), props.jobs_run));
    spawn(props.list, work(own, "written after the unmount", props.jobs_run));
    spawn(props.list, work(props.log, "named ", props.jobs_run));
    props.on_close();
  }));
}

TEST(Task, UnmountCancelsOnlyTheComponentsOwnTasksAndTheirJobsStillRun) {
  Text log;
  auto jobs_run = std::make_shared<int>();
  HeadlessHost page([=] {
    auto shown = use_signal(true);
    auto close = [=] {
      shown.set(false);
      // Called from the row's click, but the closure was made by the root, so this task belongs to
      // the root and outlives the row.
      spawn(work(log, "callback", jobs_run));
    };
    return shown.read() ? component(Row, {log, jobs_run, Scope::current(), close}) : nothing;
  });
  // Keeps the jobs back, so that the row is unmounted while its tasks still wait for them.
  page.hold_jobs();
  page.find("button").click();
  EXPECT_FALSE(page.has("button"));
  EXPECT_EQ(*jobs_run, 0);

  page.release_jobs();
  // All four jobs run, the cancelled task's too. Only the entries from the surviving tasks reach
  // the log.
  EXPECT_EQ(*jobs_run, 4);
  EXPECT_EQ(log.peek(), "named callback");
}

struct LeakProps {
  Signal<Callback<>> leaked;
  Text log;
};

// Hands out a closure over its own cell, which can then be called after the unmount.
Node Leak(const LeakProps& props) {
  use_task(tick, props.log, "tick", 1s);
  props.leaked.set([own = use_signal(1), log = props.log] {
    own.set(own.peek() + 1);
    append(log, std::to_string(own.peek()));
    spawn(tick(log, "orphan", 1s));
  });
  return nothing;
}

TEST(Task, ACallbackThatOutlivesItsComponentRunsButSpawnsNothing) {
  Signal<bool> shown(true);
  LeakProps props;
  HeadlessHost page([=] { return shown.read() ? component(Leak, props) : nothing; });
  shown.set(false);
  page.settle();
  props.leaked.peek()();
  page.advance(5s);
  // The cell still goes from 1 to 2. Five seconds bring neither "tick", whose task was cancelled,
  // nor "orphan", whose spawn had no living component.
  EXPECT_EQ(props.log.peek(), "2");
}

Task<> write_from_job(Text cell) {
  AWAIT(blocking([cell] { cell.set("racy"); }));
}

TEST(Task, AJobMayNotTouchCells) {
  auto root = [] {
    use_task(write_from_job, use_signal(""));
    return Node();
  };
  // Constructing the page is enough to start the task and its job. The abort happens in the child
  // process of EXPECT_DEATH.
  EXPECT_DEATH(HeadlessHost page(root), "a blocking job touches neither");
}

std::string describe(const ScriptValue& value) { return value ? value->dump() : value.error().message; }

Task<> ask(Text log, std::string source) {
  ScriptValue value = AWAIT(evaluate(source).result());
  append(log, describe(value) + ";");
}

// Stays busy for a second after each message, so that later ones have to queue. An error is logged
// and then ends the loop.
Task<> listen(Text log, std::string source) {
  Script script = evaluate(source);
  while (true) {
    ScriptValue message = AWAIT(script.receive());
    append(log, describe(message) + ";");
    if (!message) co_return;
    AWAIT(sleep_for(1s));
  }
}

TEST(Script, ResultsAndChannelsReachTheirOwnTasks) {
  Text answers, first, second;
  HeadlessHost page([=] {
    use_task(ask, answers, "return good");
    use_task(ask, answers, "return bad");
    use_task(listen, first, "first");
    use_task(listen, second, "second");
    return Node();
  });
  // Scripts are found by a part of their source. The second is answered first, and the log follows
  // the answers, not the order of starting.
  page.script("bad").fail("no such thing");
  page.script("good").answer("[1]");
  EXPECT_EQ(answers.peek(), "no such thing;[1];");

  page.script("first").answer();
  page.script("first").send("true");
  for (auto message : {"1", "2", "3"}) page.script("second").send(message);
  page.script("second").fail("broke");
  // The second listener takes a message at 0, 1 and 2 seconds and the failure at 3, behind what
  // was queued before it.
  page.advance(10s);
  EXPECT_EQ(first.peek(), "true;") << "the channel outlasts the script's return";
  EXPECT_EQ(second.peek(), "1;2;3;broke;") << "messages queue while the task is busy";
}

Task<> pick_folder(Text chosen) {
  auto folder = AWAIT(choose_folder("Site folder"));
  chosen.set(folder.value_or("cancelled"));
}

TEST(Window, FolderDialogAnswersItsTask) {
  Text chosen;
  HeadlessHost page(button(on_click([=] { spawn(pick_folder(chosen)); })));
  page.find("button").click();
  EXPECT_EQ(page.folder_dialog(), "Site folder");
  // Resumes the waiting task at once: the cell is set without advancing the clock.
  page.answer_folder_dialog("/sites/blog");
  EXPECT_EQ(chosen.peek(), "/sites/blog");
}

}  // namespace
}  // namespace webui
