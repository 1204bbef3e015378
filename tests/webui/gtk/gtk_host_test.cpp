/*
 * Runs the demo program as a separate process and compares its exit code and its whole output with
 * what is expected. Both tests start it through run_demo and differ in the display that the
 * process finds: a virtual one in the first, none in the second.
 */
#include <gtest/gtest.h>

#include "platform/process.h"
#include "tests/support/sandbox.h"
#include "tests/support/virtual_display.h"

namespace {

platform::ProcessOutput run_demo() {
  // The toolkit keeps much for the life of the process.
  test::set_env("ASAN_OPTIONS", "detect_leaks=0");
  // A demo that hangs is stopped after 240 seconds. timeout then exits with 124, which neither
  // test accepts.
  return platform::run_program({"timeout", "240", WEBUI_DEMO}).value();
}

TEST(GtkHost, RendersTakesInputAndRunsScriptsInARealWindow) {
  test::VirtualDisplay display;
  platform::ProcessOutput demo = run_demo();
  EXPECT_EQ(demo.exit_code, 0) << demo.err;
  EXPECT_EQ(demo.out, R"(rendered: ["Clicked 0",true,"b","field"]
click: 110,25 in 10,15
seen at the click: round 1 of keys that the click must not overtake, typed at full speed
seen at the click: round 2 of keys that the click must not overtake, typed at full speed
seen at the click: round 3 of keys that the click must not overtake, typed at full speed
caret: ["typed at full speed end",20]
picture: ["field","data:image/png;base64,iVBORw0K"]
caret after a change before it: ["Oh, typed at full speed päste end",30]
after Enter: "taken on Enter"
after leaving: "taken on leaving"
tooltip: [193,true]
é😀 a😀by after é😀 a😀b
é😀 a😀zby after é😀 a😀by
w after é😀 a😀zby
thrown: failed: Error: no
syntax error reported
sent: {"late":"�é"}
link: https://example.com/
preview: "<a href=\"https://example.com/\">link</a>"
unmounted
)");
}

TEST(GtkHost, FailsWithoutADisplay) {
  // Pins GTK to X11, so that it cannot open the window on a running Wayland session instead.
  test::set_env("GDK_BACKEND", "x11");
  test::set_env("DISPLAY", std::nullopt);
  platform::ProcessOutput demo = run_demo();
  EXPECT_EQ(demo.exit_code, 1);
  EXPECT_EQ(demo.out, "there is no display to open the window on\n");
}

}  // namespace
