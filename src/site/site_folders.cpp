/*
 * Works out a site's languages and the folders of its posts from the settings. Where the settings
 * name no folder, a fixed layout below content/ is used instead. Language codes and configured
 * folders go through join_inside, while fixed names such as queue are simply appended.
 */
#include "src/site/site_folders.h"

#include <algorithm>

#include "base/text.h"

namespace inkharbour {

using platform::join_inside;

Path inkharbour_folder(const Path& site) { return site / ".inkharbour"; }

std::vector<std::string> site_languages(const std::optional<ContentPaths>& content_paths) {
  if (!content_paths || content_paths->langs.empty()) return {"en"};
  std::vector<std::string> codes;
  for (const auto& [code, paths] : content_paths->langs) codes.push_back(code);
  return codes;
}

// The pointer leads into `config`, so it holds only while that object lives and its languages stay
// unchanged.
const LangPaths* find_lang_paths(const ProjectConfig& config, std::string_view lang) {
  if (!config.content_paths) return nullptr;
  const auto found = config.content_paths->langs.find(lang);
  return found == config.content_paths->langs.end() ? nullptr : &found->second;
}

PostFolders language_folders(const ProjectConfig& config, const Path& site, std::string_view lang) {
  PostFolders folders;
  if (const auto* paths = find_lang_paths(config, lang)) {
    folders = {join_inside(site, paths->queue), join_inside(site, paths->blog)};
  } else {
    // Without an entry, fr gives content/fr/queue and content/fr/blog.
    const Path folder = join_inside(site / "content", lang);
    folders = {folder / "queue", folder / "blog"};
  }
  // Comes after both branches, so it also overrides a queue that the settings name.
  if (config.drafts == Drafts::flag) folders.queue = folders.published;
  return folders;
}

PostFolders network_folders(const ProjectConfig& config, const Path& site, Network network,
                            std::string_view lang) {
  const auto name = kNetworkNames[network];
  Path folder;
  if (config.linkedin_dir.empty()) {
    folder = join_inside(site / "content", lang) / name;
  } else {
    // The other networks lie beside LinkedIn's folder: with social/linkedin configured, x gives
    // social/linkedin/../x, which is social/x, and the language comes below that.
    const auto sibling = network == Network::linkedin ? "" : "/../" + std::string(name);
    folder = join_inside(join_inside(site, config.linkedin_dir + sibling), lang);
  }
  return {folder / "queue", folder / "published"};
}

// Checks the shape alone, not whether the language exists: zh-Hant passes with parts of 2 and 4
// characters, while drafts has no hyphen and more than 3 letters.
bool is_language_code(std::string_view text) {
  const auto is_run = [](std::string_view part, size_t longest, auto allowed) {
    return part.size() >= 2 && part.size() <= longest && std::ranges::all_of(part, allowed);
  };
  const auto parts = base::split_once(text, "-");
  if (!parts) return is_run(text, 3, base::is_ascii_lower);
  return is_run(parts->first, 3, base::is_ascii_lower) &&
         is_run(parts->second, 4, base::is_ascii_alphanumeric);
}

std::string language_name(std::string_view code) {
  static constexpr base::TextPair kNames[] = {
      {"en", "English"},    {"fr", "French"},     {"de", "German"},    {"es", "Spanish"},
      {"it", "Italian"},    {"pt", "Portuguese"}, {"nl", "Dutch"},     {"sv", "Swedish"},
      {"da", "Danish"},     {"no", "Norwegian"},  {"nb", "Norwegian"}, {"fi", "Finnish"},
      {"pl", "Polish"},     {"cs", "Czech"},      {"ro", "Romanian"},  {"hu", "Hungarian"},
      {"el", "Greek"},      {"tr", "Turkish"},    {"ru", "Russian"},   {"uk", "Ukrainian"},
      {"ar", "Arabic"},     {"he", "Hebrew"},     {"fa", "Persian"},   {"hi", "Hindi"},
      {"ja", "Japanese"},   {"ko", "Korean"},     {"zh", "Chinese"},   {"id", "Indonesian"},
      {"vi", "Vietnamese"}, {"th", "Thai"}};
  // Only the part before the first hyphen or underscore is looked up, so pt-BR gives Portuguese.
  // An unknown code comes back whole.
  const auto primary = base::ascii_lower(code.substr(0, code.find_first_of("-_")));
  const auto* found = std::ranges::find(kNames, primary, &base::TextPair::first);
  return std::string(found == std::end(kNames) ? code : found->second);
}

void rename_site_language(std::optional<ContentPaths>& content_paths, std::string_view old_code,
                          std::string_view new_text) {
  auto new_code = base::ascii_lower(base::trim(new_text));
  if (new_code.empty() || !content_paths) return;
  auto& langs = content_paths->langs;
  // Taken out before it is put back, so renaming a code to itself loses nothing. An entry already
  // under the new code is replaced.
  if (auto entry = langs.extract(std::string(old_code)))
    langs[std::move(new_code)] = std::move(entry.mapped());
}

std::optional<std::string> relative_slash_path(const Path& base, const Path& path) {
  const auto relative = platform::relative_to(base, path);
  if (!relative) return std::nullopt;
  return base::replace_all(platform::path_text(*relative), "\\", "/");
}

}  // namespace inkharbour
