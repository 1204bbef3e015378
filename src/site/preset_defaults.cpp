#include "src/site/preset_defaults.h"

#include <fmt/format.h>

#include <algorithm>

#include "base/json.h"
#include "base/text.h"
#include "base/unicode.h"
#include "platform/files.h"
#include "src/site/frontmatter.h"
#include "src/site/generator_settings.h"
#include "src/site/post_addresses.h"
#include "src/site/post_files.h"
#include "src/site/site_detection.h"
#include "src/site/site_folders.h"

namespace inkharbour {
namespace {

/// How a generator's sites are usually laid out.
struct Generator {
  std::vector<std::string_view> post_folders;  ///< In the order they are tried.
  std::string_view post_url;
  Format front_matter = Format::yaml;
  std::string_view drafts_folder;  ///< Empty where drafts lie among the posts, flagged, or apart.
  bool date_in_filename = false;
  /// The generator builds every post of its folder, whatever its front matter says, unless the site's
  /// own code filters drafts out (Astro's collections, a Next.js blog's listing, Eleventy's folders), so
  /// drafts wait out of its sight, below .inkharbour/drafts/, at the blog folder's own place.
  bool drafts_apart = false;

  LangPaths paths(std::string_view blog, std::string suffix = "") const {
    std::string queue(drafts_folder.empty() ? blog : drafts_folder);
    if (drafts_apart) queue = fmt::format("{}/{}", kDraftsApartFolder, blog);
    return {std::move(queue), std::string(blog), std::move(suffix)};
  }
  bool flags_drafts() const { return drafts_folder.empty() && !drafts_apart; }
};

/// None for the program's own layout.
std::optional<Generator> generator_of(Preset preset) {
  switch (preset) {
    case Preset::inkharbour: break;
    case Preset::hugo:
      return Generator{
          {"content/posts", "content/post", "content/blog"}, "{site_url}/posts/{slug}/", Format::toml};
    case Preset::jekyll:
      return Generator{.post_folders = {"_posts"},
                       .post_url = "{site_url}/{year}/{month}/{day}/{slug}.html",
                       .drafts_folder = "_drafts",
                       .date_in_filename = true};
    case Preset::astro:
      return Generator{.post_folders = {"src/content/blog", "src/content/posts", "src/data/blog"},
                       .post_url = "{site_url}/blog/{slug}/",
                       .drafts_apart = true};
    case Preset::eleventy:
      return Generator{.post_folders = {"posts", "blog", "src/posts", "src/blog", "content/blog"},
                       .post_url = "{site_url}/blog/{slug}/",
                       .drafts_apart = true};
    case Preset::zola:
      return Generator{{"content/blog", "content/posts"}, "{site_url}/blog/{slug}/", Format::toml};
    case Preset::docusaurus: return Generator{{"blog"}, "{site_url}/blog/{slug}"};
    case Preset::next:
      return Generator{
          .post_folders = {"content/posts", "content/blog", "posts", "_posts", "src/content/blog", "blog"},
          .post_url = "{site_url}/blog/{slug}",
          .drafts_apart = true};
    case Preset::generic:
      return Generator{.post_folders = {"posts", "_posts", "blog", "articles", "content"},
                       .post_url = "{site_url}/blog/{slug}",
                       .drafts_apart = true};
  }
  return std::nullopt;
}

/// Serves TOML and YAML alike: `key = "value"` or `key: value`.
std::optional<std::string> default_language_in_line(std::string_view line) {
  auto rest = base::strip_prefix(line, "defaultContentLanguage");
  if (!rest) rest = base::strip_prefix(line, "default_language");
  if (!rest) return std::nullopt;
  const auto value = base::trim(base::trim_start(base::trim_start(*rest), "=:"));
  auto code = base::ascii_lower(base::trim(value, "\"'"));
  if (!is_language_code(code)) return std::nullopt;
  return code;
}

std::optional<std::string> language_in_generator_settings(const Path& site) {
  const Path split = site / kHugoSettingsFolder;
  for (const Path& file : {site / "hugo.toml", site / "config.toml", site / "zola.toml", site / "hugo.yaml",
                           site / "hugo.yml", site / "config.yaml", split / "hugo.toml", split / "config.toml",
                           split / "hugo.yaml", split / "hugo.yml", split / "config.yaml"}) {
    const auto text = platform::read_text(file).value_or("");
    for (const auto line : base::lines(text)) {
      if (auto code = default_language_in_line(base::trim(line))) return code;
    }
  }
  return std::nullopt;
}

std::optional<std::string> language_in_post(const Path& post) {
  const auto front_matter = parse_front_matter(platform::read_text(post).value_or(""));
  auto language = front_matter_text(front_matter, "lang");
  if (!language) language = front_matter_text(front_matter, "language");
  auto code = base::to_lower(language.value_or(""));
  if (!is_language_code(code)) return std::nullopt;
  return code;
}

/// content/posts kept as content/en/posts, content/fr/posts and so on.
ContentPaths folder_per_language(const Generator& generator, const Path& site, std::string_view folder) {
  ContentPaths found;
  const auto parts = base::rsplit_once(folder, "/");
  if (!parts) return found;
  const auto [parent, leaf] = *parts;
  for (const auto& code : list_language_subfolders(site / parent)) {
    const auto blog = fmt::format("{}/{}/{}", parent, code, leaf);
    if (platform::is_folder(site / blog)) found.langs[code] = generator.paths(blog);
  }
  return found;
}

/// All languages in one folder, translations named like hello.de.md.
ContentPaths shared_folder(const Generator& generator, const Path& site, std::string_view folder) {
  // Translations may lie within sections only.
  const auto posts = list_post_files(site / folder, nullptr,
                                     generator.drafts_folder.empty() ? Sections::nested : Sections::flat);
  ContentPaths found;
  for (const auto& post : posts) {
    if (const auto code = post_file_language_code(post)) found.langs[*code] = generator.paths(folder, *code);
  }
  auto default_language = language_in_generator_settings(site);
  if (!default_language && !posts.empty()) default_language = language_in_post(posts.front());
  found.langs[default_language.value_or("en")] = generator.paths(folder);
  return found;
}

/// The folder the site's configuration declares comes first, then those the generator's sites usually have.
ContentPaths search_content_folders(const Generator& generator, const Path& site, std::string_view declared) {
  if (!declared.empty()) {
    if (auto found = folder_per_language(generator, site, declared); !found.langs.empty()) return found;
    return shared_folder(generator, site, declared);
  }
  for (const auto folder : generator.post_folders) {
    if (auto found = folder_per_language(generator, site, folder); !found.langs.empty()) return found;
    if (platform::is_folder(site / folder)) return shared_folder(generator, site, folder);
  }
  return {.langs = {{"en", generator.paths(generator.post_folders.front())}}};
}

/// New posts should look like the ones the site already has.
void follow_first_post(ProjectConfig& config, const Path& site) {
  const auto first_language = site_languages(config.content_paths).front();
  const Path folder = language_folders(config, site, first_language).published;
  const auto posts = list_post_files(folder, nullptr, sections_of(config));
  if (posts.empty()) return;

  // Generators that date a post by a name like 2024-05-01-hello.md: where every post is named so, a
  // new one is too when it is published.
  const bool dates_names = config.preset == Preset::docusaurus || config.preset == Preset::eleventy ||
                           config.preset == Preset::zola;
  if (dates_names && std::ranges::all_of(posts, [&](const Path& post) {
        return has_date_prefix(post.lexically_relative(folder).generic_string());
      })) {
    config.date_in_filename = true;
  }

  const Path& post = posts.front();
  const auto text = platform::read_text(post).value_or("");
  if (text.starts_with("+++")) config.front_matter = Format::toml;
  if (text.starts_with("---")) config.front_matter = Format::yaml;
  if (platform::extension_of(post) == "mdx") config.extension = "mdx";
  config.bundles = is_bundle_index_name(platform::file_name_of(post));
}

void apply_generator(ProjectConfig& config, const Generator& generator, const Path& site,
                     ContentFolders folders) {
  if (folders == ContentFolders::search) {
    const auto declared = config.preset ? read_generator_settings(site, *config.preset).posts_folder : "";
    config.content_paths = search_content_folders(generator, site, declared);
  }
  config.drafts = generator.flags_drafts() ? Drafts::flag : Drafts::folder;
  // Folders kept as they were, where drafts and posts share one: its drafts are the flagged ones.
  if (config.content_paths && std::ranges::any_of(config.content_paths->langs, [](const auto& lang) {
        return lang.second.queue == lang.second.blog;
      })) {
    config.drafts = Drafts::flag;
  }
  config.front_matter = generator.front_matter;
  config.extension = "md";
  config.bundles = false;
  config.title_heading = false;
  config.date_in_filename = generator.date_in_filename;
  config.publish_command.clear();
  // Where Inkharbour knows the generator's routes it follows them, and a template would only hide them.
  config.post_url = knows_generator_routes(config.preset) ? "" : std::string(generator.post_url);
  // Out of the generator's sight, or it would build pages of the network posts.
  config.linkedin_dir = ".inkharbour/linkedin";
  follow_first_post(config, site);
}

void apply_own_layout(ProjectConfig& config, const Path& site, ContentFolders folders) {
  if (folders == ContentFolders::search) {
    auto found = detect_language_folders(site);
    config.content_paths = found.langs.empty() ? default_content_paths() : std::move(found);
  }
  config.drafts = Drafts::folder;
  config.front_matter = Format::yaml;
  config.extension = "md";
  config.title_heading = true;
  config.date_in_filename = false;
  config.publish_command =
      platform::is_file(site / kBlogDataScript) ? fmt::format("node {}", kBlogDataScript) : "";
  config.post_url = kDefaultPostUrl;
  config.linkedin_dir.clear();
}

}  // namespace

bool knows_generator_routes(std::optional<Preset> preset) {
  return preset && preset != Preset::next && preset != Preset::generic && preset != Preset::inkharbour;
}

std::string_view stock_post_url(Preset preset) {
  const auto generator = generator_of(preset);
  return generator ? generator->post_url : std::string_view();
}

ContentPaths default_content_paths() {
  return {.langs = {{"en", {.queue = "content/en/queue", .blog = "content/en/blog"}}}};
}

void apply_preset_defaults(ProjectConfig& config, Preset preset, const Path& site, ContentFolders folders) {
  config.preset = preset;
  if (const auto generator = generator_of(preset)) {
    apply_generator(config, *generator, site, folders);
  } else {
    apply_own_layout(config, site, folders);
  }
}

}  // namespace inkharbour
