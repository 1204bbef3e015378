#pragma once

// Copying a published post to another blog, for the editor and the assistant alike. These calls block.

#include <optional>
#include <string>
#include <string_view>

#include "platform/paths.h"
#include "src/crosspost/requests.h"
#include "src/site/project_config.h"

namespace inkharbour {

/// The platforms whose addresses are not part of the accounts.
struct CrosspostServices {
  std::string devto{kDevtoSite};
  std::string hashnode{kHashnodeApi};
};

struct PostToCopy {
  std::string lang;
  std::string filename;
  std::string text;  ///< Front matter and body.
};

struct SentCopy {
  Copy copy;
  std::string canonical_url;
};

/// Sends the post as a new copy, or as an update of the recorded one, and records the copy.
Result<SentCopy> crosspost(const platform::Path& site, const ProjectConfig& config, const PostToCopy& post,
                           CrosspostTarget target, const Accounts& accounts,
                           const CrosspostServices& services = {});

/// The sending alone.
Result<Copy> send_post_copy(CrosspostTarget target, const Accounts& accounts, const CrosspostArticle& article,
                            const std::optional<Copy>& earlier, const CrosspostServices& services = {});

}  // namespace inkharbour
