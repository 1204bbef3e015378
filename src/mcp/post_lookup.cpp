/*
 * Turns a call's site, language, kind and filename into a path, and a post's path into its public
 * address. post_folder_for picks the folder, post_path_for adds the filename and checks it against
 * the site's bounds, and find_draft_file also demands that the file is there.
 */
#include "src/mcp/post_lookup.h"

#include <fmt/format.h>

#include "platform/files.h"
#include "src/posts/post_reader.h"
#include "src/site/frontmatter.h"
#include "src/site/post_addresses.h"
#include "src/site/post_files.h"
#include "src/site/site_bounds.h"

namespace inkharbour::mcp {

Path post_folder_for(const SiteArgs& args, PostKind kind, Place place) {
  // An unset kind means a blog post.
  const auto folders = kind ? network_folders(args.config, args.site, *kind, args.lang)
                            : language_folders(args.config, args.site, args.lang);
  return place == Place::queue ? folders.queue : folders.published;
}

Result<Path> post_path_for(const PostArgs& post, Place place) {
  return inside_site(post.config, post.site, post_folder_for(post, post.kind, place) / post.filename);
}

Result<Path> find_draft_file(const PostArgs& post) {
  auto path = TRY(post_path_for(post, Place::queue));
  if (!platform::is_file(path)) return no_draft(post);
  if (!post.kind && !is_draft_file(post.config, path)) return no_draft(post);
  return path;
}

std::string post_public_url_of_file(const SiteArgs& args, const Path& post) {
  const Path folder = post_folder_for(args, std::nullopt, Place::published);
  auto filename = relative_slash_path(folder, post).value_or(platform::file_name_of(post));
  // For my-post/index.md outside the published folder, only index.md is left here, which would
  // name no post. The parent's name makes it my-post/index.md again.
  if (filename == platform::file_name_of(post) && is_bundle_index_name(filename))
    filename = platform::file_name_of(post.parent_path()) + "/" + filename;
  const auto text = platform::read_text(post).value_or("");
  // Without draft flags, a file that isn't at its place in the published folder counts as a draft.
  const bool is_draft = args.config.drafts == Drafts::flag
                            ? is_flagged_draft(parse_front_matter(text))
                            : post != folder / filename;
  const auto date = is_draft ? std::nullopt : post_own_date(args.config, filename, text);
  return post_public_url(args.config, args.lang, filename, text, date);
}

std::unexpected<Error> no_draft(const PostArgs& post) {
  return fail(fmt::format("no draft {} in {}", post.filename, post.lang));
}

std::unexpected<Error> no_post_there(const PostArgs& post, const Path& path) {
  return fail(fmt::format("no post {} there ({})", post.filename, platform::path_text(path)));
}

}  // namespace inkharbour::mcp
