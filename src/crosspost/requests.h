#pragma once

// What each blog platform is asked, and what its answer says. Nothing here sends anything. With an
// earlier copy a request updates it; without, it makes a new one.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "src/site/accounts.h"
#include "src/crosspost/article.h"
#include "src/crosspost/exchange.h"
#include "src/crosspost/record.h"

namespace inkharbour {

inline constexpr std::string_view kDevtoSite = "https://dev.to";
inline constexpr std::string_view kHashnodeApi = "https://gql.hashnode.com";

CrosspostRequest devto_request(const Accounts& accounts, const CrosspostArticle& article,
                               const std::optional<Copy>& earlier, std::string_view site = kDevtoSite);
CrosspostRequest hashnode_request(const Accounts& accounts, const CrosspostArticle& article,
                                  const std::optional<Copy>& earlier, std::string_view api = kHashnodeApi);
CrosspostRequest wordpress_request(const Accounts& accounts, const CrosspostArticle& article,
                                   const std::optional<Copy>& earlier);

/// Ghost takes an update only from someone who knows when the post was last changed.
struct GhostUpdate {
  std::string id;
  std::string updated_at;
};

/// A JSON Web Token that is good for five minutes from `now`, in UNIX seconds.
Result<std::string> ghost_admin_token(std::string_view key, int64_t now);
/// Asks for the earlier copy as Ghost has it now.
Result<CrosspostRequest> ghost_read_request(const Accounts& accounts, const Copy& earlier, int64_t now);
Result<CrosspostRequest> ghost_request(const Accounts& accounts, const CrosspostArticle& article,
                                       const std::optional<GhostUpdate>& update, int64_t now);

Result<Copy> read_crosspost_answer(CrosspostTarget target, const base::Json& answer);
/// From the answer to ghost_read_request.
std::optional<std::string> read_ghost_updated_at(const base::Json& answer);

}  // namespace inkharbour
