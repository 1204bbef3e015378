#pragma once

// What a crash leaves behind is tested with a build of the program that ends at a chosen change to the
// file system (tests/cli/cut_off_program/): with this variable set to N, it ends at once, with
// kCutOffExitCode, when it is about to make its Nth change. The program that ships has no such hook.

namespace test {

inline constexpr const char* kCutOffVariable = "INKHARBOUR_EXIT_AT_FILE_CHANGE";
inline constexpr int kCutOffExitCode = 86;

}  // namespace test
