/*
 * Gathers what an assistant needs to know about a site into one answer: settings, networks, post
 * counts, the model and the other known sites. The site folder is resolved first, then its
 * configuration and the program's own settings are read, and the answer is built from these. Most
 * fields are present even when they have no value, as null, while a problem or a notice is added
 * only when there is one.
 */
#include "src/mcp/project.h"

#include <fmt/format.h>

#include "base/text.h"
#include "hearthframe/src/region.h"
#include "src/api/gateway.h"
#include "src/posts/posts.h"
#include "src/publishing/drafts_apart.h"
#include "src/publishing/site_files.h"
#include "src/site/app_config.h"
#include "src/site/generator_settings.h"
#include "src/site/network_rules.h"
#include "src/site/post_addresses.h"
#include "src/site/site_settings.h"

namespace inkharbour::mcp {
namespace {

// Counts go over the fixed list of networks, not the site's shown ones, so posts on a hidden
// network are still counted. The keys are made from the network's name: a network named "x" gives
// "x_drafts" and "x_published".
Json post_counts(const SitePosts& posts) {
  Json languages = Json::object();
  for (const auto& lang : posts.langs) {
    const auto& blog = blog_posts_for_lang(posts, lang);
    Json counts = {{"drafts", blog.queue.size()}, {"published", blog.published.size()}};
    for (const auto network : kNetworks) {
      const auto& social = network_posts_for_lang(posts, network, lang);
      counts[fmt::format("{}_drafts", kNetworkNames[network])] = social.queue.size();
      counts[fmt::format("{}_published", kNetworkNames[network])] = social.published.size();
    }
    languages[lang] = std::move(counts);
  }
  return languages;
}

// Keeps the order site_networks gives.
Json shown_networks(const ProjectConfig& config) {
  Json names = Json::array();
  for (const auto network : site_networks(config)) names.push_back(kNetworkNames[network]);
  return names;
}

// The current site is left out by comparing folders, and each other site's name is read from its
// own folder on every call.
Json other_sites(const AppConfig& settings, const Path& site) {
  Json sites = Json::array();
  for (const auto& folder : known_projects(settings)) {
    if (folder == site) continue;
    sites.push_back({{"project", folder}, {"site_name", read_site_name(folder)}});
  }
  return sites;
}

}  // namespace

ToolOutcome project(const Json& arguments) {
  // Told first of all, before any tool writes.
  const auto site = TRY(resolve_site_folder(arguments, true));
  const auto config = load_project_config(site);
  // Settings that cannot be read end the call with their error; no answer is made from defaults.
  const auto settings = TRY(readable_app_config());
  // May be null for an id that is not known; the model field then falls back to a fixed name.
  const auto region = hearthframe::region_by_id(settings.provider.region);
  // The error of check_posts_folder is read only when posts_folder_problem has text, so that check
  // must fail whenever the text is there. site_url_from stays null if the site's own setting gives
  // the address, since a set site_url goes before the generator's. For the access key only its
  // presence is told, not its value.
  Json answer{
      {"project", platform::path_text(site)},
      {"other_sites", other_sites(settings, site)},
      {"site_name", config.site_name},
      {"site_url", site_address(config)},
      // Where the address comes from the generator's own configuration, the file that names it.
      {"site_url_from", base::is_blank(config.site_url) && !config.generator.site_url.empty()
                            ? Json(config.generator.site_url_file)
                            : Json()},
      {"blog_problem", config.generator.posts_folder_problem.empty()
                           ? Json()
                           : Json(check_posts_folder(config).error().full())},
      {"author", config.author},
      {"default_tags", config.default_tags},
      {"writing_brief", config.system_prompt},
      {"blog", config.blog},
      {"networks", shown_networks(config)},
      {"social_teasers", config.social_enabled},
      {"framework", config.preset ? Json(kPresetLabels[*config.preset]) : Json()},
      {"title_heading", config.title_heading},
      {"publish_command", config.publish_command},
      {"languages", post_counts(*load_shared_site_posts(site))},
      {"model", region ? region->name : "zuro"},
      {"model_key_set", gateway_access_key().has_value()},
  };
  // These two keys are missing, not null, when there is nothing to tell.
  if (const auto problem = unknown_generator_problem(site)) answer["problem"] = *problem;
  // Settings an earlier version made, kept as they are: the user decides.
  if (const auto notice = drafts_in_build_notice(config)) answer["drafts_notice"] = *notice;
  return answer;
}

}  // namespace inkharbour::mcp
