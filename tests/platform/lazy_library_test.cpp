/*
 * Looks up functions by name in the C library and in one that does not exist. A failed lookup ends
 * the process with a message that names what is missing, hence the death tests.
 */
#include "platform/lazy_library.h"

#include <gtest/gtest.h>

#include <cstring>

namespace platform {
namespace {

LazyLibrary c_library("libc.so.6");
// Constructing it must not fail, or no test here could run.
LazyLibrary missing_library("libinkharbour-missing.so.0");

TEST(LazyLibrary, FindsTheFunctionOfItsDeclaration) {
  EXPECT_EQ(PLATFORM_LAZY(c_library, strlen)("four"), 4u);
  EXPECT_EQ(c_library.function("strlen"), c_library.function("strlen"));
}

TEST(LazyLibraryDeathTest, NamesWhatIsMissing) {
  EXPECT_DEATH(missing_library.function("anything"), "inkharbour: libinkharbour-missing.so.0");
  EXPECT_DEATH(c_library.function("no_such_function_anywhere"), "no_such_function_anywhere");
}

}  // namespace
}  // namespace platform
