#pragma once

// Every test starts in a sandbox of its own: a fresh temporary folder that holds HOME, the XDG
// folders, TMPDIR, the media library and the current folder, with TZ=UTC, no gateway key, and every service
// address pointing at a closed local port. Programs the test starts inherit all of it. The
// environment and the clock are put back when the test ends.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/paths.h"

namespace test {

using platform::Path;

/// The running test's own folder.
const Path& sandbox();

/// Pairs of relative path and content; a path that ends in "/" is an empty folder.
using Files = std::vector<std::pair<std::string, std::string>>;
/// Creates `name` in the sandbox with these files, and gives its path.
Path make_folder(std::string_view name, const Files& files = {});
/// A copy of tests/fixtures/<name> in the sandbox.
Path copy_fixture(std::string_view name);

/// Creates missing folders; a failure fails the test.
void write(const Path& path, std::string_view content);
/// A failure fails the test.
std::string read(const Path& path);
/// Every file below the folder, as sorted relative paths.
std::vector<std::string> files_in(const Path& folder);

/// Sets or unsets a variable for the rest of the test.
void set_env(const char* name, const std::optional<std::string>& value);
/// Stops this process's clock (platform::now) at a local time such as "2026-11-02T09:00:00", for the
/// rest of the test.
void set_clock(std::string_view local_time);
/// The same at an instant.
void freeze_clock(platform::Instant instant);
/// Puts a shell script first on PATH under this name.
Path fake_program(std::string_view name, std::string_view script);

/// Called by main.
void install_sandbox();

}  // namespace test
