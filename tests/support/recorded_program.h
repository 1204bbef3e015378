#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/paths.h"

namespace test {

/// Stands in for a program that the code under test starts and leaves running, such as xdg-open.
class RecordedProgram {
 public:
  /// Puts the stand-in first on PATH. `prelude` is shell script that runs first, and may exit to keep a
  /// call off the record.
  explicit RecordedProgram(std::string_view name, std::string_view prelude = "");

  const platform::Path& path() const { return path_; }
  /// Waits for the next start, and gives its arguments. A start that never comes fails the test.
  std::vector<std::string> next_start();

 private:
  platform::Path record_;
  platform::Path path_;
};

}  // namespace test
