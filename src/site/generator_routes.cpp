/*
 * Works out the path at which a site's generator publishes a post, from its language, file name,
 * front matter and date and the generator's settings. generator_post_path picks one function by
 * preset; most of these let an address or slug in the front matter go before the file name, and
 * then join folders and name by that generator's rules. They share helpers that split a path, find
 * the post below the content root and fill in patterns, and clean_path tidies the slashes at the
 * end. None means that the address can't be told from these inputs, so callers must not take it
 * for the root.
 */
#include "src/site/generator_routes.h"

#include <fmt/format.h>

#include <vector>

#include "base/json.h"
#include "base/text.h"
#include "base/unicode.h"
#include "platform/clock.h"
#include "src/site/post_dates.h"
#include "src/site/post_files.h"
#include "src/site/post_names.h"
#include "src/site/preset_defaults.h"
#include "src/site/site_folders.h"

namespace inkharbour {
namespace {

using Parts = std::vector<std::string>;

// Empty parts and "." are dropped, so ./content//blog/ gives content and blog. A ".." is kept as a
// part like any other and isn't resolved.
Parts components(std::string_view path) {
  Parts parts;
  for (const auto part : base::split(path, "/")) {
    if (!part.empty() && part != ".") parts.emplace_back(part);
  }
  return parts;
}

/// One slash between parts, one at the start.
std::string clean_path(std::string_view path) {
  // Starting with the slash means that back() has a character to read even for an empty path, and
  // that a leading slash of the input isn't doubled. A trailing slash is kept.
  std::string clean = "/";
  for (const char c : path) {
    if (c != '/' || clean.back() != '/') clean += c;
  }
  return clean;
}

// A last part with a dot counts as a file and stays as it is: /about becomes /about/, but
// /about.html doesn't change. Without a slash, rfind gives npos, and adding 1 wraps it to 0, so
// the whole path is looked at.
std::string with_trailing_slash(std::string path) {
  const auto last = path.substr(path.rfind('/') + 1);
  if (!path.ends_with('/') && !last.contains('.')) path += '/';
  return path;
}

// A number or boolean comes back as text too, so slug: 2024 works. A missing key, a list and blank
// text all give an empty string, which callers read as not given.
std::string trimmed_text(const FrontMatterMap& fields, std::string_view key) {
  return std::string(base::trim(front_matter_text(fields, key).value_or("")));
}

/// The post's file, folders and name as the generator sees them below `root`.
struct Place {
  Parts folders;     ///< Below the root, down to the post's own folder.
  std::string name;  ///< A bundle's folder name, or the file's stem without its language code.
  std::string file_stem;  ///< The file's stem as it is, language code included.
  bool bundle = false;
};

// None when the language has no paths, or when the post doesn't lie below `root`. An empty root
// takes in every post.
std::optional<Place> place_below(const ProjectConfig& config, std::string_view lang, std::string_view filename,
                                 std::string_view root) {
  const LangPaths* paths = find_lang_paths(config, lang);
  if (!paths) return std::nullopt;
  // With blog folder content/posts, file hello/index.md and root content, the parts below the root
  // are posts, hello and index.md. The post is then a bundle named hello, in the folder posts.
  Parts parts = components(paths->blog + "/" + std::string(filename));
  const Parts root_parts = components(root);
  // The sizes are compared first because std::equal reads as many parts of the post's path as the
  // root has. Asking for more parts than the root also leaves at least the file name for
  // parts.back().
  if (parts.size() <= root_parts.size() || !std::equal(root_parts.begin(), root_parts.end(), parts.begin()))
    return std::nullopt;
  parts.erase(parts.begin(), parts.begin() + static_cast<ptrdiff_t>(root_parts.size()));
  Place place;
  const std::string file = parts.back();
  parts.pop_back();
  const auto stem = strip_markdown_extension(file).value_or(file);
  place.file_stem = std::string(stem);
  place.name = place.file_stem;
  // Takes off the code and the dot before it: hello.fr has 8 characters, less 2 and 1, which
  // leaves hello. file_stem keeps the code.
  if (const auto code = post_file_language_code(std::string_view(file))) place.name.resize(place.name.size() - code->size() - 1);
  // An index file right at the root has no folder to be named after, so it isn't treated as a
  // bundle.
  if (is_bundle_index_name(file) && !parts.empty()) {
    place.bundle = true;
    place.name = parts.back();
    parts.pop_back();
  }
  place.folders = std::move(parts);
  return place;
}

// A post without a date gets today's, so an address built from it can differ from one day to the
// next.
base::Date day_of(std::optional<base::Date> date) { return date ? *date : platform::today(); }

/// Replaces each :name of `pattern` by what `value` gives for it; a name it doesn't know stays.
template <class Value>
std::string expand_tokens(std::string_view pattern, Value value) {
  std::string out;
  for (size_t i = 0; i < pattern.size();) {
    if (pattern[i] != ':') {
      out += pattern[i++];
      continue;
    }
    // A name runs over lower-case letters and underscores, so in :title:output_ext the second
    // colon ends the first name. `end` is at least i + 1, so a lone colon is copied and the loop
    // still moves on.
    size_t end = i + 1;
    while (end < pattern.size() && (base::is_ascii_lower(pattern[end]) || pattern[end] == '_')) ++end;
    const auto name = pattern.substr(i + 1, end - i - 1);
    if (const auto filled = value(name)) {
      // What is filled in isn't scanned again: a title that contains :year keeps it as text.
      out += *filled;
    } else {
      out += pattern.substr(i, end - i);
    }
    i = end;
  }
  return out;
}

std::optional<std::string> date_token(std::string_view name, base::Date day) {
  if (name == "year") return base::format_date(day, "%Y");
  if (name == "month") return base::format_date(day, "%m");
  if (name == "day") return base::format_date(day, "%d");
  if (name == "monthname") return base::to_lower(base::format_date(day, "%B"));
  if (name == "weekdayname") return base::to_lower(base::format_date(day, "%A"));
  if (name == "weekday") {
    // c_encoding counts from Sunday as 0 to Saturday as 6.
    return std::to_string(std::chrono::weekday(std::chrono::sys_days(day)).c_encoding());
  }
  if (name == "yearday") {
    // The slashes build a date, January 1 of that year; they don't divide. The difference in days
    // plus 1 makes January 1 day 1 and February 1 day 32.
    const auto first = std::chrono::sys_days(day.year() / 1 / 1);
    return std::to_string((std::chrono::sys_days(day) - first).count() + 1);
  }
  return std::nullopt;
}

// ---- Hugo ----

std::optional<std::string> hugo_path(const ProjectConfig& config, std::string_view lang, std::string_view filename,
                                     const FrontMatterMap& fields, std::optional<base::Date> date) {
  const auto& settings = config.generator;
  const std::string root = settings.content_root.empty() ? "content" : settings.content_root;
  auto place = place_below(config, lang, filename, root);
  if (!place) return std::nullopt;
  // A language's own content folder, content/fr: the language isn't a section.
  if (!place->folders.empty() && place->folders.front() == lang && config.content_paths &&
      config.content_paths->langs.size() > 1)
    place->folders.erase(place->folders.begin());
  const bool keep_case = settings.keeps_path_case;
  const bool several = config.content_paths && config.content_paths->langs.size() > 1;
  const std::string default_language = settings.default_language.empty() ? "en" : settings.default_language;
  // The prefix is there when the settings put the default language in a subfolder too, or when the
  // site has several languages and this isn't the default one. A site with one language gets none
  // otherwise.
  const std::string language =
      settings.default_language_in_subdir || (several && base::ascii_lower(lang) != default_language)
          ? "/" + base::ascii_lower(lang)
          : "";

  // A url in the front matter is the whole address: it returns before the language prefix, the
  // permalink patterns and the change of case, and only its slashes are tidied.
  if (const auto url = trimmed_text(fields, "url"); !url.empty()) return clean_path(url);

  std::string slug = trimmed_text(fields, "slug");
  // Where Hugo dates a page by its name (:filename), the rest of the name is its slug.
  if (slug.empty() && has_date_prefix(place->name) && place->name.size() > 11 &&
      read_post_date(fields, place->name, post_dating(config)).from_file_name)
    slug = place->name.substr(11);
  const std::string title = trimmed_text(fields, "title");
  const std::string section = place->folders.empty() ? "" : place->folders.front();
  std::string path;
  // Patterns are looked up by the lower-case name of the top folder. A post right at the content
  // root has no section and takes its address from its file, like one whose section has no
  // pattern.
  if (const auto pattern = settings.permalinks.find(base::ascii_lower(section));
      !section.empty() && pattern != settings.permalinks.end()) {
    const auto day = day_of(date);
    path = expand_tokens(pattern->second, [&](std::string_view name) -> std::optional<std::string> {
      if (auto filled = date_token(name, day)) return filled;
      if (name == "section") return section;
      if (name == "sections") return base::join(place->folders, "/");
      if (name == "title") return hugo_urlize(title, keep_case);
      if (name == "slug") return hugo_urlize(slug.empty() ? title : slug, keep_case);
      if (name == "filename" || name == "contentbasename") return hugo_urlize(place->name, keep_case);
      if (name == "slugorfilename" || name == "slugorcontentbasename")
        return hugo_urlize(slug.empty() ? place->name : slug, keep_case);
      return std::nullopt;
    });
  } else {
    // Without a pattern the address follows the folders: hello.md in posts gives posts/hello/, and
    // a slug replaces only the last part.
    Parts parts = place->folders;
    parts.push_back(slug.empty() ? place->name : slug);
    for (auto& part : parts) part = hugo_urlize(part, keep_case);
    path = base::join(parts, "/") + "/";
  }
  // Lower-cased once more because the pattern's own text, such as /Articles/, hasn't been through
  // hugo_urlize. Parts of a pattern that came out empty leave double slashes, which clean_path
  // joins.
  path = clean_path(keep_case ? path : base::to_lower(path));
  // The last slash turns into the dot: /posts/hello/ becomes /posts/hello.html. The dot then keeps
  // with_trailing_slash from adding a slash, and the size check leaves the root alone.
  if (settings.ugly_urls && path.ends_with('/') && path.size() > 1) {
    path.back() = '.';
    path += "html";
  }
  return language + with_trailing_slash(path);
}

// ---- Jekyll ----

std::string jekyll_pattern(std::string_view style) {
  if (style == "date") return "/:categories/:year/:month/:day/:title:output_ext";
  if (style == "pretty") return "/:categories/:year/:month/:day/:title/";
  if (style == "ordinal") return "/:categories/:year/:y_day/:title:output_ext";
  if (style == "weekdate") return "/:categories/:year/W:week/:short_day/:title:output_ext";
  if (style == "none") return "/:categories/:title:output_ext";
  // Anything but a style's name is a pattern already, or a fixed address, and is used as written.
  return std::string(style);
}

/// Jekyll's default slugify: every run of other characters than letters and digits made one hyphen.
std::string jekyll_slugify(std::string_view text, bool keep_case) {
  // A hyphen is added only after a letter or digit, so a run gives one and none leads; the one a
  // text may end with is taken off below. "Hello, World!" gives hello-world.
  std::string slug;
  for (const char32_t c : base::to_chars(text)) {
    if (base::is_alphanumeric(c)) {
      base::append_char(slug, c);
    } else if (!slug.empty() && slug.back() != '-') {
      slug += '-';
    }
  }
  if (slug.ends_with('-')) slug.pop_back();
  return keep_case ? slug : base::to_lower(slug);
}

std::optional<std::string> jekyll_path(const ProjectConfig& config, std::string_view lang, std::string_view filename,
                                       const FrontMatterMap& fields, std::optional<base::Date> date) {
  const LangPaths* paths = find_lang_paths(config, lang);
  if (!paths) return std::nullopt;
  const auto found = config.generator.permalinks.find("posts");
  std::string pattern = jekyll_pattern(found == config.generator.permalinks.end() ? "date" : found->second);
  // The post's own permalink goes before the site's, and may be a style's name as well.
  if (const auto own = trimmed_text(fields, "permalink"); !own.empty()) pattern = jekyll_pattern(own);

  const std::string file = components(filename).empty() ? std::string(filename) : components(filename).back();
  std::string title(strip_markdown_extension(file).value_or(file));
  // Cuts 11 characters, so 2024-05-01-hello leaves hello. A slug from the front matter then
  // replaces the title whole.
  if (has_date_prefix(title)) title.erase(0, std::string_view("0000-00-00-").size());
  if (const auto slug = trimmed_text(fields, "slug"); !slug.empty()) title = slug;

  // Categories: the folders above _posts, then the front matter's, in lower case and once each.
  Parts categories;
  const auto add = [&](std::string_view category) {
    auto lower = base::to_lower(base::trim(category));
    if (!lower.empty() && std::ranges::find(categories, lower) == categories.end()) categories.push_back(lower);
  };
  // With the blog folder travel/_posts, travel is a category; with _posts alone there is none.
  // Folders inside `filename` aren't looked at.
  for (const auto& folder : components(paths->blog)) {
    if (folder == "_posts") break;
    add(folder);
  }
  for (const auto* key : {"category", "categories"}) {
    const auto value = fields.find(key);
    if (value == fields.end()) continue;
    // A text is split into words here, because front_matter_list would split it at commas:
    // categories: travel food has to give two.
    if (value->second.is_string()) {
      const auto text = value->second.get<std::string>();  // Kept: words() only views it.
      for (const auto word : base::words(text)) add(word);
    } else {
      for (const auto& item : front_matter_list(fields, key)) add(item);
    }
  }
  // The date passed in counts first, then the one in the file's name, and today's only when there
  // is neither.
  auto day = day_of(date);
  if (!date && has_date_prefix(file)) {
    if (const auto named = base::parse_day(file.substr(0, 10))) day = *named;
  }
  const auto path = expand_tokens(pattern, [&](std::string_view name) -> std::optional<std::string> {
    if (name == "year" || name == "month" || name == "day") return date_token(name, day);
    if (name == "i_month") return std::to_string(static_cast<unsigned>(day.month()));
    if (name == "i_day") return std::to_string(static_cast<unsigned>(day.day()));
    if (name == "short_year") return base::format_date(day, "%Y").substr(2);
    // Filled up to three digits: February 1 gives 032.
    if (name == "y_day") return fmt::format("{:03}", std::stoi(*date_token("yearday", day)));
    // Only spaces change in :title, so its case and punctuation stay, while :slug goes through
    // jekyll_slugify.
    if (name == "title") return base::replace_all(title, " ", "-");
    if (name == "slug") return jekyll_slugify(title, false);
    if (name == "categories") return base::join(categories, "/");
    if (name == "output_ext") return std::string(".html");
    return std::nullopt;
  });
  // Without categories, /:categories/:year begins with two slashes, made one here. By the date
  // style, 2024-05-01-hello.md dated the same day ends up at /2024/05/01/hello.html.
  return clean_path(path);
}

// ---- Zola ----

std::optional<std::string> zola_path(const ProjectConfig& config, std::string_view lang, std::string_view filename,
                                     const FrontMatterMap& fields) {
  const auto& settings = config.generator;
  auto place = place_below(config, lang, filename, "content");
  if (!place) return std::nullopt;
  const std::string default_language = settings.default_language.empty() ? "en" : settings.default_language;
  const std::string language = base::ascii_lower(lang) != default_language ? "/" + base::ascii_lower(lang) : "";
  // Unlike Hugo's url, this path still gets the language in front: path: about on a French post of
  // an English site gives /fr/about/.
  if (const auto path = trimmed_text(fields, "path"); !path.empty())
    return language + with_trailing_slash(clean_path(path));
  // For a bundle this is the folder's name, so a date there is cut as well. Either separator will
  // do: 2024-05-01-hello and 2024-05-01_hello both lose 11 characters and give hello.
  std::string name = place->name;
  // A date before the name dates the page and is no part of its address.
  if (has_date_prefix(name) || (name.size() > 10 && has_date_prefix(name.substr(0, 10) + "-") && name[10] == '_'))
    name.erase(0, 11);
  // Set after the date is cut, so a slug that itself begins with a date keeps it. It is still
  // slugified below, as the folders are.
  if (const auto slug = trimmed_text(fields, "slug"); !slug.empty()) name = slug;
  Parts parts;
  for (const auto& folder : place->folders) parts.push_back(slugify_file_name(folder));
  parts.push_back(slugify_file_name(name));
  return language + clean_path(base::join(parts, "/") + "/");
}

// ---- Docusaurus ----

std::optional<std::string> docusaurus_path(const ProjectConfig& config, std::string_view filename,
                                           const FrontMatterMap& fields) {
  const std::string route = config.generator.route.value_or("blog");
  // The slug goes below the route even when it starts with a slash: /hello gives /blog/hello where
  // the route is blog.
  if (const auto slug = trimmed_text(fields, "slug"); !slug.empty()) return clean_path(route + "/" + slug);
  std::string relative(filename);
  // The last dot counts as the extension's only when it comes after the last slash, so a dot in a
  // folder's name cuts nothing off.
  if (const auto dot = relative.rfind('.');
      dot != std::string::npos && (relative.rfind('/') == std::string::npos || dot > relative.rfind('/')))
    relative.resize(dot);
  // Six characters are /index: welcome/index stands for welcome. A bare index has no folder before
  // it and stays.
  if (relative.ends_with("/index")) relative.resize(relative.size() - 6);
  // A date in the name, 2021-08-26-welcome or 2021/8/26/welcome, becomes folders of the address.
  for (size_t at = 0;;) {
    // Tries the start of the name, then the place after each slash, and stops at the first date.
    // In notes/2021-08-26-welcome it fails at 0, goes on at 6, and makes notes/2021/08/26/welcome.
    const auto rest = std::string_view(relative).substr(at);
    if (const auto dated = leading_name_date(rest)) {
      const auto text = std::string(base::trim_start(rest.substr(dated->second), "-/"));
      relative = relative.substr(0, at) + base::format_date(dated->first, "%Y/%m/%d") + "/" + text;
      break;
    }
    const size_t slash = relative.find('/', at);
    if (slash == std::string::npos) break;
    at = slash + 1;
  }
  return clean_path(route + "/" + relative);
}

// ---- Astro ----

std::optional<std::string> astro_path(const ProjectConfig& config, std::string_view filename,
                                      const FrontMatterMap& fields) {
  // There is no route to fall back on, so without one in the settings the address is unknown.
  if (!config.generator.route) return std::nullopt;
  // A slug is used as written; only an address made from the file's path goes through github_slug.
  std::string id = trimmed_text(fields, "slug");
  if (id.empty()) {
    Parts parts = components(filename);
    if (parts.empty()) return std::nullopt;
    parts.back() = std::string(strip_markdown_extension(parts.back()).value_or(parts.back()));
    // guides/index.md stands for guides, but an index.md with no folder above it keeps its name,
    // as the id would be empty otherwise.
    if (parts.back() == "index" && parts.size() > 1) parts.pop_back();
    // Done part by part, because github_slug drops slashes and would run the folders together.
    for (auto& part : parts) part = github_slug(part);
    id = base::join(parts, "/");
  }
  return clean_path(*config.generator.route + "/" + id + "/");
}

// ---- Eleventy ----

std::optional<std::string> eleventy_path(const ProjectConfig& config, std::string_view lang,
                                         std::string_view filename, const FrontMatterMap& fields) {
  const auto permalink = fields.find("permalink");
  if (permalink != fields.end()) {
    // A template, or false: the page's own code decides.
    if (!permalink->second.is_string()) return std::nullopt;
    const auto own = permalink->second.get<std::string>();
    // A template's result depends on data that isn't at hand here, so no address is given rather
    // than the template's text.
    if (own.contains("{{") || own.contains("{%")) return std::nullopt;
    auto path = clean_path(own);
    // Cuts the 10 characters of index.html and leaves the slash: /about/index.html is served as
    // /about/. Other file addresses, such as /feed.xml, stay.
    if (path.ends_with("/index.html")) path.resize(path.size() - std::string_view("index.html").size());
    return path;
  }
  const auto place = place_below(config, lang, filename, config.generator.content_root);
  if (!place) return std::nullopt;
  Parts parts = place->folders;
  // blog/hello.md gives /blog/hello/, and blog/blog.md gives /blog/. The stem is used with its
  // language code, so hello.fr.md keeps .fr in its address.
  if (place->bundle) parts.push_back(place->name);
  // index.md, and a file named like its folder, stand for the folder.
  else if (place->file_stem != "index" && (parts.empty() || parts.back() != place->file_stem))
    parts.push_back(place->file_stem);
  return clean_path(base::join(parts, "/") + "/");
}

// ---- Next.js ----

std::optional<std::string> next_path(const ProjectConfig& config, std::string_view filename) {
  // The blog's own code maps a file to its page: only a file's name is known to be its segment.
  if (!config.generator.route || filename.contains('/')) return std::nullopt;
  const auto file = std::string(filename);
  const auto slug = strip_markdown_extension(file).value_or(file);
  auto path = clean_path(*config.generator.route + "/" + std::string(slug));
  // Next.js adds no slash of its own accord, so the path ends in one only when the site's settings
  // ask for it.
  if (config.generator.trailing_slash) path += '/';
  return path;
}

}  // namespace

bool reads_generator_routes(const ProjectConfig& config) {
  // Next.js counts only with a route, since next_path gives no address without one.
  return knows_generator_routes(config.preset) || (config.preset == Preset::next && config.generator.route);
}

std::optional<std::string> generator_post_path(const ProjectConfig& config, std::string_view lang,
                                               std::string_view filename, const FrontMatterMap& fields,
                                               std::optional<base::Date> date) {
  // A config without a preset is handled as generic and gets none. The switch has no default
  // label, so that a compiler can warn when a new preset has no case. The date reaches Hugo and
  // Jekyll alone.
  switch (config.preset.value_or(Preset::generic)) {
    case Preset::hugo: return hugo_path(config, lang, filename, fields, date);
    case Preset::jekyll: return jekyll_path(config, lang, filename, fields, date);
    case Preset::zola: return zola_path(config, lang, filename, fields);
    case Preset::docusaurus: return docusaurus_path(config, filename, fields);
    case Preset::astro: return astro_path(config, filename, fields);
    case Preset::eleventy: return eleventy_path(config, lang, filename, fields);
    case Preset::next: return next_path(config, filename);
    case Preset::generic:
    case Preset::inkharbour: break;
  }
  return std::nullopt;
}

std::string hugo_urlize(std::string_view text, bool keep_case) {
  std::string out;
  bool hyphen_due = false;
  bool was_hyphen = false;
  for (const char32_t c : base::to_chars(text)) {
    const bool allowed = c == U'.' || c == U'/' || c == U'\\' || c == U'_' || c == U'#' || c == U'+' ||
                         c == U'~' || c == U'-' || c == U'@' || base::is_alphanumeric(c);
    if (allowed) {
      was_hyphen = c == U'-';
      // The hyphen for white space waits until another allowed character comes, so a run gives one
      // and trailing space gives none. Next to a hyphen in the text it is dropped: "a - b" becomes
      // a-b, not a---b.
      if (hyphen_due && !was_hyphen) out += '-';
      hyphen_due = false;
      base::append_char(out, c);
    } else if (!out.empty() && !was_hyphen && base::is_white_space(c)) {
      hyphen_due = true;
    }
  }
  return keep_case ? out : base::to_lower(out);
}

std::string github_slug(std::string_view text) {
  std::string out;
  for (const char32_t c : base::to_chars(base::to_lower(text))) {
    // Each space gives its own hyphen and runs aren't merged: in "a & b" the & is dropped and both
    // spaces stay, which makes a--b.
    if (c == U' ') {
      out += '-';
    } else if (c == U'-' || c == U'_' || base::is_alphanumeric(c)) {
      base::append_char(out, c);
    }
  }
  return out;
}

}  // namespace inkharbour
