#pragma once

#include <string>
#include <string_view>

namespace base {

/// The text as one segment of an address's path, or one value of its query: every byte but ASCII
/// letters, digits and "-._~" becomes %XX. So do the dots of "." and "..", which would move along the path.
std::string percent_encode(std::string_view text);
/// Every %XX but %00 as its byte; any other "%" stays.
std::string percent_decode(std::string_view text);

}  // namespace base
