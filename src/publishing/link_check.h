#pragma once

// Tries the web addresses that a post links to. These calls block.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace inkharbour {

inline constexpr std::chrono::milliseconds kLinkTimeout = std::chrono::seconds(8);

struct LinkReport {
  std::vector<std::string> failures;  ///< One line for each failing address, ordered by address.
  std::string note;                   ///< What to say instead when nothing failed.
};

LinkReport check_links_task(std::string_view markdown, std::chrono::milliseconds timeout = kLinkTimeout);
/// What is wrong with the address, if anything.
std::optional<std::string> check_link(const std::string& url,
                                      std::chrono::milliseconds timeout = kLinkTimeout);

}  // namespace inkharbour
