#pragma once

// Posting a blog post's teaser on Bluesky or Mastodon.

#include <array>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "base/names.h"
#include "base/result.h"
#include "src/site/accounts.h"

namespace inkharbour {

enum class TeaserTarget { bluesky, mastodon };
inline constexpr std::array kTeaserTargets{TeaserTarget::bluesky, TeaserTarget::mastodon};
inline constexpr auto kTeaserTargetLabels = base::enum_names<TeaserTarget>("Bluesky", "Mastodon");

/// In characters.
constexpr size_t teaser_limit(TeaserTarget target) { return target == TeaserTarget::bluesky ? 300 : 500; }
bool teaser_target_configured(TeaserTarget target, const Accounts& accounts);

/// Blocks, and gives the new post's address.
Result<std::string> post_teaser(const Accounts& accounts, std::string_view text, TeaserTarget target);
/// The outcome of post_teaser, for a screen's status line.
std::string describe_teaser_outcome(TeaserTarget target, const Result<std::string>& outcome);

/// Bluesky shows a link only where a facet marks its bytes in the text.
nlohmann::json bluesky_link_facets(std::string_view text);
std::string bluesky_service_url(const Accounts& accounts);
/// An instance given without a scheme is reached over HTTPS.
std::string mastodon_instance_url(const Accounts& accounts);

}  // namespace inkharbour
