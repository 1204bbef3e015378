// Tool calls in a running `mcp` server over the benchmarks' site, each from its request line to its
// answer line, against merely reading the site's post files.

#include <benchmark/benchmark.h>
#include <fmt/core.h>
#include <unistd.h>

#include <sstream>

#include "bench/large_site.h"
#include "platform/files.h"
#include "src/mcp/dispatcher.h"
#include "src/mcp/tool_list.h"

namespace inkharbour {
namespace {

using platform::Path;

struct Fixture {
  Path root = std::filesystem::temp_directory_path() / fmt::format("inkharbour-mcp-bench-{}", getpid());
  bench::LargeSite site = bench::make_large_site(root / "site");

  Fixture() { setenv("TOVELUND_LIBRARY", (root / "library").c_str(), 1); }
  ~Fixture() { (void)platform::remove_folder(root); }
};

const Fixture& fixture() {
  static const Fixture fixture;
  return fixture;
}

/// One request through the server loop, as an assistant's call comes.
size_t serve(const std::string& request) {
  static const hearthframe::McpServerInfo info{.name = "inkharbour", .tools = mcp::tool_list};
  std::istringstream in(request);
  std::ostringstream out;
  hearthframe::mcp_server_loop(info, mcp::handle_tool_call, in, out);
  if (!out.view().ends_with("\"isError\":false}}\n")) std::abort();
  return out.view().size();
}

std::string call_line(std::string_view tool) {
  return fmt::format(R"({{"jsonrpc":"2.0","id":1,"method":"tools/call","params":{{"name":"{}",)"
                     R"("arguments":{{"project":"{}"}}}}}})",
                     tool, platform::path_text(fixture().site.folder));
}

void Call(benchmark::State& state, std::string_view tool) {
  const auto request = call_line(tool) + "\n";
  serve(request);  // The first call of a server reads everything.
  size_t bytes = 0;
  for (auto _ : state) bytes = serve(request);
  state.counters["answer_KB"] = bytes / 1e3;
}

void ReadPostFilesRaw(benchmark::State& state) {
  const auto& site = fixture().site;
  for (auto _ : state) {
    for (const auto& file : site.post_files) benchmark::DoNotOptimize(platform::read_bytes(file));
  }
}

BENCHMARK_CAPTURE(Call, list_posts, "list_posts")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Call, project, "project")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ReadPostFilesRaw)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace inkharbour
