// Reading the plan of the benchmarks' site (5,000 entries, 567 KB), against reading its bytes.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "base/json_record.h"
#include "bench/large_site.h"
#include "platform/files.h"
#include "src/posts/plan_reading.h"

namespace inkharbour {
namespace {

/// The plan's file as the site of bench::make_large_site has it.
const platform::Path& plan_file() {
  static const platform::Path site = [] {
    const auto folder = std::filesystem::temp_directory_path() / fmt::format("inkharbour-plan-bench-{}", getpid());
    Plan plan;
    for (const char* lang : bench::kSiteLanguages) {
      for (size_t number = 0; number < bench::kDefaultPosts / std::size(bench::kSiteLanguages); number += 2)
        plan_store_draft_entry(plan, lang, fmt::format("notes-from-the-harbour-{}.md", number),
                               {Stage::review, "2030-01-01T09:00"});
    }
    save_plan(plan, folder).value();
    std::atexit([] { (void)platform::remove_folder(site); });
    return folder;
  }();
  static const platform::Path path = plan_path(site);
  return path;
}

void ReadPlanRaw(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(platform::read_bytes(plan_file()));
}

void ParsePlan(benchmark::State& state) {
  const auto text = platform::read_text(plan_file()).value();
  for (auto _ : state) benchmark::DoNotOptimize(parse_plan(text));
}

/// What the plan took before it was read straight from its text: a tree of the text, then the record.
void ParsePlanStrictly(benchmark::State& state) {
  const auto text = platform::read_text(plan_file()).value();
  for (auto _ : state) benchmark::DoNotOptimize(base::parse_record<Plan>(text));
}

BENCHMARK(ReadPlanRaw)->Unit(benchmark::kMillisecond);
BENCHMARK(ParsePlan)->Unit(benchmark::kMillisecond);
BENCHMARK(ParsePlanStrictly)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace inkharbour
