#pragma once

// The address at which a site's generator builds a post, from where the post lies, its front matter and
// the generator's own settings (ProjectConfig::generator).

#include <optional>
#include <string>
#include <string_view>

#include "base/calendar.h"
#include "src/site/frontmatter.h"
#include "src/site/project_config.h"

namespace inkharbour {

/// Whether Inkharbour follows the routes of the site's generator: those it knows, and a Next.js blog's
/// whose page for a post it found.
bool reads_generator_routes(const ProjectConfig& config);
/// The post's path on the site, such as /posts/my-post/, for `filename` below the language's blog
/// folder. None where the generator's routes are the site's own code (a plain folder, a Next.js blog
/// whose post page isn't found), or Inkharbour can't tell them. Without `date`, dated addresses take today's.
std::optional<std::string> generator_post_path(const ProjectConfig& config, std::string_view lang,
                                               std::string_view filename, const FrontMatterMap& fields,
                                               std::optional<base::Date> date);

/// Hugo's urlize: letters, digits and . _ - / # + ~ @ kept, blanks made hyphens, the rest left out.
std::string hugo_urlize(std::string_view text, bool keep_case = false);
/// As github-slugger makes an Astro entry's id: lower case, blanks made hyphens, punctuation left out.
std::string github_slug(std::string_view text);

}  // namespace inkharbour
