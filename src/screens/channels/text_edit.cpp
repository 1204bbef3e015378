#include "src/screens/channels/text_edit.h"

#include "base/text.h"
#include "base/text_merge.h"
#include "platform/files.h"
#include "src/posts/post_changes.h"
#include "src/site/app_config.h"
#include "src/site/frontmatter.h"
#include "src/site/post_files.h"
#include "src/site/post_names.h"

namespace inkharbour {
namespace {

std::string trimmed(std::string_view text) { return std::string(base::trim(text)); }

/// `merged` with the blanks that the user has at both ends of `typed`, which a save leaves out.
std::string with_typed_ends(std::string_view typed, std::string_view merged) {
  const std::string_view inner = base::trim(typed);
  if (inner.empty()) return std::string(merged);
  const size_t start = typed.find(inner);
  return std::string(typed.substr(0, start)) + std::string(merged) +
         std::string(typed.substr(start + inner.size()));
}

/// The change from `before` to `after` made elsewhere goes into what Cancel goes back to; where it
/// collides with the user's edits, Cancel goes back to the file as it is.
void take_into_start(NetworkTextEdit& edit, std::string_view before, std::string_view after) {
  const auto merged = base::merge_texts(before, trimmed(edit.started_with), after);
  edit.started_with = merged ? trimmed(*merged) : std::string(after);
}

}  // namespace

NetworkTextEdit start_text_edit(std::string text) {
  return {.text = text, .saved = trimmed(text), .started_with = text};
}

void take_typed_text(NetworkTextEdit& edit, std::string value, const std::optional<std::string>& before) {
  ++edit.edit_count;
  if (!before || *before == edit.text) {
    edit.text = std::move(value);
  } else if (auto merged = base::merge_texts(*before, value, edit.text, base::MergeUnit::characters)) {
    edit.text = *std::move(merged);
  } else {
    edit.set_aside = std::move(value);
  }
}

void follow_stored_text(NetworkTextEdit& edit, std::string_view stored) {
  if (edit.unsaved() || trimmed(stored) == edit.saved) return;
  take_into_start(edit, edit.saved, trimmed(stored));
  edit.saved = trimmed(stored);
  edit.text = edit.saved;
}

Result<> save_text_edit(NetworkTextEdit& edit, const Path& post) {
  const std::uint64_t count = edit.edit_count;
  const std::string mine = trimmed(edit.text);
  if (mine.empty()) return {};
  const std::string file = TRY(with_context(platform::read_text(post), platform::path_text(post)));
  const std::string theirs = trimmed(front_matter_body(file));
  std::string text = mine;
  if (theirs != edit.saved) {
    take_into_start(edit, edit.saved, theirs);
    auto merged = base::merge_texts(edit.saved, mine, theirs);
    if (!merged) {
      // Neither may be lost: the file's is shown, and the user's kept apart.
      edit.set_aside = edit.text;
      edit.text = edit.saved = theirs;
      edit.save_count = count;
      return {};
    }
    text = trimmed(*merged);
    edit.text = with_typed_ends(edit.text, text);
  }
  if (text != theirs) TRY(save_post_body(post, text));
  edit.saved = std::move(text);
  edit.save_count = count;
  return {};
}

Result<Path> keep_network_text(const Path& post, std::string_view text) {
  const Path folder = TRY(app_data_folder()) / "unsaved";
  // The network's folder is above the queue's, and names may repeat across networks.
  const std::string network = platform::file_name_of(post.parent_path().parent_path());
  const Path copy =
      free_post_path(folder, network + "-" + post_slug_from_file_name(platform::file_name_of(post)), "md");
  TRY(platform::write_file(copy, text, {.create_folders = true, .keep_existing = true}));
  return copy;
}

Result<Path> keep_replaced_text(Network network, std::string_view text) {
  const Path folder = TRY(app_data_folder()) / "unsaved";
  const Path copy = free_post_path(folder, std::string(kNetworkNames[network]) + "-new-post", "md");
  TRY(platform::write_file(copy, text, {.create_folders = true, .keep_existing = true}));
  return copy;
}

}  // namespace inkharbour
