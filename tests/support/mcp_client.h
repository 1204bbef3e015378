#pragma once

// Talks to the built `inkharbour mcp` as an assistant does. The server keeps nothing between messages,
// so every exchange starts it afresh, with the test's environment as it is then.

#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "platform/paths.h"

namespace test {

/// The lines the server answers to this input. It must end with code 0 and nothing on standard error.
std::vector<std::string> mcp_exchange(std::string_view input);
/// The `result` of one request.
base::Json mcp_request(std::string_view method, const base::Json& params = nullptr);

/// The tool's answer, or its error text: for `must` and `error_of`.
Result<base::Json> call_tool(std::string_view name, const base::Json& arguments = nullptr);

/// Calls tools on one site: `project` and `lang` are filled in where the arguments do not have them.
struct McpSite {
  platform::Path folder;
  std::string lang = "en";

  Result<base::Json> call(std::string_view tool, base::Json arguments = nullptr) const;
  /// The same, with the arguments as JSON text.
  Result<base::Json> call(std::string_view tool, const char* arguments) const;
};

}  // namespace test
