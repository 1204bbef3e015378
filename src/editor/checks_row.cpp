/*
 * Shows what check_post finds in the selected post, with a button that tries the post's links on
 * demand. The findings are worked out again at each render. The link check runs as a task of its
 * own and reports through the signals in LinkCheck, which use_once keeps from one render to the
 * next.
 */
#include "src/publishing/checks.h"
#include "src/editor/editor_rows.h"
#include "src/publishing/link_check.h"
#include "src/site/site_settings.h"
#include "webui/webui.h"

namespace inkharbour {
namespace {

using namespace webui;

struct LinkCheck {
  Signal<bool> running;
  Signal<std::vector<std::string>> failures;
};

// The parameters are values because the task outlives the click that starts it.
Task<> link_check_task(std::string body, LinkCheck check, Signal<std::string> status) {
  LinkReport report = AWAIT(blocking([body] { return check_links_task(body); }));
  check.failures.set(std::move(report.failures));
  status.set(std::move(report.note));
  // Cleared last, so that the button comes back only once the failures and the note are in place.
  check.running.set(false);
}

void check_links_click(const EditorState& editor, const LinkCheck& check) {
  // A click during a running check does nothing. Past this point the old failures are cleared at
  // once, so they can't pass for results of the new check.
  if (check.running.peek() || !editor.post.peek()) return;
  check.running.set(true);
  check.failures.set({});
  spawn(link_check_task(editor.post.peek()->inputs.body, check, editor.status));
}

std::vector<PostCheck> selected_post_findings(const AppState& app) {
  const auto& post = app.selected_post.read();
  if (!post) return {};
  const Path site = open_site_folder(app);
  return check_post(*post, site, load_project_config(site));
}

Node finding_line(const PostCheck& finding) {
  return div(cls("check", finding.warning ? "warning" : "problem"), finding.message);
}

}  // namespace

Node editor_checks_row(const Workspace& workspace) {
  const LinkCheck check = use_once([] { return LinkCheck{}; });
  const auto findings = selected_post_findings(workspace.app);
  const bool running = check.running.read();

  return div(cls("checks"), findings.empty() ? span(cls("checks-ok"), "✓ Nothing to fix") : nothing,
             each(findings, finding_line),
             each(check.failures.read(),
                  [](const std::string& line) {
                    // The true marks a failed link as a warning, not a problem.
                    return finding_line({line, true});
                  }),
             button(cls("btn-micro"), title("Open each link to another site and report the ones that fail"),
                    disabled(running),
                    on_click([editor = workspace.layout.editor, check] { check_links_click(editor, check); }),
                    running ? "Checking links…" : "Check links"));
}

}  // namespace inkharbour
