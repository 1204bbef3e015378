/*
 * Changes or deletes one post file that a tool call names. update_post first decides which file
 * may be edited, since a posted network post takes media only, then works out the new text, checks
 * it, writes it and attaches the media. delete_post confirms the draft and leaves the removal to
 * the functions for its kind. On a site with draft flags, no edit here may take away a flag that a
 * blog draft has.
 */
#include "src/mcp/posts/editing.h"

#include <fmt/format.h>

#include "base/text.h"
#include "platform/files.h"
#include "src/mcp/post_lookup.h"
#include "src/posts/post_changes.h"
#include "src/posts/post_media.h"
#include "src/posts/post_reader.h"
#include "src/site/frontmatter.h"

namespace inkharbour::mcp {
namespace {

// An unset member leaves that part of the post alone. An empty string is set, so it counts as text
// and can blank the body.
struct PostEdit {
  std::optional<std::string> content;  ///< The whole file; wins over `body`.
  std::optional<std::string> body;
  std::optional<std::vector<Path>> media;

  bool has_text() const { return content || body; }
};

// Refuses on the kind and the edit before it looks for the file. What passes has a kind and media
// but no text, so update_post goes straight to attaching.
Result<Path> editable_posted_file(const PostArgs& post, const PostEdit& edit) {
  if (!post.kind) return fail("published blog posts aren't edited here");
  const auto network = kNetworkLabels[*post.kind];
  if (edit.has_text() || !edit.media)
    return fail(fmt::format("a posted {} post takes media only here", network));
  auto path = TRY(post_path_for(post, Place::published));
  if (platform::is_file(path)) return path;
  return fail(fmt::format("no posted {} post {} in {}", network, post.filename, post.lang));
}

Result<Path> editable_draft_file(const PostArgs& post, const PostEdit& edit) {
  auto path = TRY(find_draft_file(post));
  // update_post dereferences the kind when it attaches media, and for drafts this check is what
  // makes that valid.
  if (edit.media && !post.kind)
    return fail("media is for a network's posts (kind linkedin, x, instagram or tiktok)");
  return path;
}

/// The text up to and including the closing fence.
std::optional<std::string_view> front_matter_head(std::string_view text) {
  const auto split = split_front_matter(text);
  if (!split) return std::nullopt;
  // The body is the tail of the text, so cutting its size off the end leaves the head. In
  // "---\ntitle: A\n---\nHi", 19 characters less the 2 of "Hi" leave 17, and trimming the newline
  // gives 16. The result is a view into `text` and lives no longer than it.
  return base::trim_end(text.substr(0, text.size() - split->body.size()), "\r\n");
}

// Needs content or body to be set: without content, the body is dereferenced unasked.
Result<std::string> edited_text(const Path& path, std::string_view old_text, const PostEdit& edit) {
  if (edit.content) {
    if (!split_front_matter(*edit.content))
      return fail("content is the whole file, front matter (--- or +++) first");
    // Only the error counts here. The text is returned as given, not rebuilt from what was parsed.
    TRY(with_context(read_front_matter(*edit.content), "content"));
    return *edit.content;
  }
  const auto head = front_matter_head(old_text);
  // A block that is never closed would be taken for body and lost.
  if (!head) TRY(with_context(read_front_matter(old_text), platform::path_text(path)));
  // Trimming the body's start leaves one blank line below the fence, however many the caller sent.
  // A file without front matter becomes the body alone.
  return head ? fmt::format("{}\n\n{}", *head, base::trim_start(*edit.body)) : *edit.body;
}

/// Only publishing turns a draft into a published post: it runs the checks and the site's commands, and
/// clears the plan's entry. A build of the site would put out a draft edited out of its flag unseen. A
/// generator reads one of the two flags (Hugo draft alone), so each flag that the draft has stays.
Result<> check_still_a_draft(const PostArgs& post, const std::string& old_text, const std::string& text) {
  // Network posts and sites that keep drafts in a folder of their own don't depend on the flag.
  if (post.kind || post.config.drafts != Drafts::flag) return {};
  const auto before = read_post_text(old_text);
  const auto after = read_post_text(text);
  if (!is_flagged_draft(after)) {
    return fail(
        "that would publish the draft, as its front matter would have neither draft: true nor status: draft; "
        "keep its flag, and publish it with publish_post");
  }
  const auto flagged = [](const PostFileText& file) {
    return std::pair{front_matter_bool(file.front_matter, "draft") == true,
                     front_matter_text(file.front_matter, "status") == "draft"};
  };
  const auto [had_draft, had_status] = flagged(before);
  const auto [has_draft, has_status] = flagged(after);
  // A draft with both draft: true and status: draft that loses only the status still passes the
  // test above, and is stopped here. Gaining a flag is fine.
  if ((had_draft && !has_draft) || (had_status && !has_status)) {
    return fail(fmt::format(
        "that would publish the draft wherever the site reads {0} alone, as its front matter would no longer "
        "have {0}; keep its flag, and publish it with publish_post",
        had_draft && !has_draft ? "draft: true" : "status: draft"));
  }
  return {};
}

}  // namespace

ToolOutcome update_post(const Json& arguments) {
  const auto post = TRY(read_post_args(arguments));
  PostEdit edit{base::text_member(arguments, "content"), base::text_member(arguments, "body")};
  edit.media = TRY(media_list_arg(arguments));
  const auto place = TRY(where_arg(arguments));
  const auto path =
      TRY(place == Place::queue ? editable_draft_file(post, edit) : editable_posted_file(post, edit));
  const auto old_text = platform::read_text(path);
  // The file was there a moment ago, but may have gone since.
  if (!old_text && old_text.error().not_found()) return no_draft(post);
  if (!old_text) return fail(old_text.error().context(platform::path_text(path)));
  if (!edit.has_text() && !edit.media) return fail("give body, content or media");

  Json answer = {{"updated", platform::path_text(path)}};
  // The text goes first: written after the media, it would undo whatever attaching had changed in
  // the file, as it is built from the text read before.
  if (edit.has_text()) {
    const auto text = TRY(edited_text(path, *old_text, edit));
    TRY(check_still_a_draft(post, *old_text, text));
    TRY(with_context(platform::write_file(path, text), platform::path_text(path)));
  }
  if (edit.media) {
    answer["media"] = TRY(attach_post_media(post.site, path, *post.kind, *edit.media));
  }
  // Read again, so that the count is of the file as both steps left it.
  answer["words"] = base::count_words(platform::read_text(path).value_or(""));
  return answer;
}

ToolOutcome delete_post(const Json& arguments) {
  const auto post = TRY(read_post_args(arguments));
  // The path isn't needed, only the check: a missing file, or a blog post without its flag on a
  // site that uses flags, ends the call before anything is moved.
  TRY(find_draft_file(post));
  const auto where =
      TRY(post.kind ? delete_network_post_file(post.site, post.config, *post.kind, post.lang, post.filename)
                    : delete_draft_post(post.site, post.lang, post.filename, post.config));
  // The user can take it back from there.
  return Json{{"deleted", post.filename},
              {"moved_to", where.kept_at ? platform::path_text(*where.kept_at) : "the Trash"}};
}

}  // namespace inkharbour::mcp
