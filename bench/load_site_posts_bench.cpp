// Loading a site of 10,000 posts, against merely reading the same files.

#include <benchmark/benchmark.h>
#include <fmt/core.h>
#include <malloc.h>
#include <unistd.h>

#include <fstream>

#include "bench/large_site.h"
#include "platform/files.h"
#include "src/posts/posts.h"

namespace inkharbour {
namespace {

struct Fixture {
  bench::LargeSite site = bench::make_large_site(std::filesystem::temp_directory_path() /
                                                 fmt::format("inkharbour-bench-{}", getpid()));
  ~Fixture() { (void)platform::remove_folder(site.folder); }
};

const bench::LargeSite& large_site() {
  static const Fixture fixture;
  return fixture.site;
}

/// A size in bytes from /proc/self/status.
double memory_figure(std::string_view name) {
  std::ifstream status("/proc/self/status");
  for (std::string word; status >> word;) {
    if (double kilobytes; word == name && status >> kilobytes) return kilobytes * 1024;
  }
  return 0;
}

/// How far one load raises the process's resident memory at its highest.
double peak_memory_of_loading(const Path& site) {
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";  // Resets the high-water mark.
  const double before = memory_figure("VmRSS:");
  const auto posts = load_site_posts(site);
  return memory_figure("VmHWM:") - before;
}

void LoadSitePosts(benchmark::State& state) {
  const auto& site = large_site();
  static const double peak = peak_memory_of_loading(site.folder);
  for (auto _ : state) benchmark::DoNotOptimize(load_site_posts(site.folder));
  state.counters["posts_MB"] = site.bytes / 1e6;
  state.counters["peak_MB"] = peak / 1e6;
}
BENCHMARK(LoadSitePosts)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

/// What the MCP tools do: the snapshot itself, with every file's stamp taken again.
void LoadSharedSitePosts(benchmark::State& state) {
  const auto& site = large_site();
  for (auto _ : state) benchmark::DoNotOptimize(load_shared_site_posts(site.folder));
}
BENCHMARK(LoadSharedSitePosts)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

/// A load after one post's body changed (0), or after that many new posts were written beside it, each
/// through a temporary file renamed into place; the changes are undone, and loaded, outside the timing.
void LoadAfterChange(benchmark::State& state) {
  const auto& site = large_site();
  (void)load_shared_site_posts(site.folder);
  (void)load_shared_site_posts(site.folder);  // From the second load on, the folders are watched.
  const bench::SiteChange change(site, static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    change.make(state.iterations());
    state.ResumeTiming();
    benchmark::DoNotOptimize(load_shared_site_posts(site.folder));
    state.PauseTiming();
    change.undo();
    benchmark::DoNotOptimize(load_shared_site_posts(site.folder));
    state.ResumeTiming();
  }
}
BENCHMARK(LoadAfterChange)->Arg(0)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

/// A load after that many posts beside the first were deleted; they are written again, and loaded, outside
/// the timing.
void LoadAfterDeletion(benchmark::State& state) {
  const auto& site = large_site();
  (void)load_shared_site_posts(site.folder);
  (void)load_shared_site_posts(site.folder);
  const bench::SiteChange change(site, static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    change.make(state.iterations());
    benchmark::DoNotOptimize(load_shared_site_posts(site.folder));
    change.undo();
    state.ResumeTiming();
    benchmark::DoNotOptimize(load_shared_site_posts(site.folder));
  }
}
BENCHMARK(LoadAfterDeletion)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void ReadPostFilesRaw(benchmark::State& state) {
  const auto& site = large_site();
  for (auto _ : state) {
    std::vector<std::string> texts;
    for (const auto& file : site.post_files) texts.push_back(platform::read_bytes(file).value());
    benchmark::DoNotOptimize(texts);
  }
}
BENCHMARK(ReadPostFilesRaw)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace inkharbour
