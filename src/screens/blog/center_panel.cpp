/*
 * Shows the blog tab's middle panel, which switches between a form for a new post and the editor
 * of the selected one. The form either starts a task that has the model write the post, or saves
 * the title and summary as a draft at once. Selecting a post is what opens the editor: an effect
 * watches the selection and turns `editing` on, so the code that creates a draft only has to
 * select it.
 */
#include "src/screens/blog/center_panel.h"

#include <algorithm>

#include "base/text.h"
#include "src/editor/post_editor.h"
#include "src/posts/new_posts.h"
#include "src/publishing/site_files.h"
#include "src/screens/helpers.h"
#include "src/screens/kept_form.h"
#include "src/screens/lang_tabs.h"
#include "src/screens/lasting_task.h"
#include "src/screens/writing_tasks.h"
#include "webui/webui.h"

namespace inkharbour {
namespace {

using namespace webui;

/// The panel's own, so that the form keeps its texts while the editor is shown.
struct FormCells {
  // Signals are handles, so the copies of this record that the click handlers capture still write
  // to the same cells.
  Signal<std::string> title;
  Signal<std::string> summary;
  Signal<std::string> lang;
  Signal<bool> generating;
  Signal<std::string> status;
};

// Peeks, as it runs in click handlers, which need the values of the moment and no subscription.
// The language goes through effective_lang, since the form's choice is checked against the
// languages of the site's posts.
BlogPostBrief typed_post(const AppState& app, const FormCells& form) {
  return {form.title.peek(), form.summary.peek(), effective_lang(form.lang.peek(), app.posts.peek().langs)};
}

// Both handlers check again what disables their button: the second click of a double click can arrive
// before the page has caught up.

KeptFormCells kept_cells(const FormCells& form) {
  return {.form = "blog",
          .fields = {{"title", form.title}, {"summary", form.summary}, {"lang", form.lang}},
          .status = form.status};
}

void on_generate_click(const Workspace& workspace, const FormCells& form, const FormKeeper& keeper) {
  // `generating` is the flag handed to the task below, so a second click while it is set starts
  // nothing.
  if (form.generating.peek()) return;
  const AppState& app = workspace.app;
  const auto access = model_access_for(app.config.peek().provider);
  if (!access) return form.status.set(access.error().message);
  // The form keeps its texts for another try, but they are a post now.
  auto saved = [keeper, post = keeper.typed()] { keeper.became_post(post); };
  // Started through the layout because the panel may be gone before the model has answered.
  // `saved` carries the texts as they were at the click, whatever is typed into the form
  // meanwhile.
  spawn_lasting(workspace.layout, form.status,
                generate_post_task(open_site_folder(app), *access, typed_post(app, form),
                                   {form.generating, form.status}, app, std::move(saved)));
}

// Each failure returns before the form is cleared, so the user's texts stay for another try. The
// draft gets an empty body, to be written in the editor.
void create_draft_from_form(const AppState& app, const FormCells& form, const FormKeeper& keeper) {
  const BlogPostBrief post = typed_post(app, form);
  if (base::is_blank(post.title)) return;
  const Path site = open_site_folder(app);
  const auto config = checked_project_config(site);
  if (!config) return form.status.set("Save error: " + config.error().full());
  const auto file =
      create_blog_post(site, base::trim(post.title), base::trim(post.summary), post.lang, "", *config);
  if (!file) return form.status.set("Save error: " + file.error().message);

  // The new file has to be in `posts` before it can be looked up and selected below.
  reload_posts(app);
  // Taken before the fields are cleared, so that the keeper is told of the texts that became the
  // draft and not of empty ones.
  const FormTexts kept = keeper.typed();
  form.title.set("");
  form.summary.set("");
  form.status.set("");
  keeper.became_post(kept);
  const auto& drafts = blog_posts_for_lang(app.posts.peek(), post.lang).queue;
  const auto draft = std::ranges::find(drafts, *file, &Post::path);
  // Selecting the draft also opens the editor, through edit_selected_post. If the reloaded queue
  // doesn't hold the file, the selection is emptied and the form stays.
  app.selected_post.set(draft == drafts.end() ? std::nullopt : std::optional(*draft));
}

// With fewer than two languages there is nothing to choose, so the field is left out.
Node language_field(const std::vector<std::string>& langs, const Signal<std::string>& lang) {
  if (langs.size() < 2) return nothing;
  return div(cls("field field-row"), label("Language"), component(LangTabs, {langs, lang}));
}

Node new_post_form(const Workspace& workspace, const FormCells& form, const FormKeeper& keeper) {
  const bool generating = form.generating.read();
  const std::string& status = form.status.read();
  return div(
      cls("form"),
      div(cls("field"), label("Title"),
          input(type("text"), placeholder("Why most onboarding emails go unread"), bind_value(form.title))),
      div(cls("field"), label("Summary / angle"),
          textarea(attr("rows", "4"), placeholder("The angle, the key points, who it is for…"),
                   bind_value(form.summary))),
      language_field(workspace.app.posts.read().langs, form.lang),
      status.empty() ? nothing : p(cls("status-msg"), status),
      button(cls("btn-primary btn-generate"),
             disabled(generating || form.title.read().empty() || form.summary.read().empty()),
             on_click([=] { on_generate_click(workspace, form, keeper); }),
             generating ? "Generating…" : "Generate & queue"),
      button(cls("btn-link"),
             title("Save the title and summary as a draft and open it in the editor, to write it yourself"),
             disabled(generating || base::is_blank(form.title.read())),
             on_click([=] { create_draft_from_form(workspace.app, form, keeper); }), "or write it yourself"));
}

Node mode_tabs(const AppState& app, bool editing) {
  // The selection has to go too: "Edit selected" is then disabled, and edit_selected_post finds no
  // post for which to turn `editing` on again.
  auto start_new_post = [=] {
    app.editing.set(false);
    app.selected_post.set(std::nullopt);
  };
  return div(cls("mode-tabs"),
             button(cls("tab", editing ? "" : "active"), on_click(start_new_post), "+ New post"),
             button(cls("tab", editing ? "active" : ""), disabled(!app.selected_post.read()),
                    on_click([=] { app.editing.set(true); }), "Edit selected"));
}

// Runs as an effect that reads only the selection; the other cells are peeked, so changing them
// doesn't run it again. The form takes over the post's language, so a new post begun afterwards
// starts in that one.
void edit_selected_post(const AppState& app, const FormCells& form) {
  const auto& post = app.selected_post.read();
  if (!post) return;
  // Every keystroke in the editor writes the selection.
  if (form.lang.peek() != post->lang) form.lang.set(post->lang);
  if (!app.editing.peek()) app.editing.set(true);
}

}  // namespace

Node CenterPanel(const Workspace& workspace) {
  const AppState& app = workspace.app;
  // Created once and held by the panel, not by the form, which is absent from the page while the
  // editor is shown.
  const FormCells form = use_once([] { return FormCells(); });
  // Kept also while the editor is shown, and when the tab or the window goes.
  const FormKeeper& keeper = use_kept_form(kept_cells(form));
  use_effect([=] { edit_selected_post(app, form); });

  // An editor without a post would take text that it has nowhere to save.
  const bool editing = app.editing.read() && app.selected_post.read();
  return div(cls("panel panel-center"), mode_tabs(app, editing),
             editing ? component(PostEditor, workspace) : new_post_form(workspace, form, keeper));
}

}  // namespace inkharbour
