/*
 * Changes a post by reading its whole text, editing it in memory and writing it back, with the
 * file's path attached to errors from reading and writing. Deletions work differently: they take
 * the lock from lock_post_files, collect steps in a FileMoves and hand them to run_file_moves in
 * one go. The step for the post or its folder goes in first, because the result handed back is the
 * first one that run_file_moves gives.
 */
#include "src/posts/post_changes.h"

#include <fmt/core.h>

#include "base/json.h"
#include "base/text.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "src/posts/local_images.h"
#include "src/posts/plan.h"
#include "src/posts/post_conventions.h"
#include "src/posts/post_media.h"
#include "src/posts/post_reader.h"
#include "src/site/frontmatter.h"
#include "src/site/post_addresses.h"
#include "src/site/post_files.h"
#include "src/site/post_names.h"
#include "src/site/site_bounds.h"

namespace inkharbour {
namespace {

using platform::path_text;

Result<std::string> read_post(const Path& post) {
  return with_context(platform::read_text(post), path_text(post));
}

Result<> write_post(const Path& post, std::string_view text, platform::WriteOptions options = {}) {
  return with_context(platform::write_file(post, text, options), path_text(post));
}

// `text` must be the post's whole text as just read, since the edited copy replaces the entire
// file.
Result<> write_post_field(const Path& post, std::string_view text, std::string_view key, FieldValue value,
                          Format new_block_format) {
  const auto edited = TRY(
      with_context(set_front_matter_field(text, key, std::move(value), new_block_format), path_text(post)));
  return write_post(post, edited);
}

/// Gives the copy's name.
Result<std::string> copy_image(const Path& image, const Path& folder, const platform::Enclosure& site) {
  // The target is checked against the site's bounds before the copy, so a refused place gets no
  // file.
  const Path copy = TRY(inside_site(site, free_copy_path(folder, image, "image")));
  TRY(with_context(platform::copy_file(image, copy), path_text(image)));
  return platform::file_name_of(copy);
}

Result<Path> file_in_queue(const Path& queue, std::string_view filename) {
  // Refused before the name is joined to the folder, so every path handed back comes from a name
  // that passed this check.
  if (!platform::stays_inside(filename))
    return fail(fmt::format("{} is not a file in the queue folder", filename));
  return queue / filename;
}

/// Whether the bundle's folder has no reason to stay once this post is gone.
bool is_last_post_of_bundle(const Path& file, std::string_view filename) {
  // The post itself must be a file with an index name, so that a count of 1 means this post and
  // not another one in the folder. With a translation beside it the count is 2 and the folder
  // stays.
  return is_post_name(filename) && is_bundle_index_name(platform::file_name_of(file)) && platform::is_file(file) &&
         count_bundle_index_files(file.parent_path()) == 1;
}

/// The draft's teasers go with it. Those beside a bundle's post are the bundle's: they go with its
/// folder, or stay with its translations, like its other files.
void draft_teaser_discards(FileMoves& moves, const Path& site, const ProjectConfig& config, const Path& post,
                           bool filename_is_bundle) {
  const TeaserFiles teasers = teaser_files(teaser_layout(site, config), post, true);
  // Wrapped in an optional so that the usual place and the stray one, which may be missing, go
  // through the same checks.
  for (const auto& file : {std::optional(teasers.file), teasers.stray}) {
    // Those in a bundle's folder that goes are already on their way.
    if (!file || !platform::is_file(*file) || (*file == teaser_path(post) && filename_is_bundle)) continue;
    moves.steps.push_back(discard_step(*file, false));
  }
}

}  // namespace

// When a post has several of the keys, the order of kDescriptionKeys decides. A post with none
// gets the first key, so a caller has one to write under. The view points into that table and not
// into `post_text`.
std::string_view description_key(std::string_view post_text) {
  const auto front_matter = parse_front_matter(post_text);
  for (std::string_view key : kDescriptionKeys) {
    if (front_matter.contains(key)) return key;
  }
  return kDescriptionKeys[0];
}

std::string now_in_date_style(std::string_view existing_date) {
  // The clock is read once, so that the time and the offset below belong to the same moment.
  const auto instant = platform::now();
  const auto now = platform::to_local(instant);
  // An empty date has no "T" either and so gives a bare day.
  if (!existing_date.contains('T')) return base::format_date(now.date);
  // From the instant, since the clock time alone has two offsets in the night the clocks go back.
  return base::format_date_time(now, "%Y-%m-%dT%H:%M:%S") +
         base::format_utc_offset(platform::utc_offset_at(instant));
}

Result<> set_post_url(const Path& post, std::string_view url) {
  const std::string text = TRY(read_post(post));
  return write_post_field(post, text, "url", std::string(url), Format::yaml);
}

Result<> save_post_body(const Path& post, std::string_view body) {
  const std::string text = TRY(read_post(post));
  return write_post(post, set_post_body_text(text, body));
}

Result<> set_post_date(const Path& post, bool short_form, const PostMoment& moment, Format new_block_format) {
  const std::string text = TRY(read_post(post));
  // Under the key that dates the post, in the style of its line.
  const std::string key = post_date_key(parse_front_matter(text), any_post_dating()).value_or("date");
  // A post without a date has an empty old date here, under the fallback key "date".
  const std::string old_date = front_matter_text(parse_front_matter(text), key).value_or("");
  const std::string date = short_form ? format_post_moment(moment) : format_date_like(moment, old_date);
  // The old text still shows whether the date was quoted. The false is for a post without that
  // key: its new date is written as text, not bare.
  return write_post_field(post, text, key, date_value_like(text, key, date, false), new_block_format);
}

Result<> save_post_teasers(const TeaserFiles& files, const SocialPosts& teasers) {
  // Written before the stray file is removed, so a failed write leaves the old teasers in place.
  TRY(write_post(files.file, write_social_posts_json(teasers), {.create_folders = true}));
  // Left behind, it would be published with the site, or read in place of this one.
  if (files.stray && platform::path_exists(*files.stray)) {
    TRY(with_context(platform::remove_file(*files.stray), path_text(*files.stray)));
  }
  return {};
}

Result<std::string> add_post_image(const Path& site, const ProjectConfig& config, const Path& image,
                                   const Path& post) {
  // Checked first, so that a refused file leaves no new folder or copy behind.
  if (!picture_mime_type(image)) {
    return fail(
        fmt::format("{} is not an image Inkharbour adds (png, jpg, gif, webp, svg, avif)", path_text(image)));
  }
  const auto within = site_enclosure(config, site);
  if (is_bundle_index_name(platform::file_name_of(post))) {
    if (!post.has_parent_path()) return fail("a bundle's post is in a folder");
    // The bare name is enough as the address, as the image lies beside the post.
    return copy_image(image, post.parent_path(), within);
  }
  const auto [folder_text, prefix] = site_images_location(config, site);
  const Path folder = platform::join_inside(site, folder_text);
  TRY(platform::create_folders(folder));
  const std::string name = TRY(copy_image(image, folder, within));
  // The prefix loses its closing slash so that there is just one: "/images/" and "a.png" give
  // "/images/a.png", and "/" gives "/a.png".
  return fmt::format("{}/{}", base::trim_end(prefix, "/"), name);
}

Result<Discarded> delete_draft_post(const Path& site, std::string_view lang, std::string_view filename,
                                    const ProjectConfig& config) {
  const Path file = TRY(file_in_queue(language_folders(config, site, lang).queue, filename));
  // Taken before the checks on the file, so that others who take this lock cannot change it
  // between the checks and the moves.
  const auto lock = TRY(lock_post_files(site));
  if (config.drafts == Drafts::flag) {
    // Only the error matters here: a file that cannot be read fails with its own reason, before
    // the draft check could call it published.
    TRY(platform::read_bytes(file));
    if (!is_draft_file(config, file)) return fail(fmt::format("{} is published, not a draft", filename));
  }
  if (!platform::path_exists(file))
    return fail(Error::from(make_error_code(std::errc::no_such_file_or_directory)));

  FileMoves moves{fmt::format("deleting {}/{}", lang, filename)};
  // A name without a slash is a file directly in the queue. One with a slash lies in a folder,
  // which goes whole with its last post; otherwise only the file goes and the rest of the folder
  // stays.
  if (!filename.contains('/')) {
    moves.steps.push_back(discard_step(file, true));
  } else if (is_last_post_of_bundle(file, filename)) {
    moves.steps.push_back(discard_step(file.parent_path(), true));
  } else {
    moves.steps.push_back(discard_step(file, true));
  }
  draft_teaser_discards(moves, site, config, file, filename.contains('/'));
  moves.steps.push_back(forget_step(std::nullopt, std::string(lang), std::string(filename)));
  // There is at least one step by now, and the first is the post's or its bundle's, so front()
  // tells where that went.
  return TRY(run_file_moves(site, moves)).front();
}

Result<Discarded> delete_network_post_file(const Path& site, const ProjectConfig& config, Network network,
                                           std::string_view lang, std::string_view filename) {
  const Path file = TRY(file_in_queue(network_folders(config, site, network, lang).queue, filename));
  const auto lock = TRY(lock_post_files(site));
  // A folder of that name fails too, as if nothing were there.
  if (!platform::is_file(file))
    return fail(Error::from(make_error_code(std::errc::no_such_file_or_directory)));

  FileMoves moves{fmt::format("deleting {}/{}", lang, filename)};
  moves.steps.push_back(discard_step(file, true));
  // The media are looked up while the post is still in its place, since nothing moves before
  // run_file_moves.
  for (const Path& media : post_media_files(file)) moves.steps.push_back(discard_step(media, false));
  moves.steps.push_back(forget_step(network, std::string(lang), std::string(filename)));
  return TRY(run_file_moves(site, moves)).front();
}

// An empty `kept_at` means that the Trash took the post.
std::string describe_deletion(std::string_view title, const Discarded& where) {
  if (!where.kept_at) return fmt::format("Moved “{}” to the Trash.", title);
  // It keeps its place below the site's folder, so the folder says enough; the whole path would fill the
  // notice.
  const std::string kept_at = path_text(*where.kept_at);
  if (!kept_at.contains("/.inkharbour/deleted/")) {
    return fmt::format("Moved “{}” to {}, as the Trash could not take it.", title, kept_at);
  }
  return fmt::format("Moved “{}” to the site's .inkharbour/deleted/, as the Trash could not take it.", title);
}

}  // namespace inkharbour
