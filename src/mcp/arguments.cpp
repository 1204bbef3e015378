/*
 * Reads and checks the arguments that tools share, giving either a typed value or an error that
 * says what was expected. The readers build on each other: the site folder comes first, its
 * settings next, then the language, which is matched against those settings, and last the file
 * name and kind. `TRY` leaves at the first failure, so later steps can rely on the earlier ones.
 */
#include "src/mcp/arguments.h"

#include <fmt/format.h>

#include <algorithm>

#include "base/text.h"
#include "base/unicode.h"
#include "platform/files.h"
#include "src/publishing/site_files.h"
#include "src/site/app_config.h"
#include "src/site/post_names.h"
#include "src/site/site_bounds.h"
#include "src/site/site_settings.h"

namespace inkharbour::mcp {
namespace {

// Slashes at the end don't make a name a path: `clip.png/` passes as a bare name, `/a/clip.png` as
// an absolute path, and `a/clip.png` is refused. A NUL is refused because system calls would end
// the path there.
bool is_media_entry(std::string_view entry) {
  if (entry.empty() || entry.contains('\0')) return false;
  return entry.starts_with('/') || !base::trim_end(entry, "/").contains('/');
}

}  // namespace

std::string_view kind_name(PostKind kind) { return kind ? kNetworkNames[*kind] : "blog"; }

std::optional<Network> parse_network_name(std::string_view name) { return kNetworkNames.parse(name); }

Result<SiteArgs> read_site_args(const Json& arguments) {
  auto site = TRY(resolve_site_folder(arguments));
  auto config = load_project_config(site);
  auto lang = TRY(lang_arg(arguments, config));
  return SiteArgs{std::move(site), std::move(config), std::move(lang)};
}

Result<PostArgs> read_blog_post_args(const Json& arguments) {
  auto site = TRY(read_site_args(arguments));
  auto filename = TRY(filename_arg(arguments));
  return PostArgs{std::move(site), std::move(filename)};
}

Result<PostArgs> read_post_args(const Json& arguments) {
  auto post = TRY(read_blog_post_args(arguments));
  // Until this line the kind is empty, which means a blog post.
  post.kind = TRY(read_kind_arg(arguments));
  return post;
}

Result<AppConfig> readable_app_config(std::optional<platform::KeyringPrompt> prompt) {
  auto settings = prompt ? load_app_config(*prompt) : load_app_config_without_secrets();
  if (!settings.load_failed) return settings;
  // The load only flags that it failed; this check supplies the specific error and returns it. If
  // it finds nothing wrong, the file is loaded once more, and the general message below is left
  // for a second failure.
  TRY(check_app_config());
  // Mended since, by the window or by hand.
  settings = prompt ? load_app_config(*prompt) : load_app_config_without_secrets();
  if (!settings.load_failed) return settings;
  return fail(platform::path_text(app_config_path()) + " can't be read");
}

Result<Path> resolve_site_folder(const Json& arguments, bool generator_unknown_allowed) {
  auto folder = optional_str_arg(arguments, "project");
  if (!folder) folder = TRY(readable_app_config()).project_path;
  // Covers both sources: no site in the settings, and an empty path.
  if (!folder || folder->empty())
    return fail("no site is open in Inkharbour: pass project, the site's folder");
  const Path site = *folder;
  // A relative path would depend on the directory the server happened to start in.
  if (!site.is_absolute() || !platform::is_folder(site)) {
    return fail(fmt::format("{} is not a folder (an absolute path)", *folder));
  }
  Path resolved = site_folder_path(site);
  TRY(check_site_folder(site));
  // The defaults in their place would lead every tool to other folders and another schedule.
  TRY(check_site_files(resolved, generator_unknown_allowed));
  return resolved;
}

Result<std::string> lang_arg(const Json& arguments, const ProjectConfig& config) {
  const auto given = TRY(required_str_arg(arguments, "lang"));
  const auto lang = base::to_lower(given);
  const auto codes = site_languages(config.content_paths);
  // The exact spelling is tried first, so codes that differ only in case can each be reached.
  // Otherwise both sides are lowercased: for a site with `pt-BR`, `PT-br` becomes `pt-br`,
  // matches, and the site's own `pt-BR` is returned.
  auto code = std::ranges::find(codes, given);
  if (code == codes.end()) code = std::ranges::find(codes, lang, base::to_lower);
  if (code != codes.end()) return *code;
  return fail(fmt::format("no language {} in this site; it has {}", lang, base::join(codes, ", ")));
}

Result<std::string> filename_arg(const Json& arguments) {
  auto filename = TRY(required_str_arg(arguments, "filename"));
  if (is_post_name(filename)) return filename;
  return fail(fmt::format("{} is not a post's file name (like my-post.md, or my-post/index.md for a bundle)",
                          filename));
}

Result<PostKind> read_kind_arg(const Json& arguments) {
  const auto kind = base::text_member(arguments, "kind");
  if (!kind || kind == "blog") return PostKind();
  // An unknown name is an error rather than a blog post, so a misspelt network can't make a tool
  // act on the wrong kind.
  if (const auto network = parse_network_name(*kind)) return network;
  return fail(fmt::format("kind is blog, linkedin, x, instagram or tiktok, not {}", *kind));
}

Result<Place> where_arg(const Json& arguments, Place fallback) {
  const auto where = base::text_member(arguments, "where");
  if (!where) return fallback;
  if (const auto place = kPlaceNames.parse(*where)) return *place;
  return fail(fmt::format("where is queue or published, not {}", *where));
}

Result<std::optional<std::vector<Path>>> media_list_arg(const Json& arguments) {
  const Json& media = base::member(arguments, "media");
  // Not given and given empty stay apart: null yields no list, while `[]` yields a list without
  // paths.
  if (media.is_null()) return std::nullopt;
  if (!media.is_array()) return fail("media is a list of file paths");
  std::vector<Path> paths;
  for (const Json& element : media) {
    // An element that isn't a string becomes an empty entry, which the check refuses, so one bad
    // element fails the whole list.
    const auto entry = element.is_string() ? base::trim(element.get_ref<const std::string&>()) : "";
    if (!is_media_entry(entry)) {
      return fail(fmt::format("{} in media is neither an absolute path nor the name of a file the post has",
                              base::json_quote(entry)));
    }
    paths.emplace_back(entry);
  }
  return paths;
}

Result<std::optional<PostMoment>> optional_date_arg(const Json& arguments, std::string_view name) {
  const auto text = optional_str_arg(arguments, name);
  if (!text) return std::nullopt;
  // Text that can't be parsed is an error, so a mistyped date isn't taken for a missing one.
  if (const auto moment = parse_date_argument(*text)) return moment;
  return fail(fmt::format("{} is {}, not {}", name, kDateArgumentForms, *text));
}

bool flag_arg(const Json& arguments, std::string_view name) { return base::member(arguments, name) == true; }

}  // namespace inkharbour::mcp
