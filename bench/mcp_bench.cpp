// Tool calls in a running `mcp` server over the benchmarks' site, each from its request line to its
// answer line, against merely reading the site's post files.

#include <benchmark/benchmark.h>
#include <fmt/core.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>

#include "bench/large_site.h"
#include "platform/files.h"
#include "src/mcp/dispatcher.h"
#include "src/mcp/tool_list.h"
#include "src/site/app_config.h"
#include "src/site/site_settings.h"

namespace inkharbour {
namespace {

using platform::Path;

/// The site's size: INKHARBOUR_BENCH_POSTS, else 10,000 posts.
size_t site_posts() {
  const char* posts = std::getenv("INKHARBOUR_BENCH_POSTS");
  return posts && *posts ? std::stoul(posts) : bench::kDefaultPosts;
}

/// The large site, open, among the eleven other sites a user's settings may know.
struct Fixture {
  Path root = std::filesystem::temp_directory_path() / fmt::format("inkharbour-mcp-bench-{}", getpid());
  bench::LargeSite site = bench::make_large_site(root / "site", site_posts());

  Fixture() {
    // A home of its own: nothing of the user's is read or written.
    setenv("HOME", (root / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root / "home/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", (root / "home/.local/share").c_str(), 1);
    setenv("TOVELUND_LIBRARY", (root / "library").c_str(), 1);
    AppConfig settings{.project_path = site.folder.native()};
    for (int other = 1; other <= 11; ++other) {
      const Path folder = root / fmt::format("other-{}", other);
      platform::create_folders(folder).value();
      save_project_config(load_project_config(site.folder), folder).value();
      settings.recent_projects.push_back(folder.native());
    }
    save_app_config(settings).value();
    // A running server mostly sees a site whose files were written seconds ago or more: until then the
    // cache reads again what was written in the last two seconds, as a write in the same tick may hide.
    std::this_thread::sleep_for(std::chrono::milliseconds(2200));
  }
  ~Fixture() { (void)platform::remove_folder(root); }
};

const Fixture& fixture() {
  static const Fixture fixture;
  return fixture;
}

/// One request through the server loop, as an assistant's call comes.
size_t serve(const std::string& request) {
  static const hearthframe::McpServerInfo info{.name = "inkharbour", .tools = mcp::tool_list()};
  std::istringstream in(request);
  std::ostringstream out;
  hearthframe::mcp_server_loop(info, mcp::handle_tool_call, in, out);
  if (!out.view().ends_with("\"isError\":false}}\n")) std::abort();
  return out.view().size();
}

std::string call_line(std::string_view tool, std::string_view more = "") {
  return fmt::format(R"({{"jsonrpc":"2.0","id":1,"method":"tools/call","params":{{"name":"{}",)"
                     R"("arguments":{{"project":"{}"{}}}}}}})",
                     tool, platform::path_text(fixture().site.folder), more);
}

/// The first post of the site, as get_post names it.
std::string first_post_arguments() {
  const Path& file = fixture().site.post_files.front();
  return fmt::format(R"(,"lang":"{}","filename":"{}")", bench::kSiteLanguages[0], file.filename().string());
}

void Call(benchmark::State& state, std::string_view tool) {
  const auto request = call_line(tool, tool == "get_post" ? first_post_arguments() : "") + "\n";
  serve(request);  // The first call of a server reads everything.
  size_t bytes = 0;
  for (auto _ : state) bytes = serve(request);
  state.counters["answer_KB"] = bytes / 1e3;
}

/// `list_posts` after the body of one post changed, or after `Range` new posts came (the writes untimed);
/// each round puts the site back as it was and lists it once more, untimed too.
void ListPostsAfterChange(benchmark::State& state) {
  const auto request = call_line("list_posts") + "\n";
  serve(request);
  const Path& edited = fixture().site.post_files.front();
  const std::string text = platform::read_bytes(edited).value();
  const auto added = static_cast<size_t>(state.range(0));
  const Path folder = edited.parent_path();
  for (auto _ : state) {
    state.PauseTiming();
    if (added == 0) {
      platform::write_file(edited, text + fmt::format("One more line, {}.\n", state.iterations())).value();
    } else {
      for (size_t i = 0; i < added; ++i)
        platform::write_file(folder / fmt::format("new-{}.md", i), text).value();
    }
    state.ResumeTiming();
    serve(request);
    state.PauseTiming();
    if (added == 0) {
      platform::write_file(edited, text).value();
    } else {
      for (size_t i = 0; i < added; ++i) platform::remove_file(folder / fmt::format("new-{}.md", i)).value();
    }
    serve(request);
    state.ResumeTiming();
  }
}

void ReadPostFilesRaw(benchmark::State& state) {
  const auto& site = fixture().site;
  for (auto _ : state) {
    for (const auto& file : site.post_files) benchmark::DoNotOptimize(platform::read_bytes(file));
  }
}

BENCHMARK_CAPTURE(Call, list_posts, "list_posts")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Call, project, "project")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Call, get_post, "get_post")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ListPostsAfterChange)->Arg(0)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ReadPostFilesRaw)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace inkharbour
