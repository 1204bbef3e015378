// A site of 10,000 posts and the media library of 10,000 items that mirrors it, against merely reading
// the item files.

#include <benchmark/benchmark.h>
#include <fmt/core.h>
#include <unistd.h>

#include "bench/large_site.h"
#include "hearthframe/src/library/item_files.h"
#include "hearthframe/src/library/search.h"
#include "platform/files.h"
#include "src/posts/library_mirror.h"
#include "src/posts/posts.h"
#include "src/posts/site_stamps.h"

namespace inkharbour {
namespace {

namespace library = hearthframe::library;

/// Every post of the benchmarks' site gets an item.
struct MirroredSite {
  Path root = std::filesystem::temp_directory_path() / fmt::format("inkharbour-library-bench-{}", getpid());
  Path items = root / "library";
  bench::LargeSite large = bench::make_large_site(root / "site");
  Path site = large.folder;
  SitePosts posts;

  MirroredSite() {
    setenv("TOVELUND_LIBRARY", items.c_str(), 1);
    posts = load_site_posts(site);
    sync_media_library(site, posts);
    if (library::load_library_items().size() != large.post_files.size()) std::abort();
  }
  ~MirroredSite() { (void)platform::remove_folder(root); }
};

const MirroredSite& mirrored() {
  static const MirroredSite fixture;
  return fixture;
}

void ReadItemFilesRaw(benchmark::State& state) {
  const auto& folder = mirrored().items;
  for (auto _ : state) {
    for (const auto& entry : platform::folder_entries(folder)) {
      benchmark::DoNotOptimize(platform::read_bytes(folder / entry.name));
    }
  }
}

/// What any writer of the library must do for a new item: the same bytes, through a temporary file.
void WriteItemFilesRaw(benchmark::State& state) {
  const auto& fixture = mirrored();
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& entry : platform::folder_entries(fixture.items))
    files.emplace_back(entry.name, platform::read_bytes(fixture.items / entry.name).value());
  const Path copy = fixture.root / "copy";
  for (auto _ : state) {
    state.PauseTiming();
    (void)platform::remove_folder(copy);
    platform::create_folders(copy).value();
    state.ResumeTiming();
    for (const auto& [name, bytes] : files) platform::write_file(copy / name, bytes).value();
  }
}

void ListItems(benchmark::State& state) {
  const auto& folder = mirrored().items;
  for (auto _ : state) benchmark::DoNotOptimize(library::list_library_items(folder));
}

void SearchItems(benchmark::State& state) {
  const auto items = library::list_library_items(mirrored().items);
  for (auto _ : state)
    benchmark::DoNotOptimize(library::items_matching_query(items, {}, {}, {}, "HARBOUR tag-7"));
}

void Fingerprint(benchmark::State& state) {
  mirrored();
  for (auto _ : state) benchmark::DoNotOptimize(library::library_fingerprint());
}

void MirrorUnchangedSite(benchmark::State& state) {
  const auto& fixture = mirrored();
  for (auto _ : state) sync_media_library(fixture.site, fixture.posts);
}

void MirrorIntoEmptyLibrary(benchmark::State& state) {
  const auto& fixture = mirrored();
  for (auto _ : state) {
    state.PauseTiming();
    platform::remove_folder(fixture.items).value();
    state.ResumeTiming();
    sync_media_library(fixture.site, fixture.posts);
  }
}

void SiteStamps(benchmark::State& state) {
  const auto& site = mirrored().site;
  for (auto _ : state) benchmark::DoNotOptimize(site_file_stamps(site));
}

BENCHMARK(ReadItemFilesRaw)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteItemFilesRaw)->Unit(benchmark::kMillisecond);
BENCHMARK(ListItems)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SearchItems)->Unit(benchmark::kMillisecond);
BENCHMARK(Fingerprint)->Unit(benchmark::kMillisecond);
BENCHMARK(MirrorUnchangedSite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(MirrorIntoEmptyLibrary)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SiteStamps)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace inkharbour
