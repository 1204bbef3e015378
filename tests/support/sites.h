#pragma once

// Small sites for the store's tests.

#include <string>
#include <vector>

#include "src/site/site_settings.h"
#include "src/posts/posts.h"
#include "tests/support/results.h"
#include "tests/support/sandbox.h"

namespace inkharbour {

/// A post with these YAML lines as its front matter.
inline std::string yaml_post(const std::string& lines, const std::string& body = "Text.\n") {
  return "---\n" + lines + "\n---\n\n" + body;
}

/// Drafts lie flagged among the published posts in posts/.
inline ProjectConfig flag_config() {
  return {.content_paths = ContentPaths{{{"en", {"posts", "posts"}}}},
          .preset = Preset::hugo,
          .drafts = Drafts::flag};
}

/// A site with exactly these settings: naming a generator keeps them from being filled in.
inline Path make_site(const test::Files& files, ProjectConfig config = {}) {
  config.preset = config.preset.value_or(Preset::inkharbour);
  const Path site = test::make_folder("site", files);
  test::must(save_project_config(config, site));
  return site;
}

/// Of a list of posts or network posts.
template <class List>
std::vector<std::string> filenames(const List& posts) {
  std::vector<std::string> names;
  for (const auto& post : posts) names.push_back(post.filename);
  return names;
}

}  // namespace inkharbour
