/*
 * Composes new drafts and writes them to the queue under names that are still free. A blog post is
 * first built in memory, with its front matter and text, and gets its final path only when it is
 * about to be written. It is then written alone, or together with its teasers under the lock on
 * the post files. Network posts are composed and written in one go. Each path is checked to lie
 * inside the site before anything is written there.
 */
#include "src/posts/new_posts.h"

#include <fmt/core.h>

#include "platform/clock.h"
#include "platform/files.h"
#include "src/posts/file_moves.h"
#include "src/posts/post_conventions.h"
#include "src/site/generator_settings.h"
#include "src/site/post_names.h"
#include "src/site/site_bounds.h"

namespace inkharbour {
namespace {

/// The keys that the site's posts carry too: the layout theirs name, and the date under their key and
/// in their style, or the site's build would leave the page bare, or fail.
FieldList blog_fields(const ProjectConfig& config, const PostConventions& conventions, std::string_view title,
                      std::string_view description, std::string_view lang) {
  // The layout fields come first, so they lead the front matter.
  FieldList fields = conventions.layout;
  const std::string today = platform::today_text();
  fields.emplace_back("title", std::string(title));
  fields.emplace_back(conventions.description_key, std::string(description));
  fields.emplace_back(conventions.date_key,
                      conventions.bare_dates ? FieldValue(BareText{today}) : FieldValue(today));
  if (!config.author.empty()) fields.emplace_back("author", config.author);
  if (!config.default_tags.empty()) fields.emplace_back("tags", config.default_tags);
  // With a single language the key is left out; from two on, each new post names its own.
  if (site_languages(config.content_paths).size() > 1) fields.emplace_back("lang", std::string(lang));
  if (config.drafts == Drafts::flag) {
    fields.emplace_back("draft", true);
  } else {
    fields.emplace_back("status", std::string("draft"));
  }
  return fields;
}

/// Such as md, or fr.md for a language whose files carry a suffix.
Result<std::string> post_extension(const ProjectConfig& config, std::string_view lang) {
  std::string extension = config.extension.empty() ? "md" : config.extension;
  const LangPaths* paths = find_lang_paths(config, lang);
  if (paths && !paths->suffix.empty()) extension = paths->suffix + "." + extension;
  // Checked on the joined text, so that it covers the suffix and the extension alike. A slash in
  // either would turn the file name into a path through another folder.
  if (extension.find_first_of("/\\") != extension.npos) {
    return fail(fmt::format(
        "a post's file name can't end in .{}: check the extension and the language's suffix in the site's settings",
        extension));
  }
  return extension;
}

Result<Path> write_new_post(const Path& site, const ProjectConfig& config, Path path, std::string_view text) {
  // Must come before the write, which creates missing folders on its way. An existing file is
  // kept, in case one has turned up since the name was chosen.
  TRY(inside_site(config, site, path));
  TRY(with_context(platform::write_file(path, text, {.create_folders = true, .keep_existing = true}),
                   platform::path_text(path)));
  return path;
}

/// The first place where neither the post nor its teaser file is taken: a teaser file left without its
/// post (the post deleted by hand) must not be taken for the new one's.
Path free_place(const Path& site, const ProjectConfig& config, const NewBlogPost& post) {
  const TeaserLayout layout = teaser_layout(site, config);
  const auto taken = [&](const Path& path) {
    const TeaserFiles teasers = teaser_files(layout, path, true);
    return platform::path_exists(teasers.file) || (teasers.stray && platform::path_exists(*teasers.stray));
  };
  NewBlogPost candidate = post;
  Path path = candidate.free_path();
  // free_path looks for a free post name by itself; this loop goes on while teasers occupy the
  // place. The number is added to the original stem, so "trip" is followed by "trip-2" and
  // "trip-3", not by "trip-2-3".
  for (int n = 2; taken(path); ++n) {
    candidate.stem = fmt::format("{}-{}", post.stem, n);
    path = candidate.free_path();
  }
  return path;
}

}  // namespace

// For the stem "trip" and the extension "md", a bundle gives trip/index.md and a plain post
// trip.md, when those names are free. Nothing is reserved: the answer holds only until someone
// else creates the file.
Path NewBlogPost::free_path() const {
  return bundle ? free_bundle_path(folder, stem) / ("index." + extension) : free_post_path(folder, stem, extension);
}

// Writes nothing. The settings are checked first, so a bad folder or extension is reported before
// the site's posts are read for their conventions.
Result<NewBlogPost> new_blog_post(const Path& site, std::string_view title, std::string_view description,
                                  std::string_view lang, std::string_view body, const ProjectConfig& config) {
  TRY(check_posts_folder(config));
  const std::string extension = TRY(post_extension(config, lang));
  // Becomes the file's name, or the folder's name in a bundle, which is why a bundle may keep
  // "index".
  std::string slug = slugify_file_name(title);
  // A file called index is its folder's own page, and would never be listed as a post.
  if (slug == "index" && !config.bundles) slug = "index-2";
  const std::string heading = config.title_heading ? fmt::format("# {}\n\n", title) : "";
  const PostConventions conventions = read_post_conventions(site, config, lang);
  std::string text = heading + std::string(body);
  // Tested on heading and body together. A body that brings its own marker keeps it and gets no
  // second one.
  if (conventions.truncation_marker && !has_truncation_marker(text))
    text = with_truncation_marker(text, *conventions.truncation_marker);
  return NewBlogPost{
      .folder = language_folders(config, site, lang).queue,
      .stem = std::move(slug),
      .extension = extension,
      .bundle = config.bundles,
      .text = render_front_matter(config.front_matter, blog_fields(config, conventions, title, description, lang),
                                  text)};
}

Result<Path> create_blog_post(const Path& site, std::string_view title, std::string_view description,
                              std::string_view lang, std::string_view body, const ProjectConfig& config) {
  const auto post = TRY(new_blog_post(site, title, description, lang, body, config));
  return write_new_post(site, config, free_place(site, config, post), post.text);
}

Result<Path> create_blog_post_with_teasers(const Path& site, const ProjectConfig& config,
                                           const NewBlogPost& post, const SocialPosts& teasers) {
  // Held until the function returns, so that nobody else who takes this lock can claim the place
  // between the choice of the path and the writing of both files.
  const auto lock = TRY(lock_post_files(site));
  const Path path = free_place(site, config, post);
  // Derived from the path that was chosen, not from the post's stem: a post that ends up as
  // "trip-2" must not get the teasers of "trip".
  const Path teasers_file = teaser_files(teaser_layout(site, config), path, true).file;
  // Both paths are checked before the first step runs, so a refused teaser path doesn't leave a
  // post behind without its teasers.
  TRY(inside_site(config, site, path));
  TRY(inside_site(config, site, teasers_file));
  // The path from the queue folder tells bundles apart: the label reads "queueing trip/index.md",
  // where the file name alone would be index.md for each of them.
  const auto name = platform::relative_to(post.folder, path);
  FileMoves moves{fmt::format("queueing {}", platform::path_text(name ? *name : path.filename()))};
  moves.steps = {create_step(path, post.text), create_step(teasers_file, write_social_posts_json(teasers))};
  TRY(run_file_moves(site, moves));
  return path;
}

// The extension is md and the front matter YAML, whatever the settings say for blog posts. The
// extra fields follow the four fixed ones in the order given.
Result<Path> create_network_post(const Path& site, const ProjectConfig& config, Network network,
                                 std::string_view topic, std::string_view lang, std::string_view body,
                                 const FieldList& extra_fields) {
  FieldList fields{{"topic", std::string(topic)},
                   {"date", platform::today_text()},
                   {"lang", std::string(lang)},
                   {"status", std::string("draft")}};
  fields.insert(fields.end(), extra_fields.begin(), extra_fields.end());
  // Recurring posts share a topic, and the name must still be free once one is posted.
  const PostFolders folders = network_folders(config, site, network, lang);
  return write_new_post(site, config,
                        free_post_path(folders.queue, folders.published, slugify_file_name(topic), "md"),
                        render_front_matter(Format::yaml, fields, body));
}

}  // namespace inkharbour
