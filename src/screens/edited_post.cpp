/*
 * Keeps an open post and its file in step by merging three texts: what both sides started from,
 * what the user has and what the other side has. take_typed brings in the page's text,
 * catch_up_with_file the file's, and write_edited_post catches up before it writes. Where a merge
 * fails, the user's text goes to set_aside, for keep_set_aside_text to store. Saving depends on
 * edit_count, which take_typed leaves alone: the caller must raise it, or edited_text returns the
 * file's text as it was.
 */
#include "src/screens/edited_post.h"

#include <fmt/core.h>

#include <array>

#include "base/text.h"
#include "base/text_merge.h"
#include "platform/files.h"
#include "src/site/app_config.h"
#include "src/site/frontmatter.h"
#include "src/site/post_files.h"
#include "src/site/post_names.h"
#include "src/site/site_settings.h"

namespace inkharbour {
namespace {

EditorInputs read_inputs(std::string_view text) {
  return {read_editor_fields(text), std::string(front_matter_body(text))};
}

// Pointers to the five inputs, in the order of EditorInput, since take_typed uses that enum as the
// index. They point into `inputs`, so they must not outlive it.
template <class Inputs>
auto each_input(Inputs& inputs) {
  auto& [title, description, date, tags] = inputs.fields;
  return std::array{&title, &description, &date, &tags, &inputs.body};
}

void take_in_file_text(EditedPost& edited, std::string text) {
  if (text == edited.file_text) return;
  const EditorInputs old_file = read_inputs(edited.file_text);
  const EditorInputs new_file = read_inputs(text);
  // Taken before the loop, which overwrites the inputs it would be made from.
  const std::optional<std::string> typed = edited.unsaved() ? std::optional(typed_text(edited)) : std::nullopt;
  const auto before = each_input(old_file), after = each_input(new_file);
  const auto shown = each_input(edited.inputs), saved = each_input(edited.saved_inputs);
  bool collided = false;
  for (size_t i = 0; i < shown.size(); ++i) {
    // Judged input by input: a new title in the file leaves a half-typed body alone, and a change
    // to other front matter lines touches no input.
    if (*after[i] == *before[i]) continue;
    if (*shown[i] == *saved[i]) {
      *shown[i] = *after[i];
    } else if (auto merged = base::merge_texts(*before[i], *shown[i], *after[i])) {
      *shown[i] = *std::move(merged);
    } else {
      // The loop may have merged other inputs already; the block below replaces them all, so that
      // no mix of the two texts is shown.
      collided = true;
    }
    *saved[i] = *after[i];
  }
  if (collided) {
    // Neither text may be lost: the file's is shown, and the user's kept apart.
    edited.set_aside = typed;
    edited.inputs = new_file;
    edited.saved_inputs = new_file;
    // The inputs now equal the file, so nothing counts as unsaved and the next save won't write
    // over the other change.
    edited.save_count = edited.edit_count;
  }
  // These two must change together: write_editor_fields finds the changed fields by comparing with
  // loaded_fields and writes them into `content`.
  edited.loaded_fields = new_file.fields;
  edited.content = text;
  edited.file_text = std::move(text);
}

/// The name alone would not do: a deleted draft may have shared it with another post in the blog.
std::optional<Post> find_published(const EditedPost& draft) {
  // Compared with the file's last known text and not with the inputs, which may hold typing that
  // never reached the file.
  const std::string slug = post_slug_from_file_name(draft.filename);
  const auto posts = load_shared_site_posts(draft.site);
  for (const Post& post : blog_posts_for_lang(*posts, draft.lang).published) {
    if (post_slug_from_file_name(post.filename) == slug &&
        post.body() == front_matter_body(draft.file_text) &&
        read_editor_fields(post.content).title == read_editor_fields(draft.file_text).title) {
      return post;
    }
  }
  return std::nullopt;
}

}  // namespace

EditedPost start_editing(const Path& site, const Post& post) {
  const EditorInputs inputs = read_inputs(post.content);
  // Both `content` and file_text start from the post as loaded. If the file has moved on since,
  // the first catch_up_with_file sees the difference and merges it.
  return {.site = site,
          .new_block_format = load_project_config(site).front_matter,
          .path = post.path,
          .lang = post.lang,
          .filename = post.filename,
          .content = post.content,
          .loaded_fields = inputs.fields,
          .file_text = post.content,
          .inputs = inputs,
          .saved_inputs = inputs};
}

Result<std::string> edited_text(const EditedPost& edited) {
  if (!edited.unsaved()) return edited.file_text;
  return with_context(write_editor_fields(edited.content, edited.loaded_fields, edited.inputs.fields,
                                          edited.inputs.body, edited.new_block_format),
                      platform::path_text(edited.path));
}

std::string typed_text(const EditedPost& edited) {
  // When the fields can't be written into the existing front matter, a new block is made from the
  // four inputs alone.
  if (auto text = edited_text(edited)) return *std::move(text);
  const auto& [title, description, date, tags] = edited.inputs.fields;
  return render_front_matter(edited.new_block_format,
                             {{"title", title},
                              {"description", description},
                              {"date", date},
                              {"tags", base::split_comma_list(tags)}},
                             edited.inputs.body);
}

void take_typed(EditedPost& edited, EditorInput input, std::string value,
                const std::optional<std::string>& before) {
  const auto index = static_cast<size_t>(input);
  std::string& shown = *each_input(edited.inputs)[index];
  if (!before || *before == shown) {
    shown = std::move(value);
  } else if (auto merged = base::merge_texts(*before, value, shown, base::MergeUnit::characters)) {
    shown = *std::move(merged);
  } else {
    // A copy of the post takes the page's value, so that the text set aside is the whole post as
    // the user had it, while the real input keeps the program's text. The raised count makes
    // edited_text build from the inputs instead of returning file_text.
    EditedPost as_typed = edited;
    *each_input(as_typed.inputs)[index] = std::move(value);
    as_typed.edit_count = as_typed.save_count + 1;
    edited.set_aside = typed_text(as_typed);
  }
}

Result<> catch_up_with_file(EditedPost& edited) {
  auto text = TRY(platform::read_text_if_exists(edited.path));
  if (!text) {
    auto published = find_published(edited);
    if (!published) return fail(fmt::format("{} was deleted or moved", edited.filename));
    // From here on saves go to the published file, and its text is merged like any other change to
    // the file.
    edited.path = std::move(published->path);
    edited.filename = std::move(published->filename);
    text = std::move(published->content);
  }
  take_in_file_text(edited, std::move(*text));
  return {};
}

Result<> write_edited_post(EditedPost& edited) {
  // Must come first, as it can change the path, the inputs and the counts. After a collision
  // nothing is unsaved, so edited_text returns the file's own text and no write follows.
  TRY(catch_up_with_file(edited));
  std::string text = TRY(edited_text(edited));
  if (text != edited.file_text)
    TRY(with_context(platform::write_file(edited.path, text), platform::path_text(edited.path)));
  // A failed write has returned by now, so the edits still count as unsaved and can be saved
  // again.
  edited.file_text = std::move(text);
  edited.saved_inputs = edited.inputs;
  edited.save_count = edited.edit_count;
  return {};
}

Result<Path> keep_unsaved_copy(const EditedPost& edited) {
  const Path folder = TRY(app_data_folder()) / "unsaved";
  const Path copy = free_post_path(folder, post_slug_from_file_name(edited.filename), "md");
  TRY(with_context(platform::write_file(copy, typed_text(edited), {.create_folders = true, .keep_existing = true}),
                   platform::path_text(copy)));
  return copy;
}

// Call it only while set_aside holds a text, as an empty one would be written otherwise. The path
// is chosen once and then reused, so later texts replace the earlier copy. set_aside is cleared
// only after the write has succeeded.
Result<Path> keep_set_aside_text(EditedPost& edited) {
  if (!edited.kept_copy) {
    const Path folder = TRY(app_data_folder()) / "unsaved";
    edited.kept_copy = free_post_path(folder, post_slug_from_file_name(edited.filename), "md");
  }
  TRY(platform::write_file(*edited.kept_copy, edited.set_aside.value_or(""), {.create_folders = true}));
  edited.set_aside.reset();
  return *edited.kept_copy;
}

}  // namespace inkharbour
