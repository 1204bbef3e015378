#pragma once

// An editor's review of a blog post before it goes out. Only files are consulted.

#include <string>
#include <string_view>
#include <vector>

#include "src/posts/posts.h"

namespace inkharbour {

struct PostCheck {
  std::string message;
  bool warning = false;  ///< A warning is only shown; anything else is a problem and holds the post back.

  bool operator==(const PostCheck&) const = default;
};

/// The problems, then the warnings. Of the post, only `path`, `filename`, `lang`, `content` and whether its
/// file is text (`problem`) are read.
std::vector<PostCheck> check_post(const Post& post, const Path& site, const ProjectConfig& config);
/// The messages of the findings that hold a post back.
std::vector<std::string> problem_messages(const std::vector<PostCheck>& checks);

/// Whether the lower-case `word` stands in the text as a whole word, in any case.
bool contains_word(std::string_view text, std::string_view word);

}  // namespace inkharbour
