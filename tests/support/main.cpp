/*
 * Sets up GoogleMock, adds the sandbox listener and runs the tests.
 */
#include <gmock/gmock.h>

#include "tests/support/sandbox.h"

int main(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
  test::install_sandbox();
  return RUN_ALL_TESTS();
}
