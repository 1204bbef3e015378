#pragma once

// A site's settings and their YAML form.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/names.h"
#include "base/result.h"

namespace inkharbour {

/// The generator a site is built with.
enum class Preset { inkharbour, hugo, jekyll, astro, eleventy, zola, docusaurus, next, generic };
inline constexpr auto kPresetIds = base::enum_names<Preset>(
    "inkharbour", "hugo", "jekyll", "astro", "eleventy", "zola", "docusaurus", "next", "generic");
inline constexpr auto kPresetLabels =
    base::enum_names<Preset>("Inkharbour folders", "Hugo", "Jekyll", "Astro", "Eleventy", "Zola",
                             "Docusaurus", "Next.js", "Markdown folder");

/// Whether drafts wait in a queue folder, or lie in the blog folder flagged in their front matter.
enum class Drafts { folder, flag };
inline constexpr auto kDraftsNames = base::enum_names<Drafts>("folder", "flag");

/// The form of a front matter block.
enum class Format { yaml, toml };
inline constexpr auto kFormatNames = base::enum_names<Format>("yaml", "toml");

/// One language's folders, relative to the site folder.
struct LangPaths {
  std::string queue;
  std::string blog;
  std::string suffix;  ///< The fr of my-post.fr.md; empty when the language's files carry none.

  bool operator==(const LangPaths&) const = default;
};

struct ContentPaths {
  std::map<std::string, LangPaths, std::less<>> langs;

  bool operator==(const ContentPaths&) const = default;
};

/// What the generator's own configuration says about where and how the site is built. Read from the
/// site's files at each load, never written to Inkharbour's: the user's own settings win over it.
struct GeneratorSettings {
  std::string site_url;       ///< Hugo's baseURL, Jekyll's url and baseurl, and so on; empty when none.
  std::string site_url_file;  ///< The file that names it, below the site.
  /// The path the site is built below (Jekyll's baseurl and the like), as "/example"; empty for the root.
  /// The site's address holds it too, where there is one; addresses lead from it where there is none.
  std::string base_path;
  /// Hugo: the address pattern of each section. Jekyll: "posts", the posts' permalink style or pattern.
  std::map<std::string, std::string, std::less<>> permalinks;
  bool ugly_urls = false;         ///< Hugo's uglyURLs.
  bool keeps_path_case = false;   ///< Hugo's disablePathToLower.
  std::string default_language;   ///< The one language whose addresses carry no language folder.
  bool default_language_in_subdir = false;
  std::string content_root;  ///< The folder below which a post's path becomes its address (Hugo, Eleventy).
  std::optional<std::string> route;  ///< The posts' folder on the site (Docusaurus, an Astro page); none: unknown.
  std::string posts_folder;          ///< The posts folder the configuration declares, below the site.
  std::string posts_folder_problem;  ///< Why the site's posts folder can't be told; empty when it can.
  /// Hugo's [frontmatter]: for each of date, publishdate, lastmod and expirydate that the site lists,
  /// the keys in Hugo's order, lower case, with :default spelt out; ":filename" and ":filemodtime"
  /// stand for the file's name and time.
  std::map<std::string, std::vector<std::string>, std::less<>> date_sources;
  bool builds_future = false;   ///< Hugo's buildFuture: pages dated later are built.
  bool builds_expired = false;  ///< Hugo's buildExpired.
  std::string route_file;       ///< The Next.js page that the route was read from, below the site.
  bool trailing_slash = false;  ///< Next.js's trailingSlash.

  bool operator==(const GeneratorSettings&) const = default;
};

/// The fields are the file's keys, in the file's order. An empty text means unset.
struct ProjectConfig {
  std::string site_name;
  std::string site_url;
  std::string author;
  std::vector<std::string> default_tags;
  std::string system_prompt =
      "You write clear, engaging, well-structured blog posts. Use concrete examples, short paragraphs and "
      "descriptive section headings. Avoid jargon, filler and clichés.";
  bool social_enabled = true;
  std::optional<ContentPaths> content_paths;
  std::optional<Preset> preset;  ///< None until a generator is chosen or recognised.
  Drafts drafts = Drafts::folder;
  Format front_matter = Format::yaml;
  std::string extension = "md";
  bool bundles = false;
  bool title_heading = true;
  bool date_in_filename = false;
  std::string publish_command;
  std::string post_url;
  std::string linkedin_dir;  ///< The other networks' folders are its siblings.
  std::string deploy_command;
  bool deploy_after_publish = false;
  std::string images_dir;
  std::string images_url;
  bool blog = true;  ///< False for a folder that keeps social posts only.
  std::vector<std::string> hidden_networks;
  /// Not a key of the file: filled in by load_project_config.
  GeneratorSettings generator;

  bool operator==(const ProjectConfig&) const = default;
};

/// Missing keys take their defaults and unknown ones are skipped; anything else amiss fails the whole.
Result<ProjectConfig> parse_project_config_yaml(std::string_view text);
std::string write_project_config_yaml(const ProjectConfig& config);

inline std::optional<Preset> parse_preset_name(std::string_view id) { return kPresetIds.parse(id); }

}  // namespace inkharbour
