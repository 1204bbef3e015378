#pragma once

// New drafts. Each is named after its title, and never takes the place of another file.

#include <string_view>

#include "base/result.h"
#include "src/posts/frontmatter.h"
#include "src/site/site_folders.h"

namespace inkharbour {

/// Writes a blog draft, dated today, into the language's queue, and gives its path.
Result<Path> create_blog_post(const Path& site, std::string_view title, std::string_view description,
                              std::string_view lang, std::string_view body, const ProjectConfig& config);

/// Writes a network draft, dated today, into the network's queue, and gives its path.
Result<Path> create_network_post(const Path& site, const ProjectConfig& config, Network network,
                                 std::string_view topic, std::string_view lang, std::string_view body,
                                 const FieldList& extra_fields = {});

}  // namespace inkharbour
