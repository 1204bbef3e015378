// Splitting and reading the front matter of 10,000 posts, against reading their bytes.

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include "base/json.h"
#include "base/toml.h"
#include "base/yaml.h"
#include "platform/files.h"
#include "src/site/frontmatter.h"

namespace inkharbour {
namespace {

// Times work on front matter over a batch of generated posts. over_posts builds its posts in
// memory before the timed loop, so its cases count only the function handed to them, while
// read_raw writes the same YAML posts to disk and times reading them back. A timed round goes
// through all kPosts posts, so the figures are per batch, not per post.
constexpr int kPosts = 10'000;

std::vector<std::string> posts_in(Format format) {
  std::vector<std::string> posts;
  // Even numbers are drafts: post 0 gets true, post 1 false.
  for (int i = 0; i < kPosts; ++i) {
    posts.push_back(render_front_matter(format,
                                        {{"title", fmt::format("Notes from the harbour, day {}", i)},
                                         {"description", "What the tide brought in, and what became of it."},
                                         {"date", "2026-05-01T09:30:00+02:00"},
                                         {"tags", std::vector<std::string>{"travel", "boats", "café"}},
                                         {"draft", i % 2 == 0}},
                                        std::string(1800, 'x')));
  }
  return posts;
}

void read_raw(benchmark::State& state) {
  const auto folder = std::filesystem::temp_directory_path() / fmt::format("inkharbour-bench-{}", getpid());
  std::vector<platform::Path> paths;
  for (const auto& post : posts_in(Format::yaml)) {
    // The name is formatted before the path is added, so the first post becomes 0.md and the
    // second 1.md.
    paths.push_back(folder / fmt::format("{}.md", paths.size()));
    platform::write_file(paths.back(), post, {.create_folders = true}).value();
  }
  for (auto _ : state) {
    for (const auto& path : paths) benchmark::DoNotOptimize(platform::read_bytes(path));
  }
  platform::remove_folder(folder).value();
}

void over_posts(benchmark::State& state, Format format, auto read) {
  const auto posts = posts_in(format);
  for (auto _ : state) {
    for (const auto& post : posts) benchmark::DoNotOptimize(read(post));
  }
}

/// The YAML by libyaml alone, which the program leaves only the shapes its own reader does not take.
base::Json parse_yaml_by_libyaml(std::string_view post) {
  // Calling parse_yaml directly passes by the quick reader that read_yaml tries first. The split
  // is timed too, so set the figure against the split case. The post must have front matter, as
  // the result is dereferenced unchecked.
  return base::yaml_to_json(base::parse_yaml(split_front_matter(post)->front_matter).value()).value();
}

/// The TOML by toml++ alone, as for YAML.
base::Json parse_toml_by_toml_plus_plus(std::string_view post) {
  return base::parse_any_toml(split_front_matter(post)->front_matter).value();
}

BENCHMARK(read_raw)->Unit(benchmark::kMillisecond);
// The second argument names the case, and those after it go to over_posts as format and read.
BENCHMARK_CAPTURE(over_posts, split, Format::yaml, split_front_matter)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(over_posts, parse_yaml, Format::yaml, parse_front_matter)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(over_posts, parse_yaml_by_libyaml, Format::yaml, parse_yaml_by_libyaml)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(over_posts, parse_toml, Format::toml, parse_front_matter)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(over_posts, parse_toml_by_toml_plus_plus, Format::toml, parse_toml_by_toml_plus_plus)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace inkharbour
