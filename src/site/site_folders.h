#pragma once

// A site's languages, and where the posts of each language and network lie. Nothing here touches the
// disk, and no folder it gives lies outside the site folder, whatever the settings say.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/names.h"
#include "platform/paths.h"
#include "src/site/project_config.h"

namespace inkharbour {

using platform::Path;

enum class Network { linkedin, x, instagram, tiktok };
inline constexpr std::array kNetworks{Network::linkedin, Network::x, Network::instagram, Network::tiktok};
/// As stored in folder names, the plan and the settings.
inline constexpr auto kNetworkNames = base::enum_names<Network>("linkedin", "x", "instagram", "tiktok");
inline constexpr auto kNetworkLabels = base::enum_names<Network>("LinkedIn", "X", "Instagram", "TikTok");

struct PostFolders {
  Path queue;
  Path published;  ///< For blog posts, the blog folder.

  bool operator==(const PostFolders&) const = default;
};

/// `.inkharbour/` at the site's top, where Inkharbour keeps its own files: the plan, locks, moves, teasers.
Path inkharbour_folder(const Path& site);

/// In byte order and never empty; the first is the site's first language.
std::vector<std::string> site_languages(const std::optional<ContentPaths>& content_paths);
/// The language's entry in the settings, or null.
const LangPaths* find_lang_paths(const ProjectConfig& config, std::string_view lang);

/// Flagged drafts lie among the published posts, so on such a site both are the blog folder.
PostFolders language_folders(const ProjectConfig& config, const Path& site, std::string_view lang);
PostFolders network_folders(const ProjectConfig& config, const Path& site, Network network,
                            std::string_view lang);

/// Such as en, eng, pt-BR or es-419.
bool is_language_code(std::string_view text);
/// The English name, or the code itself when it is not a known one.
std::string language_name(std::string_view code);
void rename_site_language(std::optional<ContentPaths>& content_paths, std::string_view old_code,
                          std::string_view new_text);

/// The same for a map whose keys are a language code, "/" and a post's name.
template <class Map>
void rename_language_in_keys(Map& entries, const std::string& old_code, const std::string& new_code) {
  Map renamed;
  for (const auto& [key, entry] : entries) {
    if (key.starts_with(old_code + "/")) {
      renamed.insert_or_assign(new_code + key.substr(old_code.size()), entry);
    } else {
      renamed.try_emplace(key, entry);
    }
  }
  entries = std::move(renamed);
}

/// `path` below `base`, written with "/"; none when it lies elsewhere.
std::optional<std::string> relative_slash_path(const Path& base, const Path& path);

}  // namespace inkharbour
