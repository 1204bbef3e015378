#pragma once

#include <gmock/gmock.h>

#include <map>

#include "platform/files.h"
#include "tests/support/mcp_client.h"
#include "tests/support/results.h"
#include "tests/support/sandbox.h"

namespace test {

inline base::Json json(std::string_view text) { return must(base::parse_json(text)); }

/// A new post's text without its `date` line, which depends on when the test runs.
inline std::string undated(std::string text) {
  const size_t line = text.find("\ndate: ");
  return text.erase(line, text.find('\n', line + 1) - line);
}

/// Tool calls on a copy of the fixture assistant_site.
class McpSiteTest : public testing::Test {
 protected:
  /// Arguments as JSON text, and the error they must meet.
  struct Refusal {
    const char* arguments;
    std::string error;
  };

  /// The full path of a file of the site's English content.
  std::string en(std::string_view name) const { return site.folder / "content/en" / name; }

  void add_settings(std::string_view lines) const {
    const auto file = site.folder / "inkharbour.yaml";
    write(file, read(file).append(lines));
  }

  /// The content of every file of the site, but for the lock files, which say nothing.
  std::map<std::string, std::string> snapshot() const {
    std::map<std::string, std::string> files;
    for (const auto& name : files_in(site.folder)) {
      if (!name.ends_with(".lock")) files[name] = read(site.folder / name);
    }
    return files;
  }

  /// Each call fails with its error, and none changes the site.
  void expect_refusals(std::string_view tool, const std::vector<Refusal>& refusals) const {
    const auto before = snapshot();
    for (const auto& [arguments, error] : refusals) {
      EXPECT_EQ(error_of(site.call(tool, arguments)), error) << arguments;
    }
    EXPECT_EQ(snapshot(), before);
  }

  McpSite site{copy_fixture("assistant_site")};
};

}  // namespace test
