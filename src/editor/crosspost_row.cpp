/*
 * Draws one button for each blog that is set up, and sends the post being edited when one is
 * clicked. The click saves the post, marks the target in editor.sending and starts a task that
 * calls crosspost off the interface's path. That signal is the lock for the whole row: while it
 * holds a target all the buttons are disabled, and the task clears it at the end.
 */
#include <fmt/core.h>

#include "hearthframe/src/open.h"
#include "hearthframe/src/restart_guard.h"
#include "src/crosspost/send.h"
#include "src/editor/editor_rows.h"
#include "src/editor/saving.h"
#include "src/publishing/site_files.h"
#include "src/screens/lasting_task.h"
#include "webui/webui.h"

namespace inkharbour {
namespace {

using namespace webui;

// Everything is passed by value, since the editor may show another post, or the settings may
// change, before the sending ends.
Task<> crosspost_from_editor(EditorState editor, Path site, PostToCopy post, CrosspostTarget target,
                             Accounts accounts) {
  // The lambda holds the restart guard for as long as the work lasts. A restart between the
  // sending and the recording would leave a copy that the next send knows nothing of.
  const auto sent = AWAIT(blocking([=, running = hearthframe::hold_off_restart()]() -> Result<SentCopy> {
    // The defaults would give the copy another canonical address.
    return crosspost(site, TRY(checked_project_config(site)), post, target, accounts);
  }));
  const std::string_view name = kCrosspostTargetLabels[target];
  editor.status.set(sent ? fmt::format("On {}: {}", name, sent->copy.url)
                         : fmt::format("Couldn't send to {}: {}", name, sent.error().full()));
  // Reached after a success and a failure alike; without it the buttons would stay disabled.
  editor.sending.set(std::nullopt);
}

void on_crosspost_target_click(const Workspace& workspace, CrosspostTarget target) {
  const EditorState& editor = workspace.layout.editor;
  // A second click can arrive before the page has disabled the button, and would make a second copy.
  if (editor.sending.peek() || !editor.post.peek()) return;
  // Saving and refreshing come before `edited` is taken, because it refers into the signal's own
  // value and has to show the post as it is after both. If edited_text gives nothing, the file's
  // text is sent.
  save_editor_post(workspace);
  refresh_editor_post(workspace);

  const EditedPost& edited = *editor.post.peek();
  editor.sending.set(target);
  editor.status.set(fmt::format("Sending to {}…", kCrosspostTargetLabels[target]));
  spawn_lasting(
      workspace.layout, editor.status,
      crosspost_from_editor(editor, edited.site, {edited.lang, edited.filename, edited_text(edited).value_or(edited.file_text)}, target,
                            workspace.app.config.peek().crosspost));
}

Node target_button(const Workspace& workspace, CrosspostTarget target, bool has_copy) {
  const auto& sending = workspace.layout.editor.sending.read();
  const bool as_draft = workspace.app.config.read().crosspost.as_draft;
  const std::string_view name = kCrosspostTargetLabels[target];
  // A send to any target disables every button, but only its own changes its label: while Ghost is
  // being sent to, the dev.to button keeps its name.
  return button(
      cls("btn-small"), disabled(sending.has_value()),
      title(fmt::format("{} {} {}, with this post's address as canonical", has_copy ? "Update" : "Send to",
                        name, as_draft ? "as a draft" : "published")),
      on_click([=] { on_crosspost_target_click(workspace, target); }),
      sending == target ? "Sending…" : fmt::format("{}{}", has_copy ? "↻ " : "", name));
}

Node copy_link(const Copy& copy) {
  // The address came from a platform's answer or the record file, so it becomes a link only if it
  // passes this check; otherwise the button stands alone.
  if (!hearthframe::is_safe_web_url(copy.url)) return nothing;
  return a(cls("crosspost-link"), href(copy.url), title(copy.url), attr("target", "_blank"), "↗");
}

}  // namespace

Node editor_crosspost_row(const PostRowProps& props) {
  const Workspace& workspace = props.workspace;
  // An assistant's send is not watched for, so the record is read again whenever the posts are.
  workspace.app.posts.read();
  // This decides only the wording and the link. crosspost reads the record again when it sends, so
  // a button drawn before a copy was recorded still leads to an update.
  const PostCopies copies = post_copies(load_crossposts(props.site), props.lang, props.filename);

  std::vector<Node> targets;
  for (CrosspostTarget target : kCrosspostTargets) {
    // The settings are read through the signal, so a newly added account brings up its button.
    if (!crosspost_target_configured(target, workspace.app.config.read().crosspost)) continue;
    const bool has_copy = copies.contains(target);
    targets.push_back(span(cls("crosspost-target"), target_button(workspace, target, has_copy),
                           has_copy ? copy_link(copies.at(target)) : nothing));
  }
  if (targets.empty()) {
    targets.push_back(
        span(cls("settings-hint"), "Add dev.to, Hashnode, WordPress or Ghost in the settings (the flag at the top right) to send copies."));
  }
  return div(cls("crosspost-row"), span(cls("crosspost-label"), "Cross-post"), targets);
}

}  // namespace inkharbour
