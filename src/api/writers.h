#pragma once

// Texts written by the model: blog posts, network posts and teasers. Each writer makes one blocking
// call and saves nothing.

#include <string>
#include <string_view>

#include "base/result.h"
#include "src/api/gateway.h"
#include "src/site/project_config.h"
#include "src/site/site_folders.h"
#include "src/posts/teasers.h"

namespace inkharbour {

/// The line of a system prompt that fixes the language of the reply.
std::string write_in_language_line(std::string_view lang);

/// What the model is told about a blog post.
struct BlogPostBrief {
  std::string title;
  std::string summary;
  std::string lang;
};

/// The Markdown body in the site's voice, exactly as the model wrote it.
Result<std::string> generate_blog_post_body(const ModelAccess& access, const ProjectConfig& config,
                                            const BlogPostBrief& post);
/// The teasers of the post at `url`, whatever their length.
Result<SocialPosts> generate_teasers(const ModelAccess& access, const BlogPostBrief& post,
                                     std::string_view url);

/// What the model is told about a network post.
struct NetworkPostBrief {
  Network network{};
  std::string lang;
  std::string topic;
  std::string angle;
  std::string link;  ///< Blank for none.
};

std::string network_post_prompt(Network network, std::string_view topic, std::string_view angle,
                                std::string_view link);
/// The post's text, trimmed; for LinkedIn and X with the link in it.
Result<std::string> write_network_post(const ModelAccess& access, const ProjectConfig& config,
                                       const NetworkPostBrief& post);

}  // namespace inkharbour
