#include "src/site/site_detection.h"

#include <fmt/format.h>

#include <algorithm>
#include <initializer_list>

#include "platform/files.h"
#include "src/site/frontmatter.h"
#include "src/site/post_files.h"
#include "src/site/site_folders.h"

namespace inkharbour {
namespace {

using Names = std::initializer_list<std::string_view>;

/// The first of the names in `folder` that passes the test.
std::optional<std::string_view> first_name(const Path& folder, Names names, bool (*test)(const Path&)) {
  for (const auto name : names) {
    if (test(folder / name)) return name;
  }
  return std::nullopt;
}

bool any_marker_exists(const Path& site, Names markers) {
  return first_name(site, markers, platform::path_exists).has_value();
}

bool any_folder_has_front_matter_posts(const Path& site, Names folders) {
  return first_name(site, folders, folder_has_front_matter_posts).has_value();
}

/// The order settles sites that carry the markers of two generators.
std::optional<Preset> generator_by_markers(const Path& site) {
  const auto has = [&](Names markers) { return any_marker_exists(site, markers); };

  // Zola and older Hugo both use config.toml, but Hugo spells this key baseURL.
  if (has({"zola.toml"}) || platform::read_text(site / "config.toml").value_or("").contains("base_url")) {
    return Preset::zola;
  }
  if (has({"hugo.toml", "hugo.yaml", "hugo.yml", "hugo.json"}) || platform::is_folder(site / kHugoSettingsFolder))
    return Preset::hugo;
  if (platform::is_folder(site / "content") && has({"config.toml", "config.yaml", "archetypes"})) {
    return Preset::hugo;
  }
  // Settings of that name beside a folder only Hugo keeps there, before the site has any content.
  if (has({"config.toml", "config.yaml", "config.yml", "config.json"}) && has({"archetypes", "layouts", "themes"}))
    return Preset::hugo;
  if (has({"_config.yml", "_config.yaml"})) return Preset::jekyll;
  if (has({"astro.config.mjs", "astro.config.js", "astro.config.ts", "astro.config.mts"}))
    return Preset::astro;
  if (has({"docusaurus.config.js", "docusaurus.config.ts", "docusaurus.config.mjs"}))
    return Preset::docusaurus;
  // Eleventy needs no settings file (it then builds the site's own folder): its package names it.
  if (has({".eleventy.js", ".eleventy.cjs", "eleventy.config.js", "eleventy.config.mjs", "eleventy.config.cjs",
           "eleventy.config.ts"}) ||
      platform::read_text(site / "package.json").value_or("").contains("\"@11ty/eleventy\"")) {
    return Preset::eleventy;
  }
  // Next.js needs no settings file either: its package names it.
  if (has({"next.config.js", "next.config.mjs", "next.config.ts"}) ||
      platform::read_text(site / "package.json").value_or("").contains("\"next\"")) {
    return Preset::next;
  }
  // Next.js blogs keep their posts in _posts too, so the folder alone says Jekyll only after that.
  if (has({"_posts"})) return Preset::jekyll;
  return std::nullopt;
}

struct OtherGenerator {
  std::string_view name;
  std::vector<std::string_view> markers;  ///< Any one of them.
};

/// Files that only these generators' sites have.
const OtherGenerator kOtherGenerators[] = {
    {"Hexo", {"scaffolds"}},
    {"Gatsby",
     {"gatsby-config.js", "gatsby-config.ts", "gatsby-config.mjs", "gatsby-node.js", "gatsby-node.ts"}},
    {"MkDocs", {"mkdocs.yml", "mkdocs.yaml"}},
    {"Pelican", {"pelicanconf.py"}},
    {"VuePress", {".vuepress", "docs/.vuepress"}},
    {"VitePress", {".vitepress", "docs/.vitepress"}},
    {"Nuxt", {"nuxt.config.js", "nuxt.config.ts", "nuxt.config.mjs"}},
    {"Gridsome", {"gridsome.config.js"}},
    {"Bridgetown", {"bridgetown.config.yml"}},
};

/// Hexo's sites name it among their packages, whatever else they hold.
bool is_hexo_site(const Path& site) {
  const auto package = platform::read_text(site / "package.json").value_or("");
  return package.contains("\"hexo\"") || package.contains("\"hexo-");
}

}  // namespace

std::optional<std::string_view> unknown_generator(const Path& site) {
  if (is_hexo_site(site)) return "Hexo";
  for (const auto& [name, markers] : kOtherGenerators) {
    if (std::ranges::any_of(markers, [&](auto marker) { return platform::path_exists(site / marker); }))
      return name;
  }
  return std::nullopt;
}

std::optional<Preset> detect_preset(const Path& site) {
  // Taken for another, its posts would go where its generator never reads them.
  if (unknown_generator(site)) return std::nullopt;
  const auto languages = detect_language_folders(site).langs;
  const bool has_queue = std::ranges::any_of(
      languages, [&](const auto& language) { return platform::is_folder(site / language.second.queue); });

  if (has_queue || platform::is_file(site / kBlogDataScript)) return Preset::inkharbour;
  if (const auto generator = generator_by_markers(site)) return generator;
  if (!languages.empty()) return Preset::inkharbour;
  if (any_folder_has_front_matter_posts(site, {"posts", "_posts", "blog", "articles", "content"})) {
    return Preset::generic;
  }
  return std::nullopt;
}

ContentPaths detect_language_folders(const Path& site) {
  ContentPaths found;
  for (const auto& code : list_language_subfolders(site / "content")) {
    const Path folder = site / "content" / code;
    const auto queue = first_name(folder, {"queue", "draft", "drafts"}, platform::is_folder);
    const auto blog = first_name(folder, {"blog", "published", "posts"}, folder_has_front_matter_posts);
    if (!queue && !blog) continue;
    found.langs[code] = {.queue = fmt::format("content/{}/{}", code, queue.value_or("queue")),
                         .blog = fmt::format("content/{}/{}", code, blog.value_or("blog"))};
  }
  return found;
}

std::vector<std::string> list_language_subfolders(const Path& folder) {
  std::vector<std::string> codes;
  for (auto& entry : platform::folder_entries(folder)) {
    if (entry.is_folder && is_language_code(entry.name)) codes.push_back(std::move(entry.name));
  }
  return codes;
}

bool folder_has_front_matter_posts(const Path& folder) {
  const auto posts = list_post_files(folder);
  return !posts.empty() && split_front_matter(platform::read_text(posts.front()).value_or("")).has_value();
}

}  // namespace inkharbour
