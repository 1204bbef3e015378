/*
 * Decides whether a site's settings, plan and generator are known well enough to work on it, and
 * hands out the settings only after that check passes.
 */
#include "src/publishing/site_files.h"

#include <fmt/format.h>

#include "platform/files.h"
#include "src/posts/plan.h"
#include "src/site/site_detection.h"

namespace inkharbour {

std::optional<std::string> unknown_generator_problem(const Path& site) {
  const auto generator = unknown_generator(site);
  // A preset in the settings settles the matter, even for a generator that is not known.
  if (!generator || load_project_config(site).preset) return std::nullopt;
  return fmt::format(
      "{} is a {} site, and Inkharbour doesn't know where {} reads its posts: it writes nothing into it until "
      "the site's generator and folders are chosen in its settings",
      platform::path_text(site), *generator, *generator);
}

Result<> check_site_files(const Path& site, bool generator_unknown_allowed) {
  // This comes before the generator check, which loads the settings and would see defaults in
  // place of an unreadable file.
  TRY(check_project_config(site));
  TRY(check_plan(site));
  if (generator_unknown_allowed) return {};
  if (auto problem = unknown_generator_problem(site)) return fail(*std::move(problem));
  return {};
}

Result<ProjectConfig> checked_project_config(const Path& site) {
  TRY(check_site_files(site));
  return load_project_config(site);
}

}  // namespace inkharbour
