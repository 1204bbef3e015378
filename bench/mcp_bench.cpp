// Tool calls in a running `mcp` server over the benchmarks' site, each from its request line to its
// answer line, against merely reading the site's post files.

#include <benchmark/benchmark.h>
#include <fmt/core.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/large_site.h"
#include "platform/files.h"
#include "platform/process.h"
#include "src/mcp/dispatcher.h"
#include "src/mcp/posts/reading.h"
#include "src/mcp/tool_list.h"
#include "src/posts/post_cache.h"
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
  // As `inkharbour mcp` does, for as long as it serves.
  static const SitePostsKeptCurrent kept_current(mcp::prepare_post_lists);
  std::istringstream in(request);
  std::ostringstream out;
  hearthframe::mcp_server_loop(info, mcp::handle_tool_call, in, out);
  if (!out.view().ends_with("\"isError\":false}}\n")) std::abort();
  return out.view().size();
}

/// A real `inkharbour mcp` process, the one built beside the benchmarks, spoken to through pipes as an
/// assistant speaks to it: each call is timed from the request written to the whole answer line read.
class Server {
 public:
  Server() {
    const auto bench = platform::running_program().value();
    const std::string program = (bench.parent_path().parent_path() / "inkharbour").native();
    int requests[2], answers[2];
    if (::pipe(requests) != 0 || ::pipe(answers) != 0) std::abort();
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(requests[0], 0);
      ::dup2(answers[1], 1);
      for (const int fd : {requests[0], requests[1], answers[0], answers[1]}) ::close(fd);
      ::execl(program.c_str(), program.c_str(), "mcp", nullptr);
      ::_exit(127);
    }
    ::close(requests[0]);
    ::close(answers[1]);
    to_ = requests[1];
    from_ = answers[0];
  }
  ~Server() {
    ::close(to_);
    ::close(from_);
    ::waitpid(pid_, nullptr, 0);
  }

  /// The server's processor time so far, every thread's, in steps of the system's clock tick.
  double processor_ms() const {
    const std::string stat = platform::read_bytes(fmt::format("/proc/{}/stat", pid_)).value_or("");
    // After the command's name in parentheses: the state is the 3rd field, utime and stime the 14th and 15th.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int at = 3; at <= 15 && fields >> field; ++at) {
      if (at >= 14) ticks += std::stod(field);
    }
    return ticks * 1e3 / static_cast<double>(::sysconf(_SC_CLK_TCK));
  }

  size_t call(const std::string& request) {
    for (size_t written = 0; written < request.size();) {
      const auto n = ::write(to_, request.data() + written, request.size() - written);
      if (n <= 0) std::abort();
      written += static_cast<size_t>(n);
    }
    answer_.clear();
    while (answer_.empty() || answer_.back() != '\n') {
      static char chunk[1 << 20];
      const auto n = ::read(from_, chunk, sizeof chunk);
      if (n <= 0) std::abort();  // The server ended.
      answer_.append(chunk, static_cast<size_t>(n));
    }
    if (!answer_.ends_with("\"isError\":false}}\n")) std::abort();
    return answer_.size();
  }

 private:
  pid_t pid_ = -1;
  int to_ = -1, from_ = -1;
  std::string answer_;
};

/// The server starts once the fixture has given the process its home, which the server inherits.
Server& server() {
  (void)fixture();
  static Server server;
  return server;
}
size_t serve_by_process(const std::string& request) { return server().call(request); }

/// The processor time of the process that answers, every thread's: the benchmark's own for the loop,
/// the server's for a real process.
double own_processor_ms() {
  timespec now;
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}
double server_processor_ms() { return server().processor_ms(); }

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

using Serve = size_t (*)(const std::string& request);
using ProcessorTime = double (*)();

void Call(benchmark::State& state, std::string_view tool, Serve serve = inkharbour::serve) {
  const auto request = call_line(tool, tool == "get_post" ? first_post_arguments() : "") + "\n";
  serve(request);  // The first call of a server reads everything.
  size_t bytes = 0;
  for (auto _ : state) bytes = serve(request);
  state.counters["answer_KB"] = bytes / 1e3;
}

/// Which of a round's two calls is timed: the one after the change, or the one after it was undone.
enum class Timed { made, undone };

/// Each round makes the change (the writes untimed) and lists the site, then undoes it and lists the
/// site once more: `list_posts` is timed after one of the two. Beside the wall time of the timed calls
/// comes the processor time that the answering process spent on them (`process_cpu_ms`, a mean): every
/// thread's, with what they still did in the 3 ms after the answer; and `writes_and_call_cpu_ms`, its
/// processor time from the first write to then, with what a server did as it heard the writes (in the
/// loop, the benchmark's own writing too).
void AfterWrites(benchmark::State& state, Serve serve, ProcessorTime processor_time, const bench::SiteChange& change,
                 Timed timed) {
  const auto request = call_line("list_posts") + "\n";
  serve(request);
  // INKHARBOUR_BENCH_PAUSE_MS: a wait between the writes and the timed call, as an assistant's call
  // mostly comes a moment after the user's last save. None by default: the call straight after.
  const char* const pause_ms = std::getenv("INKHARBOUR_BENCH_PAUSE_MS");
  const std::chrono::milliseconds pause(pause_ms ? std::atoi(pause_ms) : 0);
  double processor_ms = 0;
  const auto timed_call = [&] {
    state.ResumeTiming();
    const double before = processor_time();
    serve(request);
    state.PauseTiming();
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    processor_ms += processor_time() - before;
  };
  double round_ms = 0;
  // The writes and the call after them; where the call is timed, the processor time from the first write.
  const auto half = [&](bool timing, const auto& write) {
    const double from = timing ? processor_time() : 0;
    write();
    if (!timing) {
      serve(request);
      return;
    }
    std::this_thread::sleep_for(pause);
    timed_call();
    round_ms += processor_time() - from;
  };
  for (auto _ : state) {
    state.PauseTiming();
    half(timed == Timed::made, [&] { change.make(state.iterations()); });
    half(timed == Timed::undone, [&] { change.undo(); });
    state.ResumeTiming();
  }
  state.counters["process_cpu_ms"] = benchmark::Counter(processor_ms, benchmark::Counter::kAvgIterations);
  state.counters["writes_and_call_cpu_ms"] = benchmark::Counter(round_ms, benchmark::Counter::kAvgIterations);
}

/// The yardstick of a call after a change: the same writes, or deletes, to files in a folder outside
/// the site. Each round's untimed writes wait for the disk, and a call after such a wait finds the
/// processor's caches colder than one straight after the last call does, site changed or not.
Path outside_the_site() { return fixture().site.folder.parent_path() / "outside"; }

/// `list_posts` after the writes of `SiteChange` (`Range` posts added, or 0 for one post's body), in the
/// site or beside it, or after they were undone.
struct AfterWritesKind {
  const char* name;
  bool outside;
  Timed timed;
  std::vector<int64_t> added;
};
const AfterWritesKind kAfterWrites[] = {
    {"AfterChange", false, Timed::made, {0, 100}},
    {"AfterNoChange", true, Timed::made, {0, 100}},
    {"AfterDeleting", false, Timed::undone, {100}},  // The new posts of the round, deleted again.
    {"AfterDeletingOutside", true, Timed::undone, {100}},
};

/// Registers each kind of `kAfterWrites` as `prefix` + its name, served by `serve`, whose processor time
/// `processor_time` tells.
bool register_after_writes(const std::string& prefix, Serve serve, ProcessorTime processor_time) {
  for (const auto& kind : kAfterWrites) {
    auto* registered = benchmark::RegisterBenchmark((prefix + kind.name).c_str(), [&kind, serve, processor_time](benchmark::State& state) {
      const bench::SiteChange change(fixture().site, static_cast<size_t>(state.range(0)),
                                     kind.outside ? std::optional(outside_the_site()) : std::nullopt);
      AfterWrites(state, serve, processor_time, change, kind.timed);
    });
    for (const int64_t added : kind.added) registered->Arg(added);
    registered->Unit(benchmark::kMillisecond)->UseRealTime();
  }
  return true;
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
[[maybe_unused]] const bool kLoopAfterWrites = register_after_writes("ListPosts", serve, own_processor_ms);
// The same calls answered by a real `inkharbour mcp` process, its heap and its output its own.
BENCHMARK_CAPTURE(Call, process_list_posts, "list_posts", serve_by_process)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
[[maybe_unused]] const bool kProcessAfterWrites = register_after_writes("ProcessListPosts", serve_by_process, server_processor_ms);
BENCHMARK(ReadPostFilesRaw)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace inkharbour
