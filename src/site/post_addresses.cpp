#include "src/site/post_addresses.h"

#include <fmt/format.h>

#include <algorithm>

#include "base/json.h"
#include "base/text.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "src/site/frontmatter.h"
#include "src/site/generator_routes.h"
#include "src/site/post_dates.h"
#include "src/site/post_files.h"
#include "src/site/preset_defaults.h"

namespace inkharbour {

std::string site_address(const ProjectConfig& config) {
  const auto own = base::trim(config.site_url);
  return std::string(base::trim_end(own.empty() ? std::string_view(config.generator.site_url) : own, "/"));
}

ImagesLocation site_images_location(const ProjectConfig& config, const Path& site) {
  if (!config.images_dir.empty()) {
    if (!config.images_url.empty()) return {config.images_dir, config.images_url};
    return {config.images_dir, fmt::format("/{}", base::trim(config.images_dir, "/"))};
  }
  switch (config.preset.value_or(Preset::generic)) {
    case Preset::hugo:
    case Preset::zola: return {"static/images", "/images"};
    case Preset::jekyll: return {"assets/images", "/assets/images"};
    case Preset::astro:
    case Preset::next: return {"public/images", "/images"};
    case Preset::docusaurus: return {"static/img", "/img"};
    case Preset::inkharbour:
    case Preset::eleventy:
    case Preset::generic: break;
  }
  if (platform::is_folder(site / "public")) return {"public/images/blog", "/images/blog"};
  return {"images", "/images"};
}


bool follows_generator_routes(const ProjectConfig& config) {
  const auto own = base::trim(config.post_url);
  return own.empty() || (config.preset && own == stock_post_url(*config.preset));
}

std::string expand_post_url(const ProjectConfig& config, std::string_view lang, std::string_view filename,
                            std::optional<base::Date> date) {
  std::string url(config.post_url);
  if (base::is_blank(url) && config.preset) url = stock_post_url(*config.preset);
  if (base::is_blank(url)) url = kDefaultPostUrl;
  const auto fill = [&](std::string_view placeholder, std::string_view value) {
    url = base::replace_all(url, placeholder, value);
  };
  const auto day = date ? *date : platform::today();
  fill("{site_url}", site_address(config));
  fill("{lang}", lang);
  fill("{slug}", post_slug_from_file_name(filename));
  fill("{year}", base::format_date(day, "%Y"));
  fill("{month}", base::format_date(day, "%m"));
  fill("{day}", base::format_date(day, "%d"));
  return url;
}

namespace {

/// Whether the front matter may name any of the keys. A key can spell a word only with escapes, so
/// without both there is nothing to parse: the mirror asks this of every published post.
bool may_have_any(std::string_view text, std::initializer_list<std::string_view> keys) {
  const auto split = split_front_matter(text);
  if (!split) return false;
  return split->front_matter.contains('\\') ||
         std::ranges::any_of(keys, [&](std::string_view key) { return split->front_matter.contains(key); });
}

bool may_have_slug(std::string_view text) { return may_have_any(text, {"slug"}); }

/// The front matter, where it may hold a key that the generator's address is made of.
FrontMatterMap route_fields(std::string_view text) {
  // Hugo's titles, permalinks, paths and categories of the others; the rest only tells a slug.
  // Hugo's dates too, which tell whether a slug comes from a dated name.
  return may_have_any(text, {"slug", "url", "title", "permalink", "path", "categor", "date", "pub"})
             ? parse_front_matter(text)
             : FrontMatterMap();
}

}  // namespace

std::string post_public_url(const ProjectConfig& config, std::string_view lang, std::string_view filename,
                            std::string_view text, std::optional<base::Date> date) {
  if (reads_generator_routes(config) && follows_generator_routes(config)) {
    if (const auto path = generator_post_path(config, lang, filename, route_fields(text), date)) {
      const auto address = site_address(config);
      // With no address known, the page is still built below the site's base path.
      return (address.empty() ? config.generator.base_path : address) + *path;
    }
  }
  const auto slug =
      may_have_slug(text) ? front_matter_text(parse_front_matter(text), "slug").value_or("") : std::string();
  if (base::is_blank(slug)) return expand_post_url(config, lang, filename, date);
  return expand_post_url(config, lang, fmt::format("{}.md", base::trim(slug)), date);
}

std::optional<base::Date> post_own_date(const ProjectConfig& config, std::string_view filename,
                                        std::string_view text) {
  const auto dating = post_dating(config);
  if (const auto moment = read_post_date(parse_front_matter(text), filename, dating).moment) return moment->date;
  // Any date the name begins with counts where the front matter gives none that reads.
  return file_name_date(filename, dating.date_folders);
}

}  // namespace inkharbour
