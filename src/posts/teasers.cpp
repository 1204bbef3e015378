/*
 * Works out where a post's teasers lie and converts them to and from JSON. The layout's two flags
 * decide whether the file is beside the post or in a folder tree that mirrors the site; the other
 * place is kept as the stray. Loading tries the chosen place first, then the stray.
 */
#include "src/posts/teasers.h"

#include "base/json.h"
#include "base/json_record.h"
#include "platform/files.h"
#include "src/posts/post_reader.h"
#include "src/site/site_folders.h"

namespace inkharbour {

// Both keys are required: a file with only one of them is an error, not half a result.
static Result<> read_json(const base::JsonTree& tree, SocialPosts& teasers) {
  return base::RecordReader(tree)
      .required("linkedin", teasers.linkedin)
      .required("twitter", teasers.twitter)
      .finish();
}

platform::Path teaser_path(platform::Path post) {
  return post.replace_filename(teaser_file_name(post.filename().native()));
}

std::string teaser_file_name(std::string_view post) {
  // As a path's extension: the last dot of the last component, unless that component begins with it.
  const size_t name = post.rfind('/') + 1;
  const size_t dot = post.rfind('.');
  // "trip/index.fr.md" has name 5 and dot 13, giving "trip/index.fr.social.json". In "a.b/post"
  // the dot, 1, comes before the name, 4, so the whole name is kept. Without a slash, npos + 1
  // wraps to 0.
  const size_t stem = dot != std::string_view::npos && dot > name ? dot : post.size();
  return std::string(post.substr(0, stem)).append(".social.json");
}

TeaserLayout teaser_layout(const platform::Path& site, const ProjectConfig& config) {
  // A config with no preset counts as no generator, so only its flagged drafts can be kept apart.
  const bool generator = config.preset && *config.preset != Preset::inkharbour;
  return {.site = site,
          .drafts_apart = generator || config.drafts == Drafts::flag,
          .published_apart = generator};
}

platform::Path teaser_files_root(const TeaserLayout& layout) {
  return inkharbour_folder(layout.site) / "teasers";
}

std::optional<platform::Path> teasers_apart_folder(const TeaserLayout& layout, const platform::Path& folder) {
  if (!layout.drafts_apart && !layout.published_apart) return std::nullopt;
  const auto below_site = platform::relative_to(platform::normalize(layout.site), platform::normalize(folder));
  if (!below_site) return std::nullopt;
  // A post folder content/blog below the site gets content/blog below the teasers root, so equal
  // file names in different folders don't collide.
  return teaser_files_root(layout) / *below_site;
}

TeaserFiles teaser_files(const TeaserLayout& layout, const platform::Path& post, bool is_draft) {
  platform::Path beside = teaser_path(post);
  const auto apart_folder = teasers_apart_folder(layout, post.parent_path());
  if (!apart_folder) return {.file = std::move(beside)};
  platform::Path apart = teaser_path(*apart_folder / post.filename());
  // Where only drafts are kept apart, publishing a post swaps the two paths, and teasers saved
  // while it was a draft are still found as the stray.
  if (is_draft ? layout.drafts_apart : layout.published_apart)
    return {.file = std::move(apart), .stray = std::move(beside)};
  return {.file = std::move(beside), .stray = std::move(apart)};
}

TeaserFiles teaser_files_of(const platform::Path& site, const ProjectConfig& config,
                            const platform::Path& post) {
  const TeaserLayout layout = teaser_layout(site, config);
  // Whether the post is a draft matters only where drafts and published posts keep them apart.
  const bool draft = layout.drafts_apart != layout.published_apart && is_draft_file(config, post);
  // When the flags agree, either value picks the same place, so false will do.
  return teaser_files(layout, post, draft);
}

Result<std::optional<SocialPosts>> load_post_teasers(const TeaserFiles& files, const platform::Enclosure& within) {
  for (const platform::Path* path : {&files.file, files.stray ? &*files.stray : nullptr}) {
    if (!path) continue;
    if (!within.holds_entry(*path)) continue;
    const auto failure = "couldn't read " + platform::path_text(*path);
    const auto text = TRY(with_context(platform::read_text_if_exists(*path), failure));
    // The first file that exists decides: if it can't be read or parsed, that error is returned
    // and the stray is not tried.
    if (text) return TRY(with_context(read_social_posts_json(*text), failure));
  }
  return std::nullopt;
}

Result<SocialPosts> read_social_posts_json(std::string_view text) {
  return base::parse_record<SocialPosts>(text);
}

std::string write_social_posts_json(const SocialPosts& teasers) {
  return base::pretty_json(social_posts_to_json_value(teasers));
}

base::Json social_posts_to_json_value(const SocialPosts& teasers) {
  // The same two keys that read_json requires, so written teasers can be read back.
  return {{"linkedin", teasers.linkedin}, {"twitter", teasers.twitter}};
}

}  // namespace inkharbour
