#pragma once

// New drafts. Each is named after its title, and never takes the place of another file.

#include <string_view>

#include "base/result.h"
#include "src/posts/teasers.h"
#include "src/site/frontmatter.h"
#include "src/site/site_folders.h"

namespace inkharbour {

/// Writes a blog draft, dated today, into the language's queue, and gives its path. It carries what the
/// language's published posts share (`read_post_conventions`): their date key, their layout, the
/// truncation marker that the site demands.
Result<Path> create_blog_post(const Path& site, std::string_view title, std::string_view description,
                              std::string_view lang, std::string_view body, const ProjectConfig& config);

/// A blog draft that is not written yet: its text, and where it would go now.
struct NewBlogPost {
  Path folder;  ///< The language's queue.
  std::string stem;
  std::string extension;  ///< Of a bundle's index file, for a site of bundles.
  bool bundle = false;
  std::string text;

  /// The first free place for it.
  Path free_path() const;
};
Result<NewBlogPost> new_blog_post(const Path& site, std::string_view title, std::string_view description,
                                  std::string_view lang, std::string_view body, const ProjectConfig& config);
/// Writes the draft and its teasers as one, in the first place where neither file is taken, and gives
/// the draft's path: a run that is cut off leaves both or neither (the next change to the site finishes
/// it).
Result<Path> create_blog_post_with_teasers(const Path& site, const ProjectConfig& config,
                                           const NewBlogPost& post, const SocialPosts& teasers);

/// Writes a network draft, dated today, into the network's queue, and gives its path.
Result<Path> create_network_post(const Path& site, const ProjectConfig& config, Network network,
                                 std::string_view topic, std::string_view lang, std::string_view body,
                                 const FieldList& extra_fields = {});

}  // namespace inkharbour
