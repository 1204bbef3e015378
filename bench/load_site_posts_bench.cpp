// Loading a site of 10,000 posts, against merely reading the same files.

#include <benchmark/benchmark.h>
#include <fmt/core.h>
#include <malloc.h>
#include <unistd.h>

#include <fstream>

#include "platform/files.h"
#include "src/posts/frontmatter.h"
#include "src/site/site_settings.h"
#include "src/posts/posts.h"

namespace inkharbour {
namespace {

constexpr int kPostsPerLanguage = 2000;
constexpr const char* kLanguages[] = {"de", "en", "es", "fr", "it"};

std::string post_text(int number) {
  std::string body;
  while (body.size() < 1800)
    body += "A harbour café keeps its letters in order, and answers each of them by noon.\n\n";
  return render_front_matter(
      number % 4 < 2 ? Format::yaml : Format::toml,
      {{"title", fmt::format("Notes from the harbour, part {}", number)},
       {"description", std::string("What the tide brought in this week, and what we made of it afterwards.")},
       {"date", fmt::format("{}-{:02}-{:02}", 2000 + number % 25, 1 + number % 12, 1 + number % 28)},
       {"author", std::string("Ada")},
       {"tags", std::vector<std::string>{"harbour", fmt::format("tag-{}", number % 40)}}},
      body);
}

/// Half of the posts are queued, each with a plan entry.
struct LargeSite {
  Path folder = std::filesystem::temp_directory_path() / fmt::format("inkharbour-bench-{}", getpid());
  std::vector<Path> post_folders;
  size_t bytes = 0;

  LargeSite() {
    ProjectConfig config{.content_paths = ContentPaths{}, .preset = Preset::inkharbour};
    Plan plan;
    for (const std::string lang : kLanguages) {
      config.content_paths->langs[lang] = {lang + "/queue", lang + "/blog"};
      const auto [queue, blog] = language_folders(config, folder, lang);
      post_folders.insert(post_folders.end(), {queue, blog});
      for (int number = 0; number < kPostsPerLanguage; ++number) {
        const std::string name = fmt::format("notes-from-the-harbour-{}.md", number),
                          text = post_text(number);
        const bool queued = number % 2 == 0;
        platform::write_file((queued ? queue : blog) / name, text, {.create_folders = true}).value();
        if (queued) plan_store_draft_entry(plan, lang, name, {Stage::review, "2030-01-01T09:00"});
        bytes += text.size();
      }
    }
    save_project_config(config, folder).value();
    save_plan(plan, folder).value();
  }
  ~LargeSite() { (void)platform::remove_folder(folder); }
};

const LargeSite& large_site() {
  static const LargeSite site;
  return site;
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

void ReadPostFilesRaw(benchmark::State& state) {
  const auto& site = large_site();
  for (auto _ : state) {
    std::vector<std::string> texts;
    for (const Path& folder : site.post_folders) {
      for (const auto& entry : platform::folder_entries(folder))
        texts.push_back(platform::read_bytes(folder / entry.name).value());
    }
    benchmark::DoNotOptimize(texts);
  }
}
BENCHMARK(ReadPostFilesRaw)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace inkharbour
