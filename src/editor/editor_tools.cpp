/*
 * Formats the open post and puts images into it by calling functions of the page's script, since
 * the cursor is known there. editor_tools_task runs that script and takes its messages as pasted
 * images: one is decoded, written to a file of its own and handed to insert_picked_image, which
 * also serves picked and dropped images. That function copies the files into the site and has the
 * page insert a Markdown link for each. What goes wrong there is shown in the editor's status.
 */
#include "src/editor/editor_tools.h"

#include <fmt/core.h>

#include <algorithm>

#include "base/encoding.h"
#include "base/json.h"
#include "base/text.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "src/posts/post_changes.h"
#include "src/publishing/site_files.h"
#include "src/site/app_config.h"
#include "webui/script.h"
#include "webui/webui.h"

namespace inkharbour {

// Compiled in by the screens' CMakeLists.txt.
extern const std::string_view editor_tools_js;

namespace {

using namespace webui;

struct FormatButton {
  std::string_view kind;
  std::string_view label;
  std::string_view tooltip;
};

constexpr FormatButton kFormatButtons[] = {
    {"bold", "B", "Bold (⌘B)"},      {"italic", "I", "Italic (⌘I)"}, {"link", "Link", "Link (⌘K)"},
    {"h2", "H2", "Section heading"}, {"h3", "H3", "Sub-heading"},    {"list", "•", "List"},
    {"quote", "❝", "Quote"},         {"code", "</>", "Code"},
};

Task<> apply_format_task(std::string kind, Signal<std::string> status) {
  // The kind stands between single quotes without escaping, which works for the plain words of
  // kFormatButtons: "bold" gives window.ihFormat('bold').
  const auto done = AWAIT(evaluate(fmt::format("window.ihFormat('{}')", kind)).result());
  if (!done) status.set("Couldn't format: " + done.error().full());
}

Script insert_at_cursor_js(const std::string& text) {
  // Written as JSON, the text becomes one valid string literal for the script, even with quotes,
  // backslashes or line breaks in it.
  return evaluate(fmt::format("window.ihInsert({})", base::compact_json(base::Json(text))));
}

std::string image_markdown(const Path& image, std::string_view address) {
  // The file's name without its extension serves as the text: harbour-at_dusk.jpg gives "harbour
  // at dusk".
  std::string alt_text = platform::path_text(image.stem());
  // A bracket would end the alternative text early.
  std::ranges::replace_if(
      alt_text, [](char c) { return std::string_view("-_[]").contains(c); }, ' ');
  return fmt::format("![{}]({})", alt_text, address);
}

// A type that is not listed, or the empty one of a message without a type, is kept as png.
std::string_view pasted_extension(std::string_view mime_type) {
  if (mime_type == "image/jpeg") return "jpg";
  if (mime_type == "image/webp") return "webp";
  if (mime_type == "image/svg+xml") return "svg";
  if (mime_type == "image/gif") return "gif";
  return "png";
}

/// Not in the system's temporary folder, where another user could wait with a link of that name.
Result<Path> keep_pasted_image(std::string_view mime_type, std::string_view bytes) {
  const Path folder = TRY(app_data_folder()) / "inkharbour-pasted";
  // The pattern ends with the dot, so the extension is appended bare: pasted-20260131-143005.png.
  // The stem later becomes the link's alternative text.
  const Path file = folder / base::format_date_time(platform::local_now(), "pasted-%Y%m%d-%H%M%S.")
                                 .append(pasted_extension(mime_type));
  TRY(with_context(platform::write_file(file, bytes, {.create_folders = true}), platform::path_text(file)));
  return file;
}

Task<> insert_pasted_image(EditorState editor, base::Json message) {
  const auto data = base::text_member(message, "data");
  if (!data) co_return;
  const auto bytes = base::base64_decode(*data);
  if (!bytes) co_return;

  const auto file = keep_pasted_image(base::text_member(message, "type").value_or(""), *bytes);
  if (!file) co_return editor.status.set("Couldn't keep the pasted image: " + file.error().message);
  // Awaited before the file is removed, because the copy into the site is made from it.
  AWAIT(insert_picked_image(editor, {*file}));
  (void)platform::remove_file(*file);
}

}  // namespace

Task<> editor_tools_task(EditorState editor) {
  const Script script = evaluate(std::string(editor_tools_js));
  while (true) {
    ScriptValue message = AWAIT(script.receive());
    if (!message) co_return editor.status.set("The editor's tools didn't start: " + message.error().full());
    // One paste is finished before the next message is received, so two are never worked on at
    // once by this task.
    AWAIT(insert_pasted_image(editor, std::move(*message)));
  }
}

Task<> insert_picked_image(EditorState editor, std::vector<Path> images) {
  if (!editor.post.peek()) co_return;
  // Site and post are copied before the first wait, after which the signal may hold another post
  // or none.
  const Path site = editor.post.peek()->site;
  const Path post = editor.post.peek()->path;
  // The images folder is the settings' to say.
  const auto checked = checked_project_config(site);
  if (!checked) co_return editor.status.set("Couldn't add the image: " + checked.error().full());
  const ProjectConfig& config = *checked;
  const auto opened = editor.posts_opened.peek();

  std::vector<std::string> failures;
  for (const Path& image : images) {
    const auto address = add_post_image(site, config, image, post);
    if (address) {
      // Awaited, so that the message comes after the edit, which clears the status.
      const auto inserted = AWAIT(insert_at_cursor_js(image_markdown(image, *address)).result());
      // A changed count means that another post was opened during the wait. The remaining images
      // are left out, so that they are not linked in the wrong text.
      if (editor.posts_opened.peek() != opened) co_return;
      if (!inserted)
        failures.push_back(fmt::format("Couldn't link {}: {}", *address, inserted.error().full()));
    } else {
      failures.push_back(address.error().full());
    }
    // Set after each image, and a failure stays in view: if the second of three is refused, its
    // error is still shown after the third. No failures means that this address is valid too.
    editor.status.set(failures.empty() ? "Added " + *address : base::join(failures, "\n"));
  }
}

Node FormatBar(const Signal<std::string>& status) {
  const auto format_button = [&](const FormatButton& format) {
    const std::string kind(format.kind);
    // The text area keeps its focus and its selection.
    return button(cls("format-btn", "format-" + kind), title(format.tooltip),
                  prevent_default(EventType::mousedown),
                  on_click([=] { spawn(apply_format_task(kind, status)); }), format.label);
  };
  return div(cls("format-bar"), each(kFormatButtons, format_button),
             span(cls("format-hint"), "Paste or drop images into the text"));
}

}  // namespace inkharbour
