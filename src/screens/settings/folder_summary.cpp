/*
 * Puts the site's post folders into one line of text, with a piece for each language.
 */
#include "src/screens/settings/folder_summary.h"

#include <fmt/core.h>

#include "base/text.h"

namespace inkharbour {
namespace {

std::string describe_lang_folders(const std::string& code, const LangPaths& paths, Drafts drafts,
                                  bool several) {
  // With two languages, en and de, the pieces begin with "en: " and "de: "; a single language goes
  // without its code.
  const std::string prefix = several ? code + ": " : "";
  if (drafts == Drafts::flag)
    return fmt::format("{}posts in {}, drafts marked draft: true", prefix, paths.blog);
  return fmt::format("{}drafts in {}, published in {}", prefix, paths.queue, paths.blog);
}

}  // namespace

std::string posts_folder_summary(const ProjectConfig& config) {
  if (!config.content_paths) return "No posts found yet.";
  const auto& langs = config.content_paths->langs;
  std::vector<std::string> lines;
  for (const auto& [code, paths] : langs) {
    lines.push_back(describe_lang_folders(code, paths, config.drafts, langs.size() > 1));
  }
  return base::join(lines, " · ");
}

}  // namespace inkharbour
