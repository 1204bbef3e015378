#include "tests/support/recorded_program.h"

#include <fmt/core.h>

#include <stdexcept>
#include <thread>

#include "base/text.h"
#include "platform/files.h"
#include "tests/support/results.h"
#include "tests/support/sandbox.h"

namespace test {

RecordedProgram::RecordedProgram(std::string_view name, std::string_view prelude)
    : record_(sandbox() / fmt::format("{}.started", name)),
      // Starts that come at once take turns, each waiting until the test has read the one before.
      path_(fake_program(name, fmt::format("{1}\n"
                                           "for argument; do printf '%s\\n' \"$argument\"; done >'{0}.'$$\n"
                                           "until mkdir '{0}.turn' 2>/dev/null; do sleep 0.01; done\n"
                                           "while [ -e '{0}' ]; do sleep 0.01; done\n"
                                           "mv '{0}.'$$ '{0}'\n"
                                           "rmdir '{0}.turn'\n",
                                           record_.string(), prelude))) {}

std::vector<std::string> RecordedProgram::next_start() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!platform::path_exists(record_)) {
    if (std::chrono::steady_clock::now() > deadline)
      throw std::runtime_error(path_.string() + " never started");
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  const std::string record = read(record_);
  must(platform::remove_file(record_));
  const auto arguments = base::lines(record);
  return {arguments.begin(), arguments.end()};
}

}  // namespace test
