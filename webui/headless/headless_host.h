#pragma once

#include <chrono>

#include "webui/headless/element.h"
#include "webui/host.h"
#include "webui/node.h"

namespace webui {

/// A script that the components started. No JavaScript runs here: the test plays the page's part.
/// Values are JSON text.
class StartedScript {
 public:
  StartedScript(headless::Page& page, ScriptId id, std::string source);

  const std::string& source() const { return source_; }
  /// As if the script had called send(value).
  void send(std::string_view json) const;
  /// As if it had returned.
  void answer(std::string_view json = "null") const;
  /// As if it had thrown.
  void fail(std::string message) const;

 private:
  headless::Page* page_;
  ScriptId id_;
  std::string source_;
};

/// A window for tests: an in-memory page with virtual time. As an Element it is the page's body.
///
///     HeadlessHost page(component(Counter, {.start = 3}));
///     page.find_text("Add").click();
///     EXPECT_EQ(page.find(".count").text(), "4");
class HeadlessHost : public Element {
 public:
  explicit HeadlessHost(Node root);
  /// With the body of a root component, which may use hooks and read the test's cells.
  explicit HeadlessHost(Function<Node()> root);
  HeadlessHost(const HeadlessHost&) = delete;
  ~HeadlessHost();

  /// Runs all renders, effects, tasks and blocking jobs that are due. Every other call does so too; this
  /// is for when a test writes a cell and then looks at something other than the page.
  void settle();
  /// Lets virtual time pass, which fires the timers in their order. The wall clock is not affected.
  void advance(std::chrono::milliseconds duration);

  /// Keeps blocking jobs from running, to look at the page while they are under way.
  void hold_jobs();
  void release_jobs();

  /// The newest script whose source holds `part`.
  StartedScript script(std::string_view part);
  /// All of them, oldest first.
  std::vector<StartedScript> scripts(std::string_view part = {});

  /// The title of the folder dialog, if one is open.
  std::optional<std::string> folder_dialog();
  /// The folder it opened in.
  std::filesystem::path folder_dialog_start();
  /// None cancels it.
  void answer_folder_dialog(std::optional<std::filesystem::path> folder);

  std::string window_title();
  bool window_closed();
  std::optional<std::string> clipboard();
  /// Makes every later copy fail.
  void break_clipboard(std::string message);
  /// The addresses of the links that were clicked.
  std::vector<std::string> opened_urls();
  /// The edits since the last call.
  std::vector<Edit> take_edits();

 private:
  explicit HeadlessHost(std::unique_ptr<headless::Page> page);
  headless::Page& settled_page();

  std::unique_ptr<headless::Page> owned_page_;
};

}  // namespace webui
