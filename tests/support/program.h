#pragma once

// The built `inkharbour`, run as its users run it. It inherits the test's sandbox. A test program that
// uses this needs `add_dependencies(<folder>_tests inkharbour)`.

#include <string>
#include <vector>

#include "platform/process.h"

namespace test {

platform::Path program_path();
/// Runs it to its end, with nothing on standard input.
platform::ProcessOutput run_inkharbour(std::vector<std::string> arguments);

}  // namespace test
