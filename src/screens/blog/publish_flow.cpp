/*
 * Takes a draft from a click in the list to a published post. The click checks the settings, saves
 * the editor if it holds this draft, finds the draft as it is now and runs its checks. Without
 * problems a background job starts; otherwise the draft waits in `held`, where the user can open
 * it or publish it regardless. The layout's `publishing` set holds the paths with a job under way,
 * from the start of the job until its outcome is known.
 */
#include "src/screens/blog/publish_flow.h"

#include <fmt/core.h>

#include <algorithm>

#include "hearthframe/src/restart_guard.h"
#include "src/editor/saving.h"
#include "src/publishing/checks.h"
#include "src/publishing/publish.h"
#include "src/publishing/site_files.h"
#include "webui/webui.h"

namespace inkharbour {
namespace {

using namespace webui;

// Takes its arguments by value, as the coroutine goes on after the click handler that started it
// has returned.
Task<> publish_from_list_task(Workspace workspace, Path site, Post post) {
  // The job works on copies of what it needs. `running` is not used in the body: it sits in the
  // capture so that it lives as long as the job does.
  const auto outcome =
      AWAIT(blocking([site, lang = post.lang, filename = post.filename,
                      running = hearthframe::hold_off_restart()]() -> Result<PublishOutcome> {
        // The settings may have been broken since the click.
        return publish_post_file(site, lang, filename, TRY(checked_project_config(site)));
      }));
  // Done on failure too, or the row's buttons would stay disabled and the draft could not be tried
  // again.
  workspace.layout.publishing.with_mut([&](auto& paths) { paths.erase(post.path); });
  workspace.layout.notice.set(outcome ? describe_publish_outcome(*outcome)
                                      : "Couldn't publish: " + outcome.error().full());
  reload_posts(workspace.app);
}

void start_publish_from_list(const Workspace& workspace, const Post& post) {
  const LayoutState& layout = workspace.layout;
  // The insert is test and mark in one: for a path already in the set `second` is false, and a
  // repeated click starts nothing.
  if (!layout.publishing.with_mut([&](auto& paths) { return paths.insert(post.path).second; })) return;
  layout.notice.set(fmt::format("Publishing {}…", post.title));
  spawn(layout.scope, publish_from_list_task(workspace, open_site_folder(workspace.app), post));
}

/// The draft as it is now: it may have been edited since. When it has been published or deleted instead,
/// the user is told.
std::optional<Post> current_draft(const Workspace& workspace, const Post& post) {
  // Searches the post's own language, which need not be the one the list shows by now.
  const auto& drafts = blog_posts_for_lang(workspace.app.posts.peek(), post.lang).queue;
  const auto draft = std::ranges::find(drafts, post.path, &Post::path);
  if (draft != drafts.end()) return *draft;
  workspace.layout.notice.set(fmt::format("“{}” is no longer a draft.", post.title));
  return std::nullopt;
}

/// The same with the editor's last keystrokes, without which it must not go out.
std::optional<Post> saved_draft(const Workspace& workspace, const Post& post) {
  const EditorState& editor = workspace.layout.editor;
  if (editor.post.peek() && editor.post.peek()->path == post.path && !save_editor_post(workspace)) {
    workspace.layout.notice.set(editor.file_error.peek());
    return std::nullopt;
  }
  return current_draft(workspace, post);
}

void fix_held_post_click(const Workspace& workspace, const HeldPostCell& held) {
  // Taking the draft out empties the cell, so the notice goes away and a second click finds
  // nothing to act on.
  const auto released = held.take();
  if (!released) return;
  if (auto post = current_draft(workspace, released->post)) workspace.app.selected_post.set(std::move(post));
}

void publish_anyway_click(const Workspace& workspace, const HeldPostCell& held) {
  const auto released = held.take();
  if (!released) return;
  // Only the checks of the post are passed over. The editor is still saved, the draft must still
  // exist, and the job checks the settings itself.
  if (const auto post = saved_draft(workspace, released->post)) start_publish_from_list(workspace, *post);
}

}  // namespace

void publish_click(const Workspace& workspace, const HeldPostCell& held, const Post& listed) {
  const Path site = open_site_folder(workspace.app);
  const auto config = checked_project_config(site);
  if (!config) return workspace.layout.notice.set("Couldn't publish: " + config.error().full());
  const auto post = saved_draft(workspace, listed);
  if (!post) return;
  auto problems = problem_messages(check_post(*post, site, *config));
  if (problems.empty()) {
    start_publish_from_list(workspace, *post);
  } else {
    // There is room for one held draft, so this one replaces any that was waiting.
    held.set(HeldPost{*post, std::move(problems)});
  }
}

Node held_notice(const Workspace& workspace, const HeldPostCell& held) {
  if (!held.read()) return nothing;
  const auto& [post, problems] = *held.read();
  return div(cls("list-notice held"), strong(fmt::format("“{}” isn't ready:", post.title)),
             each(problems, [](const std::string& problem) { return div("· " + problem); }),
             div(cls("held-actions"),
                 button(cls("btn-micro"), on_click([=] { fix_held_post_click(workspace, held); }), "Fix it"),
                 button(cls("btn-micro btn-delete"), on_click([=] { publish_anyway_click(workspace, held); }),
                        "Publish anyway")));
}

}  // namespace inkharbour
