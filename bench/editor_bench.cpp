// A keystroke in the post editor, on a short post and on long ones, with the preview beside it. The
// whole window runs on the headless host, so the figure is this process's work for one key: the
// editor's state, the preview's render and the edits for the page.

#include <benchmark/benchmark.h>
#include <fmt/core.h>
#include <stdlib.h>
#include <unistd.h>

#include <optional>

#include "platform/files.h"
#include "src/screens/layout/app.h"
#include "src/site/app_config.h"
#include "webui/headless/headless_host.h"

namespace inkharbour {
namespace {

/// About `words` words of Markdown in paragraphs, headings, lists and code, the way posts are written.
std::string long_body(int words) {
  static constexpr std::string_view kParagraph =
      "The harbour café keeps its letters in order and answers each of them by noon, *unless* the "
      "tide is late, in which case [the notes](https://example.com/notes) wait for the evening boat. ";
  std::string body;
  for (int written = 0, section = 0; written < words; ++section) {
    body += fmt::format("## Part {}\n\n", section);
    for (int paragraph = 0; paragraph < 4; ++paragraph) {
      body += std::string(kParagraph) + std::string(kParagraph) + "\n\n";
      written += 60;
    }
    body += "- one item of a list\n- another, with `code`\n\n```\nlet tide = read();\n```\n\n";
    written += 14;
  }
  return body;
}

struct Window {
  std::string folder = fmt::format("/tmp/inkharbour-editor-bench-{}", getpid());
  std::optional<webui::HeadlessHost> page;

  explicit Window(int words) {
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "TOVELUND_LIBRARY"})
      setenv(name, (folder + "/home").c_str(), 1);
    const std::string text = "---\ntitle: The long one\ndate: 2026-10-01\n---\n" + long_body(words);
    platform::write_file(folder + "/site/content/en/queue/long.md", text, {.create_folders = true}).value();
    platform::write_file(folder + "/site/inkharbour.yaml", "site_name: Bench\n", {.create_folders = true})
        .value();
    save_app_config(AppConfig{.project_path = folder + "/site"}).value();
    page.emplace(webui::component(App));
    page->find_text("The long one", ".post-item-title").click();
  }
  ~Window() {
    page.reset();
    (void)platform::remove_folder(folder);
  }
};

void BM_Keystroke(benchmark::State& state) {
  Window window(static_cast<int>(state.range(0)));
  const webui::Element editor = window.page->find("#md-editor");
  for (auto _ : state) editor.type("x");
  state.counters["words"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_Keystroke)->Arg(300)->Arg(6000)->Arg(10000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
}  // namespace inkharbour
