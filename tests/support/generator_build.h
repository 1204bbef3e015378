#pragma once

// A real build of a site folder by its generator, as the site's owner would run it, offline: `hugo` or
// `jekyll` (with the themes and plugins Debian packages, such as minima). The output goes to a folder of
// its own in the sandbox, and nothing is left in the site folder (no lock file, cache or resources), so a
// test can also check what Inkharbour alone wrote there. scripts/install-deps installs both generators
// with the test packages; one that is missing fails the test rather than skip it.

#include <string>
#include <string_view>
#include <vector>

#include "platform/paths.h"
#include "platform/process.h"

namespace test {

enum class Generator { hugo, jekyll };

struct BuildOptions {
  bool drafts = false;  ///< Hugo's --buildDrafts, Jekyll's --drafts.
  bool future = false;  ///< Hugo's --buildFuture, Jekyll's --future.
};

struct SiteBuild {
  platform::ProcessOutput run;
  platform::Path output;

  /// Every file of the output, as sorted relative paths.
  std::vector<std::string> files() const;
  bool has(std::string_view relative) const;
  /// A failure fails the test.
  std::string read(std::string_view relative) const;
  /// The output files whose bytes hold this text.
  std::vector<std::string> files_holding(std::string_view text) const;
  /// The command's output, for a failure message.
  std::string log() const;
};

/// Builds `site` into a new folder of the sandbox. The build must succeed, or the test fails.
SiteBuild build_site(Generator generator, const platform::Path& site, const BuildOptions& options = {});

}  // namespace test
