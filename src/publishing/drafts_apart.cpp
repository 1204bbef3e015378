/*
 * Tells whether a site's flagged drafts lie where its generator builds them, and moves them out.
 * keep_drafts_apart holds the lock on the post files to its end and plans each move from two sets
 * of settings, the stored ones and a changed copy. Only a complete plan is carried out: the
 * folders, then the files, then the stored settings. An obstacle met while planning ends it before
 * a file has moved.
 */
#include "src/publishing/drafts_apart.h"

#include <fmt/format.h>

#include "base/text.h"
#include "platform/files.h"
#include "src/posts/file_moves.h"
#include "src/posts/posts.h"
#include "src/posts/teasers.h"
#include "src/publishing/site_files.h"
#include "src/site/preset_defaults.h"
#include "src/site/site_settings.h"

namespace inkharbour {

bool drafts_reach_build(const ProjectConfig& config) {
  // Testing the preset here is also what allows it to be dereferenced below and in
  // drafts_in_build_notice.
  if (config.drafts != Drafts::flag || !config.blog || !config.preset) return false;
  switch (*config.preset) {
    case Preset::astro:
    case Preset::eleventy:
    case Preset::next:
    case Preset::generic: return true;
    // A preset not named above counts as one whose flagged drafts stay out of the build, so a new
    // one that builds them has to be added there.
    default: return false;
  }
}

std::optional<std::string> drafts_in_build_notice(const ProjectConfig& config) {
  if (!drafts_reach_build(config)) return std::nullopt;
  const auto generator = kPresetLabels[*config.preset];
  return fmt::format(
      "Drafts lie among the published posts, marked draft: true, but {} builds every file of that folder "
      "unless the site's own code leaves drafts out, so they may be on the built site. To keep them out of it, "
      "tick \"Keep drafts apart\" in the settings: Inkharbour then moves them to {}/.",
      *config.preset == Preset::generic ? std::string_view("a site built from a Markdown folder") : generator,
      kDraftsApartFolder);
}

Result<DraftsMovedApart> keep_drafts_apart(const platform::Path& site) {
  auto lock = TRY(lock_post_files(site));
  const ProjectConfig config = TRY(checked_project_config(site));
  // After a successful run the drafts are no longer flagged, so a second run ends here and changes
  // nothing.
  if (!drafts_reach_build(config) || !config.content_paths) return DraftsMovedApart{};
  ProjectConfig apart = config;
  apart.drafts = Drafts::folder;
  for (auto& [lang, paths] : apart.content_paths->langs) {
    // Only a language whose drafts share its blog folder gets a new place: for the blog folder
    // content/blog, that is content/blog below kDraftsApartFolder. A queue of its own stays as it
    // is.
    if (paths.queue == paths.blog) paths.queue = fmt::format("{}/{}", kDraftsApartFolder, paths.blog);
  }
  const auto posts = load_site_posts(site);
  const auto before = teaser_layout(site, config);
  const auto after = teaser_layout(site, apart);
  DraftsMovedApart result;
  FileMoves moves{.what = "keeping the drafts apart"};
  for (const auto& lang : posts.langs) {
    const LangPaths* from = find_lang_paths(config, lang);
    const LangPaths* to = find_lang_paths(apart, lang);
    if (!from || !to) continue;
    for (const auto& draft : blog_posts_for_lang(posts, lang).queue) {
      // A draft in a folder of its own may share it with pictures or other posts: not moved, but named.
      if (draft.filename.contains('/')) {
        // Gathered rather than refused at once, so that the error can name them all.
        result.left.push_back(fmt::format("{}/{}", from->blog, draft.filename));
        continue;
      }
      const Path target = site / to->queue / draft.filename;
      // Steps are only listed so far, so failing here leaves the drafts where they were.
      if (platform::path_exists(target)) return fail(fmt::format("{} is there already", platform::path_text(target)));
      moves.steps.push_back(move_step(draft.path, target));
      const auto old_teasers = teaser_files(before, draft.path, true);
      const auto new_teasers = teaser_files(after, target, true);
      // The teaser file in its proper place goes before a stray one, and the break lets only one
      // of them move, as both would land on the same target.
      for (const auto& teaser : {std::optional(old_teasers.file), old_teasers.stray}) {
        if (teaser && platform::is_file(*teaser) && *teaser != new_teasers.file) {
          moves.steps.push_back(move_step(*teaser, new_teasers.file));
          break;
        }
      }
      result.moved.push_back(fmt::format("{}/{}", lang, draft.filename));
    }
  }
  // The folders first, so that a move cut off finds them; the settings after, so that no draft is ever
  // listed as published.
  for (const auto& [lang, paths] : apart.content_paths->langs) TRY(platform::create_folders(site / paths.queue));
  // Has to stay ahead of run_file_moves: the drafts that could have moved stay too.
  if (!result.left.empty()) {
    return fail(fmt::format("drafts lie in folders of their own, which may hold pictures or other posts: move {} "
                            "into {}/ at its place (or publish it), then tick the box again",
                            base::join(result.left, ", "), kDraftsApartFolder));
  }
  if (!moves.steps.empty()) TRY(run_file_moves(site, moves));
  // Reached without any moves as well, so a site that has no drafts yet also changes over. Both
  // fields are stored in one update, since the mode and the folders have to agree.
  TRY(update_project_config(site, [&](ProjectConfig& stored) {
    stored.drafts = Drafts::folder;
    stored.content_paths = apart.content_paths;
  }));
  return result;
}

std::string describe_drafts_moved(const DraftsMovedApart& moved) {
  // `left` needs no mention: keep_drafts_apart succeeds only when it is empty.
  std::string text = moved.moved.empty() ? std::string("Drafts now wait apart, out of the built folder.")
                                         : fmt::format("Moved {} draft{} out of the built folder, to {}/.",
                                                       moved.moved.size(), moved.moved.size() == 1 ? "" : "s",
                                                       kDraftsApartFolder);
  return text;
}

}  // namespace inkharbour
