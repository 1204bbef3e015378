#pragma once

// Where a site serves its posts and their images.

#include <optional>
#include <string>
#include <string_view>

#include "base/calendar.h"
#include "platform/paths.h"
#include "src/site/project_config.h"

namespace inkharbour {

inline constexpr std::string_view kDefaultPostUrl = "{site_url}/{lang}/blog/{slug}";

struct ImagesLocation {
  std::string folder;  ///< As the settings write it; platform::join_inside makes it a path in the site.
  std::string url_prefix;

  bool operator==(const ImagesLocation&) const = default;
};

/// The address the site is served from, without a slash at its end; empty while none is known. Every
/// address built for readers elsewhere starts from this one: the user's `site_url`, else the one the
/// generator's configuration names.
std::string site_address(const ProjectConfig& config);

ImagesLocation site_images_location(const ProjectConfig& config, const platform::Path& site);

/// Whether a post's address is the one its generator builds: the user wrote no template of their own
/// (an earlier version wrote the generator's usual one in the settings, which counts as none).
bool follows_generator_routes(const ProjectConfig& config);

/// The site's address template, filled in. Without `date` it is today's, as for a post going out now.
std::string expand_post_url(const ProjectConfig& config, std::string_view lang, std::string_view filename,
                            std::optional<base::Date> date = std::nullopt);
/// The post's address: where its generator builds it, from its place and front matter (a `slug`, a
/// `url`, its title), unless the user's own template says otherwise; else the template's, honouring a
/// `slug` in the front matter of the post's `text`.
std::string post_public_url(const ProjectConfig& config, std::string_view lang, std::string_view filename,
                            std::string_view text, std::optional<base::Date> date = std::nullopt);

/// The day a post is dated, where its generator reads it (post_dating).
std::optional<base::Date> post_own_date(const ProjectConfig& config, std::string_view filename,
                                        std::string_view text);

}  // namespace inkharbour
