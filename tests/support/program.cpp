/*
 * Runs the built program, found through the INKHARBOUR_PROGRAM macro, and throws when run_program
 * gives an error.
 */
#include "tests/support/program.h"

#include "tests/support/results.h"

namespace test {

platform::Path program_path() { return INKHARBOUR_PROGRAM; }

platform::ProcessOutput run_inkharbour(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), program_path());
  return must(platform::run_program(arguments));
}

}  // namespace test
