#pragma once

// Having the model translate a blog post into a new draft in another of the site's languages.

#include <string>
#include <string_view>

#include "base/result.h"
#include "src/api/gateway.h"
#include "src/posts/posts.h"

namespace inkharbour {

/// The post's name in the target language's folder: my-post.md may become my-post.fr.md.
std::string translated_file_name(const ProjectConfig& config, std::string_view filename,
                                 std::string_view source_lang, std::string_view target_lang);

/// Translates the post as it is stored, and gives the new draft's path. Blocks. A name that is taken
/// fails before any credits are spent, and no file is ever replaced.
Result<Path> translate_post(const ModelAccess& access, const Path& site, const Post& post,
                            std::string_view target_lang);

}  // namespace inkharbour
