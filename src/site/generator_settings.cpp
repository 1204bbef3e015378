#include "src/site/generator_settings.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <mutex>

#include "base/json.h"
#include "base/text.h"
#include "base/toml.h"
#include "base/web_address.h"
#include "base/yaml.h"
#include "platform/disk.h"
#include "platform/file_versions.h"
#include "platform/files.h"
#include "src/site/post_dates.h"

namespace inkharbour {
namespace {

using base::Json;
using platform::Path;

// ---- Plain JavaScript forms ----

bool is_identifier_char(char c) { return base::is_ascii_alphanumeric(c) || c == '_' || c == '$'; }

/// The end of the string literal that opens at `at`, past its closing quote; npos when it never closes.
size_t string_end(std::string_view code, size_t at) {
  const char quote = code[at];
  for (size_t i = at + 1; i < code.size(); ++i) {
    if (code[i] == '\\') {
      ++i;
    } else if (code[i] == quote) {
      return i + 1;
    } else if (code[i] == '\n' && quote != '`') {
      return std::string_view::npos;
    }
  }
  return std::string_view::npos;
}

bool is_quote(char c) { return c == '"' || c == '\'' || c == '`'; }

/// The text of the string literal at `at`, when it is a plain one.
std::optional<std::string> string_literal(std::string_view code, size_t at) {
  if (at >= code.size() || !is_quote(code[at])) return std::nullopt;
  const size_t end = string_end(code, at);
  if (end == std::string_view::npos) return std::nullopt;
  const auto inside = code.substr(at + 1, end - at - 2);
  if (code[at] == '`' && inside.contains("${")) return std::nullopt;
  std::string text;
  for (size_t i = 0; i < inside.size(); ++i) {
    if (inside[i] == '\\' && i + 1 < inside.size()) ++i;
    text += inside[i];
  }
  return text;
}

size_t skip_space(std::string_view code, size_t at) {
  while (at < code.size() && (code[at] == ' ' || code[at] == '\t' || code[at] == '\n' || code[at] == '\r')) ++at;
  return at;
}

/// Calls `found(after_colon)` for each `key:` at the depth asked (0 is the text's own level), strings
/// skipped, until it answers true.
template <class Found>
void each_key(std::string_view code, std::string_view key, bool anywhere, Found found) {
  int depth = 0;
  for (size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    if (is_quote(c)) {
      // A quoted key: "path": ...
      const size_t end = string_end(code, i);
      if (end == std::string_view::npos) return;
      if ((anywhere || depth == 0) && code.substr(i + 1, end - i - 2) == key) {
        const size_t colon = skip_space(code, end);
        if (colon < code.size() && code[colon] == ':' && found(colon + 1)) return;
      }
      i = end - 1;
    } else if (c == '{' || c == '[' || c == '(') {
      ++depth;
    } else if (c == '}' || c == ']' || c == ')') {
      --depth;
    } else if ((anywhere || depth == 0) && code.substr(i).starts_with(key) &&
               (i == 0 || !is_identifier_char(code[i - 1])) &&
               (i + key.size() >= code.size() || !is_identifier_char(code[i + key.size()]))) {
      const size_t colon = skip_space(code, i + key.size());
      if (colon < code.size() && code[colon] == ':' && found(colon + 1)) return;
    }
  }
}

/// The inside of the braces that open at `at`.
std::optional<std::string_view> braced(std::string_view code, size_t at) {
  int depth = 0;
  for (size_t i = at; i < code.size(); ++i) {
    if (is_quote(code[i])) {
      i = string_end(code, i);
      if (i == std::string_view::npos) return std::nullopt;
      --i;
    } else if (code[i] == '{') {
      ++depth;
    } else if (code[i] == '}' && --depth == 0) {
      return code.substr(at + 1, i - at - 1);
    }
  }
  return std::nullopt;
}

// ---- Files, each remembered with its version ----

/// Reads the generator's files and keeps the version of each it looked at, found or not.
class Reader {
 public:
  explicit Reader(Path site) : site_(std::move(site)) {}

  std::optional<std::string> text(std::string_view relative) {
    const Path path = site_ / relative;
    seen_.emplace_back(path, platform::file_version(path));
    if (!seen_.back().second) return std::nullopt;
    auto text = platform::read_text(path);
    if (!text) return std::nullopt;
    return *std::move(text);
  }

  /// The first of the files that exists, with its name.
  std::optional<std::pair<std::string, std::string>> first(std::initializer_list<std::string_view> names) {
    for (const auto name : names) {
      if (auto found = text(name)) return std::pair{std::string(name), *std::move(found)};
    }
    return std::nullopt;
  }

  std::vector<platform::FolderEntry> entries(std::string_view relative) {
    const Path path = site_ / relative;
    seen_.emplace_back(path, platform::file_version(path));
    return seen_.back().second ? platform::folder_entries(path) : std::vector<platform::FolderEntry>{};
  }

  bool exists(std::string_view relative) {
    const Path path = site_ / relative;
    seen_.emplace_back(path, platform::file_version(path));
    return seen_.back().second.has_value();
  }

  std::vector<std::pair<Path, std::optional<platform::FileVersion>>> seen_;

 private:
  Path site_;
};

/// A TOML, YAML or JSON file as JSON, by its extension; null when it can't be read.
Json structured(std::string_view name, const std::string& text) {
  Result<Json> parsed = fail("");
  if (name.ends_with(".toml")) {
    parsed = base::parse_toml(text);
  } else if (name.ends_with(".json")) {
    parsed = base::parse_json(text);
  } else if (auto node = base::parse_yaml(text)) {
    parsed = base::yaml_to_json(*std::move(node));
  }
  return parsed ? *std::move(parsed) : Json();
}

/// Hugo's keys are not case-sensitive.
const Json& member_any_case(const Json& object, std::string_view key) {
  static const Json kNull;
  if (!object.is_object()) return kNull;
  for (const auto& [name, value] : object.items()) {
    if (base::ascii_lower(name) == base::ascii_lower(key)) return value;
  }
  return kNull;
}

std::string text_of(const Json& value) { return value.is_string() ? value.get<std::string>() : std::string(); }

std::string folder_text(std::string_view folder) {
  auto text = std::string(base::trim(folder));
  while (text.starts_with("./")) text.erase(0, 2);
  return std::string(base::trim(text, "/"));
}

void take_site_url(GeneratorSettings& settings, std::string url, std::string_view path, std::string_view file) {
  const auto prefix = base::trim(path, "/");
  if (settings.base_path.empty() && !prefix.empty()) settings.base_path = "/" + std::string(prefix);
  if (!settings.site_url.empty() || !base::is_web_address(url)) return;  // A relative or placeholder one says nothing.
  url = std::string(base::trim_end(url, "/"));
  if (!prefix.empty()) url += "/" + std::string(prefix);
  settings.site_url = url;
  settings.site_url_file = file;
}

// ---- Hugo ----

/// A [frontmatter] list as Hugo takes it: :default spelt out, the places Inkharbour can't read (:git)
/// left out.
std::vector<std::string> hugo_date_list(const Json& list, std::string_view date) {
  std::vector<std::string> sources;
  const auto add = [&](std::string source) {
    if (std::ranges::find(sources, source) == sources.end()) sources.push_back(std::move(source));
  };
  const Json items = list.is_string() ? Json::array({list}) : list;
  if (!items.is_array()) return sources;
  for (const auto& item : items) {
    if (!item.is_string()) continue;
    const auto name = base::ascii_lower(base::trim(item.get<std::string>()));
    if (name == ":default") {
      for (auto& source : hugo_default_date_sources(date)) add(std::move(source));
    } else if (name == kFileNameDate || name == kFileTimeDate) {
      add(name);
    } else if (!name.empty() && !name.starts_with(':')) {
      add(name);
    }
  }
  return sources;
}

void read_hugo_dates(const Json& frontmatter, GeneratorSettings& settings) {
  if (!frontmatter.is_object()) return;
  for (const auto* date : {"date", "publishDate", "lastmod", "expiryDate"}) {
    const auto& list = member_any_case(frontmatter, date);
    if (list.is_null()) continue;
    settings.date_sources.insert_or_assign(base::ascii_lower(date), hugo_date_list(list, date));
  }
}

void read_hugo_settings(const Json& config, GeneratorSettings& settings, std::string_view file) {
  read_hugo_dates(member_any_case(config, "frontmatter"), settings);
  if (const auto& future = member_any_case(config, "buildFuture"); future.is_boolean())
    settings.builds_future = future.get<bool>();
  if (const auto& expired = member_any_case(config, "buildExpired"); expired.is_boolean())
    settings.builds_expired = expired.get<bool>();
  take_site_url(settings, text_of(member_any_case(config, "baseURL")), "", file);
  auto permalinks = member_any_case(config, "permalinks");
  // Newer sites give the pages' patterns apart from the lists'.
  if (const auto& pages = member_any_case(permalinks, "page"); pages.is_object()) permalinks = pages;
  if (permalinks.is_object()) {
    for (const auto& [section, pattern] : permalinks.items()) {
      if (pattern.is_string()) settings.permalinks.try_emplace(base::ascii_lower(section), pattern.get<std::string>());
    }
  }
  if (const auto& ugly = member_any_case(config, "uglyURLs"); ugly.is_boolean()) settings.ugly_urls = ugly.get<bool>();
  if (const auto& keep = member_any_case(config, "disablePathToLower"); keep.is_boolean())
    settings.keeps_path_case = keep.get<bool>();
  if (auto language = text_of(member_any_case(config, "defaultContentLanguage")); !language.empty())
    settings.default_language = base::ascii_lower(language);
  if (const auto& subdir = member_any_case(config, "defaultContentLanguageInSubdir"); subdir.is_boolean())
    settings.default_language_in_subdir = subdir.get<bool>();
  if (auto content = folder_text(text_of(member_any_case(config, "contentDir"))); !content.empty())
    settings.content_root = content;
}

void read_hugo(Reader& reader, GeneratorSettings& settings) {
  settings.default_language = "en";
  settings.content_root = "content";
  if (const auto found = reader.first({"hugo.toml", "hugo.yaml", "hugo.yml", "hugo.json", "config.toml",
                                       "config.yaml", "config.yml", "config.json"})) {
    read_hugo_settings(structured(found->first, found->second), settings, found->first);
  }
  // A split configuration: each file of config/_default holds the key it is named after.
  constexpr std::string_view kSplit = "config/_default/";
  for (const auto* stem : {"hugo", "config"}) {
    for (const auto* extension : {".toml", ".yaml", ".yml"}) {
      const auto name = fmt::format("{}{}{}", kSplit, stem, extension);
      if (const auto text = reader.text(name)) read_hugo_settings(structured(name, *text), settings, name);
    }
  }
  for (const auto* key : {"permalinks", "frontmatter"}) {
    for (const auto* extension : {".toml", ".yaml", ".yml"}) {
      const auto name = fmt::format("{}{}{}", kSplit, key, extension);
      if (const auto text = reader.text(name)) read_hugo_settings(Json{{key, structured(name, *text)}}, settings, name);
    }
  }
}

// ---- Jekyll ----

void read_jekyll(Reader& reader, GeneratorSettings& settings) {
  const auto found = reader.first({"_config.yml", "_config.yaml"});
  if (!found) return;
  const Json config = structured(found->first, found->second);
  take_site_url(settings, text_of(base::member(config, "url")), text_of(base::member(config, "baseurl")),
                found->first);
  auto permalink = text_of(base::member(config, "permalink"));
  const auto& posts = base::member(base::member(config, "collections"), "posts");
  if (auto own = text_of(base::member(posts, "permalink")); !own.empty()) permalink = own;
  if (!permalink.empty()) settings.permalinks["posts"] = permalink;
}

// ---- Zola ----

/// Whether the root section itself holds the posts: beside its _index.md, pages with front matter or bundles.
bool zola_root_holds_posts(Reader& reader) {
  const auto entries = reader.entries("content");
  if (!std::ranges::any_of(entries, [](const auto& entry) { return entry.is_file && entry.name == "_index.md"; }))
    return false;
  return std::ranges::any_of(entries, [&](const platform::FolderEntry& entry) {
    if (entry.name.starts_with('_') || entry.name.starts_with('.')) return false;
    if (entry.is_folder) {
      const auto files = reader.entries("content/" + entry.name);
      return std::ranges::any_of(files, [](const auto& file) { return file.is_file && file.name == "index.md"; });
    }
    if (!entry.is_file || !entry.name.ends_with(".md") || entry.name.starts_with("index.")) return false;
    const auto text = reader.text("content/" + entry.name).value_or("");
    return text.starts_with("+++") || text.starts_with("---");
  });
}

void read_zola(Reader& reader, GeneratorSettings& settings) {
  settings.default_language = "en";
  settings.content_root = "content";
  // Where the site keeps none of the usual sections, its posts may be the root section's own pages.
  if (!reader.exists("content/blog") && !reader.exists("content/posts") &&
      zola_root_holds_posts(reader)) {
    settings.posts_folder = "content";
  }
  const auto found = reader.first({"zola.toml", "config.toml"});
  if (!found) return;
  const Json config = structured(found->first, found->second);
  take_site_url(settings, text_of(base::member(config, "base_url")), "", found->first);
  if (auto language = text_of(base::member(config, "default_language")); !language.empty())
    settings.default_language = base::ascii_lower(language);
}

// ---- Docusaurus ----

void read_docusaurus(Reader& reader, GeneratorSettings& settings) {
  const auto found = reader.first({"docusaurus.config.ts", "docusaurus.config.js", "docusaurus.config.mjs"});
  settings.route = "blog";
  if (!found) return;
  const auto code = without_js_comments(found->second);
  const auto url = js_string_member(code, "url", true);
  const auto base = js_string_member(code, "baseUrl", true);
  take_site_url(settings, url.value_or(""), base.value_or(""), found->first);
  const auto blog = js_object_member(code, "blog");
  if (!blog) {
    // The options may be written in another file; only a folder of the usual name tells where posts go.
    if (reader.entries("blog").empty()) {
      settings.posts_folder_problem = fmt::format(
          "Inkharbour can't tell the blog's folder: {} names none, and the site has no blog folder", found->first);
    }
    return;
  }
  if (*blog == "false") {
    settings.posts_folder_problem =
        fmt::format("{} turns the site's blog off (blog: false), so it would build no post", found->first);
    return;
  }
  // The blog's options are here: where they name no folder, Docusaurus reads blog/.
  settings.posts_folder = folder_text(js_string_member(*blog, "path").value_or("blog"));
  if (const auto route = js_string_member(*blog, "routeBasePath")) settings.route = folder_text(*route);
}

// ---- Astro ----

struct Collection {
  std::string name;
  std::string folder;  ///< Below the site; empty when it can't be told.
};

/// `const name = defineCollection({ ... })`, with a glob loader's base or none for the older form.
std::vector<Collection> astro_collections(std::string_view code) {
  std::vector<std::pair<std::string, Collection>> defined;  // By variable.
  constexpr std::string_view kDefine = "defineCollection(";
  for (size_t at = code.find(kDefine); at != std::string_view::npos; at = code.find(kDefine, at + 1)) {
    // The variable: `const <name> =` just before.
    auto before = base::trim_end(code.substr(0, at));
    if (!before.ends_with('=')) continue;
    before = base::trim_end(before.substr(0, before.size() - 1));
    size_t start = before.size();
    while (start > 0 && is_identifier_char(before[start - 1])) --start;
    const std::string variable(before.substr(start));
    if (variable.empty()) continue;
    const size_t open = code.find('{', at);
    const auto body = open == std::string_view::npos ? std::nullopt : braced(code, open);
    if (!body) continue;
    Collection collection{.name = variable};
    if (const size_t glob = body->find("glob("); glob != std::string_view::npos) {
      const size_t brace = body->find('{', glob);
      const auto arguments = brace == std::string_view::npos ? std::nullopt : braced(*body, brace);
      const auto base = arguments ? js_string_member(*arguments, "base") : std::nullopt;
      const auto pattern = arguments ? js_string_member(*arguments, "pattern") : std::nullopt;
      // Posts are Markdown: a collection of JSON or YAML files is none.
      if (pattern && !pattern->contains("md")) continue;
      if (base) collection.folder = folder_text(*base);
    } else if (body->contains("loader")) {
      continue;  // Some other loader: not a folder of Markdown files.
    } else {
      collection.folder = "src/content/" + variable;
    }
    defined.emplace_back(variable, std::move(collection));
  }
  // The names it is exported under: `collections = { blog, posts: postCollection }`.
  std::vector<Collection> collections;
  const size_t exported = code.find("collections");
  const size_t open = exported == std::string_view::npos ? exported : code.find('{', exported);
  const auto names = open == std::string_view::npos ? std::nullopt : braced(code, open);
  for (auto& [variable, collection] : defined) {
    if (names) {
      for (const auto entry : base::split(*names, ",")) {
        const auto pair = base::split_once(entry, ":");
        const auto name = base::trim(base::trim(pair ? pair->first : entry), "\"'");
        const auto value = base::trim(pair ? pair->second : entry);
        if (value == variable && !name.empty()) collection.name = std::string(name);
      }
      // The older collections lie in the folder named as the collection is exported, not as its variable.
      if (collection.folder == "src/content/" + variable) collection.folder = "src/content/" + collection.name;
    }
    if (collection.name == variable && collection.name.ends_with("Collection"))
      collection.name.resize(collection.name.size() - std::string_view("Collection").size());
    collections.push_back(std::move(collection));
  }
  return collections;
}

/// The collection that holds the blog's posts, by its name, or the only one of Markdown files.
std::optional<Collection> blog_collection(const std::vector<Collection>& collections) {
  for (const auto* name : {"blog", "posts", "post", "articles", "writing"}) {
    const auto found = std::ranges::find(collections, name, &Collection::name);
    if (found != collections.end()) return *found;
  }
  if (collections.size() == 1) return collections.front();
  return std::nullopt;
}

bool is_post_parameter(std::string_view name) {
  for (const auto* parameter : {"slug", "id", "post", "path"}) {
    if (name == fmt::format("[{}]", parameter) || name == fmt::format("[...{}]", parameter)) return true;
  }
  return false;
}

/// The folder below src/pages of the page that shows each post of the collection: a file such as
/// posts/[slug].astro or posts/[...slug]/index.astro that asks for the collection, else one in a folder
/// named like it (blog, posts) whose posts it may get through a helper of the site's. None when no such
/// page is found, or it lies below another of the address's parameters.
std::optional<std::string> astro_route(Reader& reader, std::string_view collection) {
  const auto asks = [&](const std::string& file) {
    const auto code = reader.text(file).value_or("");
    return code.contains(fmt::format("getCollection(\"{}\"", collection)) ||
           code.contains(fmt::format("getCollection('{}'", collection));
  };
  const auto named_like = [&](std::string_view folder) {
    const auto name = folder.substr(folder.rfind('/') + 1);
    return name == collection || name == fmt::format("{}s", collection) || name == "blog" || name == "posts";
  };
  std::optional<std::string> by_name;
  std::vector<std::string> folders{""};
  for (size_t depth = 0; depth < 3; ++depth) {
    std::vector<std::string> deeper;
    for (const auto& folder : folders) {
      const auto below = folder.empty() ? std::string("src/pages") : "src/pages/" + folder;
      for (const auto& entry : reader.entries(below)) {
        const auto inside = folder.empty() ? entry.name : folder + "/" + entry.name;
        std::optional<std::string> page;
        if (entry.is_file) {
          const auto stem = base::strip_suffix(entry.name, ".astro");
          if (stem && is_post_parameter(*stem)) page = below + "/" + entry.name;
        } else if (entry.is_folder && is_post_parameter(entry.name)) {
          page = below + "/" + entry.name + "/index.astro";
        } else if (entry.is_folder && !entry.name.starts_with('[') && !entry.name.starts_with('_')) {
          deeper.push_back(inside);
        }
        if (!page) continue;
        if (asks(*page)) return folder;
        if (!by_name && !folder.empty() && named_like(folder)) by_name = folder;
      }
    }
    folders = std::move(deeper);
  }
  return by_name;
}

void read_astro(Reader& reader, GeneratorSettings& settings) {
  if (const auto found = reader.first({"astro.config.mjs", "astro.config.ts", "astro.config.js", "astro.config.mts"})) {
    const auto code = without_js_comments(found->second);
    take_site_url(settings, js_string_member(code, "site", true).value_or(""),
                  js_string_member(code, "base", true).value_or(""), found->first);
  }
  const auto content = reader.first({"src/content.config.ts", "src/content.config.mjs", "src/content.config.js",
                                     "src/content.config.mts", "src/content/config.ts", "src/content/config.mjs",
                                     "src/content/config.js", "src/content/config.mts"});
  if (!content) {
    // Without a content configuration each folder of src/content is a collection of its name.
    const auto entries = reader.entries("src/content");
    for (const auto* name : {"blog", "posts", "post", "articles", "writing"}) {
      if (std::ranges::any_of(entries, [&](const auto& entry) { return entry.is_folder && entry.name == name; })) {
        settings.route = astro_route(reader, name);
        return;
      }
    }
    return;
  }
  const auto collections = astro_collections(without_js_comments(content->second));
  if (collections.empty()) return;
  const auto blog = blog_collection(collections);
  if (!blog || blog->folder.empty()) {
    settings.posts_folder_problem =
        fmt::format("Inkharbour can't tell which of the collections in {} holds the site's posts: name one blog "
                    "or posts, with its folder written out (glob({{ base: \"./…\" }}))",
                    content->first);
    return;
  }
  settings.posts_folder = blog->folder;
  settings.route = astro_route(reader, blog->name);
}

// ---- Eleventy ----

void read_eleventy(Reader& reader, GeneratorSettings& settings) {
  const auto found = reader.first({"eleventy.config.js", "eleventy.config.mjs", "eleventy.config.cjs",
                                   ".eleventy.js", ".eleventy.cjs", "eleventy.config.ts"});
  if (!found) return;
  const auto code = without_js_comments(found->second);
  if (const auto dir = js_object_member(code, "dir"); dir && *dir != "false") {
    if (const auto input = js_string_member(*dir, "input")) settings.content_root = folder_text(*input);
  }
}

// ---- Next.js ----

constexpr std::string_view kNextPageExtensions[] = {".tsx", ".jsx", ".ts", ".js", ".mdx"};

/// The page file of a dynamic segment `[slug]` in `folder`: app's [slug]/page.tsx, pages' [slug].tsx or
/// [slug]/index.tsx.
std::optional<std::string> next_post_page(Reader& reader, const platform::FolderEntry& entry, std::string_view below,
                                          bool app) {
  const auto stem_is_parameter = [&](std::string_view name) {
    for (const auto extension : kNextPageExtensions) {
      if (const auto stem = base::strip_suffix(name, extension)) return is_post_parameter(*stem);
    }
    return false;
  };
  if (!app && entry.is_file && stem_is_parameter(entry.name)) return fmt::format("{}/{}", below, entry.name);
  if (!entry.is_folder || !is_post_parameter(entry.name)) return std::nullopt;
  const auto inside = fmt::format("{}/{}", below, entry.name);
  for (const auto& file : reader.entries(inside)) {
    for (const auto extension : kNextPageExtensions) {
      if (file.is_file && file.name == fmt::format("{}{}", app ? "page" : "index", extension))
        return fmt::format("{}/{}", inside, file.name);
    }
  }
  return std::nullopt;
}

/// The route of a Next.js blog's posts, from the folder of its dynamic page (app/posts/[slug]/page.tsx is
/// /posts/<slug>): the only [slug] page below a named folder (or [id] in one named like a blog), else the
/// only one in a folder named like a blog. None where the site shows none, or several that can't be told
/// apart.
void read_next(Reader& reader, GeneratorSettings& settings) {
  const auto blog_like = [](std::string_view route) {
    const auto last = route.substr(route.rfind('/') + 1);
    return last == "blog" || last == "posts" || last == "post" || last == "articles" || last == "writing";
  };
  std::vector<std::pair<std::string, std::string>> found;  // Route and page file.
  for (const auto* root : {"app", "src/app", "pages", "src/pages"}) {
    const bool app = std::string_view(root).ends_with("app");
    // Below the root: the folder's path on disk and its part of the address.
    std::vector<std::pair<std::string, std::string>> folders{{root, ""}};
    for (size_t depth = 0; depth < 4 && !folders.empty(); ++depth) {
      std::vector<std::pair<std::string, std::string>> deeper;
      for (const auto& [folder, route] : folders) {
        for (const auto& entry : reader.entries(folder)) {
          if (const auto page = next_post_page(reader, entry, folder, app)) {
            // [id] or [path] may show anything: only [slug] counts outside a folder named like a blog.
            if (!route.empty() && (entry.name.contains("slug") || blog_like(route))) found.emplace_back(route, *page);
            continue;
          }
          if (!entry.is_folder || entry.name.starts_with('[') || entry.name.starts_with('_') ||
              entry.name.starts_with('@') || entry.name.starts_with('.') || entry.name == "api")
            continue;
          // A route group, (blog), is no part of the address.
          const bool group = entry.name.starts_with('(') && entry.name.ends_with(')');
          deeper.emplace_back(fmt::format("{}/{}", folder, entry.name),
                              group ? route : route.empty() ? entry.name : route + "/" + entry.name);
        }
      }
      folders = std::move(deeper);
    }
  }
  std::vector<std::pair<std::string, std::string>> chosen = found;
  if (chosen.size() > 1) std::erase_if(chosen, [&](const auto& candidate) { return !blog_like(candidate.first); });
  if (chosen.size() != 1) return;
  auto route = chosen.front().first;
  if (const auto config = reader.first({"next.config.js", "next.config.mjs", "next.config.ts", "next.config.cjs"})) {
    const auto code = without_js_comments(config->second);
    // A base path that is not plain text is code of the site's own: its addresses can't be told.
    if (code.contains("basePath")) {
      const auto base = js_string_member(code, "basePath", true);
      if (!base) return;
      route = folder_text(*base) + "/" + route;
    }
    settings.trailing_slash = code.contains("trailingSlash: true") || code.contains("trailingSlash:true");
  }
  settings.route = folder_text(route);
  settings.route_file = chosen.front().second;
}

// ---- Remembered ----

struct Remembered {
  Path site;
  Preset preset;
  std::vector<std::pair<Path, std::optional<platform::FileVersion>>> seen;
  bool recent = false;
  GeneratorSettings settings;
};

GeneratorSettings read_afresh(Reader& reader, Preset preset) {
  GeneratorSettings settings;
  switch (preset) {
    case Preset::hugo: read_hugo(reader, settings); break;
    case Preset::jekyll: read_jekyll(reader, settings); break;
    case Preset::zola: read_zola(reader, settings); break;
    case Preset::docusaurus: read_docusaurus(reader, settings); break;
    case Preset::astro: read_astro(reader, settings); break;
    case Preset::eleventy: read_eleventy(reader, settings); break;
    case Preset::next: read_next(reader, settings); break;
    case Preset::generic:
    case Preset::inkharbour: break;
  }
  return settings;
}

}  // namespace

GeneratorSettings read_generator_settings(const Path& site, Preset preset) {
  static std::mutex mutex;
  static std::vector<Remembered> remembered;  // The latest last.
  constexpr size_t kSitesRemembered = 16;
  const auto now = platform::disk().now();
  {
    std::lock_guard lock(mutex);
    const auto found = std::ranges::find_if(
        remembered, [&](const Remembered& kept) { return kept.site == site && kept.preset == preset; });
    if (found != remembered.end() && !found->recent &&
        std::ranges::all_of(found->seen, [](const auto& file) { return platform::file_version(file.first) == file.second; })) {
      return found->settings;
    }
  }
  Reader reader(site);
  auto settings = read_afresh(reader, preset);
  const bool recent = std::ranges::any_of(reader.seen_, [&](const auto& file) { return file.second && file.second->is_recent(now); });
  std::lock_guard lock(mutex);
  std::erase_if(remembered, [&](const Remembered& kept) { return kept.site == site && kept.preset == preset; });
  if (remembered.size() >= kSitesRemembered) remembered.erase(remembered.begin());
  remembered.push_back({site, preset, std::move(reader.seen_), recent, settings});
  return settings;
}

Result<> check_posts_folder(const ProjectConfig& config) {
  if (config.generator.posts_folder_problem.empty()) return {};
  return fail(config.generator.posts_folder_problem);
}

std::string without_js_comments(std::string_view code) {
  std::string text;
  text.reserve(code.size());
  for (size_t i = 0; i < code.size(); ++i) {
    if (is_quote(code[i])) {
      const size_t end = std::min(string_end(code, i), code.size());
      text += code.substr(i, end - i);
      i = end - 1;
    } else if (code.substr(i).starts_with("//")) {
      while (i < code.size() && code[i] != '\n') ++i;
      text += '\n';
    } else if (code.substr(i).starts_with("/*")) {
      const size_t end = code.find("*/", i + 2);
      i = end == std::string_view::npos ? code.size() : end + 1;
      text += ' ';
    } else {
      text += code[i];
    }
  }
  return text;
}

std::optional<std::string> js_string_member(std::string_view object, std::string_view key, bool anywhere) {
  std::optional<std::string> value;
  each_key(object, key, anywhere, [&](size_t after) {
    value = string_literal(object, skip_space(object, after));
    return value.has_value();
  });
  return value;
}

std::optional<std::string_view> js_object_member(std::string_view code, std::string_view key) {
  std::optional<std::string_view> value;
  each_key(code, key, true, [&](size_t after) {
    const size_t at = skip_space(code, after);
    if (code.substr(at).starts_with("false")) {
      value = "false";
    } else if (at < code.size() && code[at] == '{') {
      value = braced(code, at);
    }
    return value.has_value();
  });
  return value;
}

}  // namespace inkharbour
