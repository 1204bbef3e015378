/*
 * Draws the editor of the selected post and connects its inputs to the edited text. A keystroke in
 * a field or in the body reaches take_typed through update_editor_field, while the Save button and
 * Ctrl+S call save_editor_post. PostEditor holds what outlasts a single post: the script's task,
 * the effects that follow the selection and the list of posts, and the closing. OpenPost draws the
 * post itself and is made anew whenever posts_opened changes.
 */
#include "src/editor/post_editor.h"

#include <fmt/core.h>

#include <algorithm>

#include "base/text.h"
#include "base/unicode.h"
#include "hearthframe/src/ui/picker.h"
#include "src/editor/editor_rows.h"
#include "src/editor/editor_tools.h"
#include "src/editor/saving.h"
#include "src/editor/translate_buttons.h"
#include "src/program/hearth.h"
#include "webui/webui.h"

namespace inkharbour {
namespace {

using namespace webui;

constexpr size_t kWordsPerMinute = 225;

// A field that is not title, description or date counts as tags, so a new member of EditorFields
// needs a line of its own here.
EditorInput input_of(std::string EditorFields::*field) {
  if (field == &EditorFields::title) return EditorInput::title;
  if (field == &EditorFields::description) return EditorInput::description;
  return field == &EditorFields::date ? EditorInput::date : EditorInput::tags;
}

std::vector<Attr> bind_field(const Workspace& workspace, const EditorFields& fields,
                             std::string EditorFields::*field) {
  return {value(fields.*field), on_input([=](Event& event) {
            update_editor_field(workspace, [&](EditedPost& edited) {
              // The value before the keystroke goes along, so that take_typed can tell what the
              // user changed and not just what the input holds now.
              take_typed(edited, input_of(field), event.value, event.value_before);
            });
          })};
}

// The date input's size is its number of characters plus one, held between 11 and 32: 2026-01-31
// has 10 characters and gives 11, a value of 25 gives 26, and one of 40 gives 32.
Node field_inputs(const Workspace& workspace, const EditorFields& fields) {
  const auto bound = [&](auto field) { return bind_field(workspace, fields, field); };
  return fragment(
      div(cls("field"), label("Title"), input(bound(&EditorFields::title))),
      div(cls("field"), label("Description"), textarea(attr("rows", "2"), bound(&EditorFields::description))),
      div(cls("meta-row"),
          // As wide as its value, which may carry a time and an offset.
          div(cls("field meta-date"), label("Date"),
              input(
                  placeholder("2026-01-31"),
                  attr("size", std::to_string(std::clamp<size_t>(base::char_count(fields.date) + 1, 11, 32))),
                  bound(&EditorFields::date)),
              date_field_reads(fields.date)
                  ? nothing
                  : p(cls("field-error"), "Not saved: write it as 2026-01-31 or 2026-01-31 14:30")),
          div(cls("field meta-tags"), label("Tags"),
              input(placeholder("comma, separated"), bound(&EditorFields::tags)))));
}

std::string reading_stats(std::string_view body) {
  const size_t words = base::count_words(body);
  // Rounds up to whole minutes: 225 words give 449 / 225 = 1 and 226 give 450 / 225 = 2. An empty
  // text comes to 0, which is raised to 1.
  return fmt::format("{} words · {} min read", words,
                     std::max<size_t>(1, (words + kWordsPerMinute - 1) / kWordsPerMinute));
}

// The image button just sets picker_open. The signal belongs to OpenPost, which draws the picker
// while it is true.
Node toolbar(const Workspace& workspace, std::string_view body, const Signal<bool>& picker_open) {
  const EditorState& editor = workspace.layout.editor;
  return div(
      cls("editor-toolbar"),
      button(cls("btn-small"),
             title("Copy an image into the site and link it where the cursor is. You can also drop "
                   "images on the text."),
             on_click([=] { picker_open.set(true); }), "Image…"),
      translate_buttons(workspace, {editor.translating, editor.status}, [=] { save_editor_post(workspace); }),
      span(cls("editor-stats"), reading_stats(body)));
}

Node body_area(const Workspace& workspace, std::string_view body) {
  const auto body_input = [=](Event& event) {
    update_editor_field(workspace, [&](EditedPost& edited) {
      take_typed(edited, EditorInput::body, event.value, event.value_before);
    });
  };
  // Spawned, because the insertion waits for the page after each image, and an event handler
  // cannot wait.
  const auto body_drop = [editor = workspace.layout.editor](Event& event) {
    spawn(insert_picked_image(editor, event.files));
  };
  // A browser lets files be dropped on an element if its dragover is cancelled, and without
  // cancelling the drop it would handle the files itself, for instance by opening them.
  return textarea(id("md-editor"), cls("md-editor"), attr("spellcheck", "false"), value(body),
                  on_input(body_input), prevent_default(EventType::dragover),
                  prevent_default(EventType::drop), on_drop(body_drop));
}

Node editor_footer(const Workspace& workspace, bool unsaved) {
  const EditorState& editor = workspace.layout.editor;
  const std::string& error = editor.file_error.read();
  return div(
      cls("editor-footer"), error.empty() ? nothing : p(cls("editor-error"), attr("role", "alert"), error),
      p(cls("status-msg"), unsaved ? "Unsaved changes…" : editor.status.read()),
      button(cls("btn-primary"), disabled(!unsaved), on_click([=] { save_editor_post(workspace); }), "Save"));
}

Node image_picker(const EditorState& editor, const EditorFields& fields, const Signal<bool>& open) {
  using namespace hearthframe;
  auto request = picker_props_new(std::string(kAppId), "Images for this post");
  request = picker_with_roles(request, {library::Role::image, library::Role::thumbnail});
  // Narrows what the picker offers. Whether an image is taken is still decided by add_post_image,
  // whose refusal ends up in the status.
  request = picker_with_extensions(request, {"png", "jpg", "jpeg", "gif", "webp", "svg", "avif"});
  request = picker_with_context_text(request, fields.title + " " + fields.tags);
  // Taking the flag also leaves it false, which closes the picker, so one opening starts one
  // insertion at most.
  const auto pick = [=](std::vector<Path> images) {
    // The second half of a double click finds the picker closed.
    if (open.take()) spawn(insert_picked_image(editor, std::move(images)));
  };
  return component(FilePicker, {.request = request, .on_pick = pick, .on_close = [=] { open.set(false); }});
}

Node OpenPost(const Workspace& workspace) {
  const auto picker_open = use_signal(false);
  const EditorState& editor = workspace.layout.editor;
  if (!editor.post.read()) return nothing;

  const EditedPost& edited = *editor.post.read();
  const auto& [fields, body] = edited.inputs;
  const auto& post = workspace.app.selected_post.read();
  // With no post selected this is false. A draft gets the row for stage and time, any other post
  // the row for its copies on other platforms.
  const bool is_draft = post && post->draft;
  const PostRowProps row{workspace, edited.site, edited.lang, edited.filename};
  // Its own scrolling box, made anew with each post, so that a post opens at its top. The findings come
  // after the text, which then begins within the first screenful.
  return div(cls("editor-post"), field_inputs(workspace, fields),
             is_draft ? component(editor_meta_row, {row, {post->stage, post->publish_at}}) : nothing,
             toolbar(workspace, body, picker_open), is_draft ? nothing : component(editor_crosspost_row, row),
             component(FormatBar, editor.status), body_area(workspace, body),
             component(editor_checks_row, workspace), editor_footer(workspace, edited.unsaved()),
             picker_open.read() ? image_picker(editor, fields, picker_open) : nothing);
}

}  // namespace

Node PostEditor(const Workspace& workspace) {
  const EditorState& editor = workspace.layout.editor;
  use_task(editor_tools_task, editor);
  use_effect([=] {
    // Read just to run the effect again when the list changes: refresh_editor_post peeks at its
    // signals and would not subscribe to the list.
    workspace.app.posts.read();
    refresh_editor_post(workspace);
  });
  use_effect([=] {
    // Typing changes the selected post too, so this also runs while the user writes.
    // switch_editor_post then finds the same path and writes nothing that is already equal, which
    // keeps the effect from setting itself off without end.
    workspace.app.selected_post.read();
    switch_editor_post(workspace);
  });
  use_drop([=] { close_editor_post(workspace); });

  // Every post gets new inputs, so that nothing begun on one post lands in the next: neither a keystroke
  // still on its way from the page, nor an undo, nor the result of a link check.
  const auto save_by_key = [workspace](Event& event) {
    // AltGr is reported as Ctrl with Alt on some keyboards, so a letter typed with AltGr+S must
    // not save. The capital S covers Shift and Caps Lock.
    if (event.modifiers.ctrl && !event.modifiers.alt && (event.key == "s" || event.key == "S")) {
      save_editor_post(workspace);
    }
  };
  return div(cls("editor-wrap"), on_keydown(save_by_key),
             component(OpenPost, workspace).key(std::to_string(editor.posts_opened.read())));
}

}  // namespace inkharbour
