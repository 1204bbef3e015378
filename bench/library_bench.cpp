// A site of 10,000 posts and the media library of 10,000 items that mirrors it, against merely reading
// the item files.

#include <benchmark/benchmark.h>
#include <fmt/core.h>
#include <fcntl.h>
#include <unistd.h>

#include <sstream>

#include "bench/large_site.h"
#include "hearthframe/src/library/item_files.h"
#include "hearthframe/src/mcp.h"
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

/// A folder of its own for each run: a file system slows down creating files where many were just
/// removed (ext4 leaves their inodes alone for a while), which no user's first mirror meets.
Path fresh_folder(std::string_view name) {
  static int runs = 0;
  return mirrored().root / fmt::format("{}-{}", name, ++runs);
}

using ItemFiles = std::vector<std::pair<std::string, std::string>>;

/// The item files' names and bytes.
ItemFiles item_files() {
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& entry : platform::folder_entries(mirrored().items)) {
    if (entry.name.ends_with(".json"))
      files.emplace_back(entry.name, platform::read_bytes(mirrored().items / entry.name).value());
  }
  return files;
}

/// Times `write` putting the item files into a folder of their own, empty at each round.
template <class Write>
void time_writing_items(benchmark::State& state, const Write& write) {
  const ItemFiles files = item_files();
  for (auto _ : state) {
    state.PauseTiming();
    const Path copy = fresh_folder("copy");
    platform::create_folders(copy).value();
    state.ResumeTiming();
    write(copy, files);
  }
}

/// The least that one file per item, written whole through a temporary file and a rename, costs: the
/// same bytes, with nothing flushed to the disk.
void WriteItemFilesBare(benchmark::State& state) {
  time_writing_items(state, [](const Path& copy, const ItemFiles& files) {
    for (const auto& [name, bytes] : files) {
      const Path temporary = copy / ("." + name + ".tmp");
      const int file = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (file < 0 || ::write(file, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
          ::close(file) != 0 || ::rename(temporary.c_str(), (copy / name).c_str()) != 0)
        std::abort();
    }
  });
}

/// What any writer of the library must do for a new item, one at a time: the same bytes, through a
/// temporary file flushed to the disk.
void WriteItemFilesRaw(benchmark::State& state) {
  time_writing_items(state, [](const Path& copy, const ItemFiles& files) {
    for (const auto& [name, bytes] : files) platform::write_file(copy / name, bytes).value();
  });
}

/// The same, all flushed together.
void WriteItemFilesRawAtOnce(benchmark::State& state) {
  time_writing_items(state, [](const Path& copy, const ItemFiles& files) {
    std::vector<platform::FileWrite> writes;
    for (const auto& [name, bytes] : files) writes.push_back({copy / name, bytes});
    for (const auto& outcome : platform::write_files(writes)) outcome.value();
  });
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

/// The library's tool as an assistant calls it, every item asked for: from the request line to the
/// answer line.
void ListMediaTool(benchmark::State& state) {
  mirrored();
  static const hearthframe::McpServerInfo info{.name = "bench", .library_tools = true};
  const std::string request =
      R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"list_media","arguments":{"limit":100000}}})"
      "\n";
  size_t bytes = 0;
  for (auto _ : state) {
    std::istringstream in(request);
    std::ostringstream out;
    hearthframe::mcp_server_loop(info, {}, in, out);
    if (!out.view().ends_with("\"isError\":false}}\n")) std::abort();
    bytes = out.view().size();
  }
  state.counters["answer_KB"] = bytes / 1e3;
}

void MirrorUnchangedSite(benchmark::State& state) {
  const auto& fixture = mirrored();
  for (auto _ : state) sync_media_library(fixture.site, fixture.posts);
}

void MirrorIntoEmptyLibrary(benchmark::State& state) {
  const auto& fixture = mirrored();
  for (auto _ : state) {
    state.PauseTiming();
    setenv("TOVELUND_LIBRARY", fresh_folder("library").c_str(), 1);
    state.ResumeTiming();
    sync_media_library(fixture.site, fixture.posts);
  }
  setenv("TOVELUND_LIBRARY", fixture.items.c_str(), 1);
}

void SiteStamps(benchmark::State& state) {
  const auto& site = mirrored().site;
  for (auto _ : state) benchmark::DoNotOptimize(site_file_stamps(site));
}

BENCHMARK(ReadItemFilesRaw)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteItemFilesBare)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(WriteItemFilesRaw)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(WriteItemFilesRawAtOnce)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ListItems)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(SearchItems)->Unit(benchmark::kMillisecond);
BENCHMARK(ListMediaTool)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(Fingerprint)->Unit(benchmark::kMillisecond);
BENCHMARK(MirrorUnchangedSite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(MirrorIntoEmptyLibrary)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SiteStamps)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace inkharbour
