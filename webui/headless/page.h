/*
 * Holds the state of a simulated window and queues the work that the runtime asks of it. wake()
 * only sets a flag, and jobs and timers wait until settle() or advance() takes them. Scripts and
 * folder dialogs wait for a test to answer.
 */
#pragma once

#include <deque>

#include "webui/headless/dom.h"
#include "webui/runtime.h"

namespace webui::headless {

/// The Host behind HeadlessHost: it keeps what it is asked for, for the test to inspect and answer.
class Page final : public Host {
 public:
  // The runtime receives the page while it is still being constructed; the other members are ready
  // by then, since `runtime` is declared last.
  explicit Page(Function<Node()> root) : runtime(*this, std::move(root)) {}

  /// Flushes and runs jobs until nothing is due.
  void settle();
  void advance(std::chrono::milliseconds duration);

  void wake() override { flush_due = true; }
  void apply(std::span<const Edit> batch) override;
  void start_script(ScriptId id, const std::string& source) override { scripts.emplace_back(id, source); }
  void start_timer(std::chrono::milliseconds delay, Function<void()> done) override {
    // Keyed by the time it is due; timers due at the same moment keep the order in which they were
    // started.
    timers.emplace(now + delay, std::move(done));
  }
  void start_job(Function<void()> job, Function<void()> done) override {
    jobs.emplace_back(std::move(job), std::move(done));
  }
  void choose_folder(const std::string& dialog_title, const std::filesystem::path& start,
                     Function<void(std::optional<std::filesystem::path>)> done) override {
    folder_dialogs.push_back({dialog_title, start, std::move(done)});
  }
  void set_title(const std::string& text) override { title = text; }
  Result<> set_clipboard_text(const std::string& text) override;
  void close() override { closed = true; }

  Dom dom;
  std::vector<Edit> edits;
  bool flush_due = false;
  std::chrono::milliseconds now{0};
  std::multimap<std::chrono::milliseconds, Function<void()>> timers;
  bool jobs_held = false;
  std::deque<std::pair<Function<void()>, Function<void()>>> jobs;
  std::vector<std::pair<ScriptId, std::string>> scripts;
  struct FolderDialog {
    std::string title;
    std::filesystem::path start;
    Function<void(std::optional<std::filesystem::path>)> done;
  };
  // The front one counts as open; later ones wait until it is answered.
  std::deque<FolderDialog> folder_dialogs;
  std::string title;
  std::optional<std::string> clipboard;
  // Once set, copying fails with this message and `clipboard` keeps its text.
  std::optional<std::string> clipboard_failure;
  std::vector<std::string> opened_urls;
  bool closed = false;
  Runtime runtime;  ///< Last, because drop guards use all of the above.
};

}  // namespace webui::headless
