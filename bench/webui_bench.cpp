/*
 * Times a page of 5,000 rows in a headless host: first building it whole, then setting one signal
 * and taking the edits that come of it. Both change benchmarks share one loop, which stops with an
 * error once a round yields no edit or several, so the amount sent is checked along with the time.
 */
#include <benchmark/benchmark.h>

#include "webui/headless/headless_host.h"
#include "webui/webui.h"

using namespace webui;

namespace {

constexpr int row_count = 5000;

using Title = Signal<std::string>;

Node Row(const Title& title) {
  return li(cls("row"), on_click([title] { title.set("clicked"); }), span(cls("title"), title.read()),
            span(cls("date"), "2026-01-31"));
}

struct List {
  std::vector<Title> titles = std::vector<Title>(row_count);
  Signal<int> heading;

  Node operator()() const {
    int index = 0;
    return div(h1(std::to_string(heading.read())), ul(each(titles, [&](const Title& title) {
                 return component(Row, title).key(std::to_string(index++));
               })));
  }
};

void first_render(benchmark::State& state) {
  for (auto _ : state) {
    std::optional<HeadlessHost> page(std::in_place, List());
    // Tearing the page down stays out of the measured time.
    state.PauseTiming();
    page.reset();
    state.ResumeTiming();
  }
}

/// Times `change`, which must come to a single edit.
void time_change(benchmark::State& state, void (*change)(const List&, int)) {
  List list;
  HeadlessHost page(list);
  // Drops the first render's edits, which would otherwise count towards round one.
  page.take_edits();
  int round = 0;
  for (auto _ : state) {
    change(list, ++round);
    if (page.take_edits().size() != 1) return state.SkipWithError("more was sent than changed");
  }
}

void change_one_row(benchmark::State& state) {
  // Rounds start at 1, so round 5000 reaches row 0 and round 5001 writes "5001" over the "1" in
  // row 1: the text differs each time.
  time_change(state,
              [](const List& list, int round) { list.titles[round % row_count].set(std::to_string(round)); });
}

void render_list_with_unchanged_rows(benchmark::State& state) {
  time_change(state, [](const List& list, int round) { list.heading.set(round); });
}

BENCHMARK(first_render)->Unit(benchmark::kMicrosecond);
BENCHMARK(change_one_row)->Unit(benchmark::kMicrosecond);
BENCHMARK(render_list_with_unchanged_rows)->Unit(benchmark::kMicrosecond);

}  // namespace
