/*
 * Keeps the edited post, its file and the selected post in step. A keystroke changes the edited
 * post, is copied into the selection and starts a timed save. Saving and catching up with the file
 * both run through with_file, which carries a new path over to the selection and then deals with
 * text that was set aside. Switching closes the old post first, and closing saves it or, if that
 * fails, tries to keep a copy of its text. Signals are peeked at here, so that the effects calling
 * these functions do not subscribe to them.
 */
#include "src/editor/saving.h"

#include <fmt/core.h>

#include <algorithm>

#include "platform/clock.h"
#include "webui/webui.h"

namespace inkharbour {
namespace {

using namespace webui;

constexpr std::chrono::milliseconds kAutosavePause{1200};

bool is_selected(const AppState& app, const Path& path) {
  return app.selected_post.peek() && app.selected_post.peek()->path == path;
}

/// Selects `post` as the editor shows it. Writes only a change, since the editor follows the selection.
void select_as_edited(const AppState& app, Post post, const EditedPost& edited) {
  post.path = edited.path;
  post.filename = edited.filename;
  post.content = typed_text(edited);
  // Without unsaved changes the title stays the one the given post came with.
  if (edited.unsaved()) post.title = edited.inputs.fields.title;
  if (app.selected_post.peek() != post) app.selected_post.set(std::move(post));
}

/// Keeps the user's text that gave way to a change made elsewhere, and says so.
void keep_set_aside(const Workspace& workspace) {
  const EditorState& editor = workspace.layout.editor;
  if (!editor.post.peek() || !editor.post.peek()->set_aside) return;
  editor.post.with_mut([&](std::optional<EditedPost>& edited) {
    const std::string name = edited->lang + "/" + edited->filename;
    const auto copy = keep_set_aside_text(*edited);
    workspace.layout.notice.set(
        copy ? fmt::format("{} was changed elsewhere where you were writing. The editor shows it as it is "
                           "now; your text is kept in {}",
                           name, platform::path_text(*copy))
             : fmt::format("{} was changed elsewhere where you were writing, and your text could not be "
                           "kept: {}",
                           name, copy.error().full()));
  });
}

/// Runs a step that may find the post in a new place, and takes the selection along.
Result<> with_file(const Workspace& workspace, Result<> (*step)(EditedPost&)) {
  const AppState& app = workspace.app;
  // Needs an open post, which both callers check beforehand.
  auto outcome = workspace.layout.editor.post.with_mut([&](std::optional<EditedPost>& edited) {
    // Asked before the step, which may change the path: afterwards the selection would still have
    // the old one and no longer match.
    const bool selected = is_selected(app, edited->path);
    auto outcome = step(*edited);
    if (selected) select_as_edited(app, *app.selected_post.peek(), *edited);
    return outcome;
  });
  // Changes the same signal through a with_mut of its own, so it waits until the one above has
  // ended.
  keep_set_aside(workspace);
  return outcome;
}

Task<> save_post_task(Workspace workspace, std::uint64_t count) {
  AWAIT(sleep_for(kAutosavePause));
  const auto& edited = workspace.layout.editor.post.peek();
  // Every keystroke starts a task, and the last one saves. With keystrokes at 0 and 500 ms the
  // counts are 1 and 2: at 1200 ms the first task finds 2 and stops, at 1700 ms the second finds
  // its own count and saves.
  if (edited && edited->edit_count == count) save_editor_post(workspace);
}

std::string keep_what_was_not_saved(const EditedPost& edited, std::string_view failure) {
  const auto copy = keep_unsaved_copy(edited);
  if (!copy)
    return fmt::format("{}. Your changes to {} are lost: {}", failure, edited.filename, copy.error().full());
  return fmt::format("{}. Your text is kept in {}", failure, platform::path_text(*copy));
}

}  // namespace

void update_editor_field(const Workspace& workspace, const std::function<void(EditedPost&)>& change) {
  const AppState& app = workspace.app;
  const EditorState& editor = workspace.layout.editor;
  editor.post.with_mut([&](std::optional<EditedPost>& edited) {
    if (!edited) return;
    // The first change after a save clears the old message. Otherwise "Saved at" with the old time
    // would stay, since the next save writes its time only into an empty status.
    if (!edited->unsaved()) editor.status.set("");
    change(*edited);
    // Raising the count also makes the tasks of earlier keystrokes out of date.
    spawn(save_post_task(workspace, ++edited->edit_count));
    if (is_selected(app, edited->path)) select_as_edited(app, *app.selected_post.peek(), *edited);
  });
  keep_set_aside(workspace);
}

bool save_editor_post(const Workspace& workspace) {
  const EditorState& editor = workspace.layout.editor;
  // True means that nothing is left unsaved, so it is also the answer when no post is open.
  if (!editor.post.peek() || !editor.post.peek()->unsaved()) return true;

  const auto saved = with_file(workspace, write_edited_post);
  editor.file_error.set(saved ? "" : "Couldn't save: " + saved.error().full());
  // The text stays unsaved in the editor, so a later keystroke, the button or closing the post
  // tries again.
  if (!saved) return false;
  // A message that came while the footer said "Unsaved changes…" has not been seen yet.
  if (editor.status.peek().empty())
    editor.status.set(base::format_date_time(platform::local_now(), "Saved at %H:%M"));
  reload_posts(workspace.app);
  return true;
}

void switch_editor_post(const Workspace& workspace) {
  const AppState& app = workspace.app;
  const EditorState& editor = workspace.layout.editor;
  // A copy, because closing the old post below may save it and reload the posts, and this value is
  // needed after that.
  const std::optional<Post> selected = app.selected_post.peek();
  if (!selected) return;

  if (editor.post.peek() && editor.post.peek()->path == selected->path) {
    // A click on the open post's row selects it as it was last saved.
    return select_as_edited(app, *selected, *editor.post.peek());
  }
  // Has to come before the new post is set, as it saves whatever editor.post holds.
  close_editor_post(workspace);
  editor.post.set(start_editing(app.config.peek().project_path.value_or(""), *selected));
  // Gives OpenPost a new key, and tells an image insertion still under way for the old post to
  // stop.
  editor.posts_opened.set(editor.posts_opened.peek() + 1);
  refresh_editor_post(workspace);
}

void refresh_editor_post(const Workspace& workspace) {
  const AppState& app = workspace.app;
  const EditorState& editor = workspace.layout.editor;
  if (!editor.post.peek()) return;

  const auto caught_up = with_file(workspace, catch_up_with_file);
  // Taken after the step, so it shows the path and the text as they are once the file has been
  // read.
  const EditedPost& edited = *editor.post.peek();
  // While something is unsaved, the error is the save's to set and to clear.
  if (!edited.unsaved())
    editor.file_error.set(caught_up ? "" : "Couldn't read the post: " + caught_up.error().message);

  if (!is_selected(app, edited.path)) return;
  const auto listed = each_blog_post(app.posts.peek());
  const auto post = std::ranges::find(listed, edited.path, &Post::path);
  // Takes over what the new list says of the post, such as its stage and publish time, while path,
  // file name and text stay the editor's. A post that is not in the list leaves the selection as
  // it is.
  if (post != listed.end()) select_as_edited(app, **post, edited);
}

void close_editor_post(const Workspace& workspace) {
  const EditorState& editor = workspace.layout.editor;
  // A failed save implies an open post, so it can be dereferenced here. The post and the error are
  // cleared after this, because the notice is made from both.
  if (!save_editor_post(workspace))
    workspace.layout.notice.set(keep_what_was_not_saved(*editor.post.peek(), editor.file_error.peek()));
  editor.post.set(std::nullopt);
  editor.status.set("");
  editor.file_error.set("");
}

}  // namespace inkharbour
