/*
 * Runs the real program as a child process, first with a virtual display and then with none, and
 * judges it from outside. With a display, X tools look for the window, read its title and size and
 * photograph it while another thread waits for the program to end. Without one, the exit code and
 * the output are compared. Settings reach the child through the environment and files in the
 * sandbox, so a test puts them in place before it starts the program.
 */
#include <signal.h>

#include <future>

#include "base/text.h"
#include "platform/files.h"
#include "src/site/app_config.h"
#include "src/hearth.h"
#include "tests/support/program.h"
#include "tests/support/results.h"
#include "tests/support/sandbox.h"
#include "tests/support/virtual_display.h"

namespace inkharbour {
namespace {

using namespace std::chrono_literals;
using platform::Path;
using test::must;
using testing::HasSubstr;
using testing::Not;

// The exit code is not looked at, so a search that finds no window gives an empty string, which
// callers can poll on.
std::string output_of(const std::vector<std::string>& command) {
  return std::string(base::trim(must(platform::run_program(command)).out));
}

/// The program with its window open, until the test ends.
class RunningWindow {
 public:
  RunningWindow()
      : run_(std::async(std::launch::async, [this] {
          // In the script $0 is the program and $1 the pid file. The shell writes its own id and
          // then becomes timeout through exec, so the id stays valid, and timeout passes a SIGTERM
          // on to the program. The limit of 110 seconds ends a program that nobody stops.
          return platform::run_program(
              {"sh", "-c", R"(echo $$ >"$1"; exec timeout 110 "$0")", test::program_path(), pid_file_});
        })) {}

  // The test may end before the shell has written its id, so this waits for a number in the file.
  // If the program is already gone, no signal is sent. Destroying run_ afterwards blocks until the
  // child has ended, as futures from std::async do.
  ~RunningWindow() {
    std::optional<pid_t> pid;
    auto started = [&] {
      pid = base::parse_integer<pid_t>(base::trim(platform::read_text(pid_file_).value_or("")));
      return pid.has_value();
    };
    if (wait_until(started)) kill(*pid, SIGTERM);
  }

  /// False when the program ends first.
  bool wait_until(const std::function<bool()>& reached) const {
    // The wait on the future is both the pause between two checks and the test for an early end.
    while (run_.wait_for(50ms) != std::future_status::ready) {
      if (reached()) return true;
    }
    return false;
  }

 private:
  // Declared before run_, because the thread that run_ starts reads this path at once.
  const Path pid_file_ = test::sandbox() / "pid";
  std::future<Result<platform::ProcessOutput>> run_;
};

TEST(Desktop, OpensItsWindowOnTheOpenSite) {
  // Declared before the program, so it is destroyed after it and the window does not lose its
  // display while open.
  const test::VirtualDisplay display;
  must(save_app_config({.project_path = test::copy_fixture("field_notes")}));
  const Path library = test::sandbox() / "library-from-dotenv";
  test::write(test::sandbox() / ".env", "TOVELUND_LIBRARY=" + library.string() + "\n");
  // With the variable gone from the environment, the library's path can come from the .env file.
  test::set_env("TOVELUND_LIBRARY", std::nullopt);
  test::set_env("GTK_THEME", "Adwaita");

  const RunningWindow program;
  std::string window;
  ASSERT_TRUE(program.wait_until([&] {
    window = output_of({"xdotool", "search", "--onlyvisible", "--name", "Inkharbour"});
    return !window.empty();
  }));
  EXPECT_EQ(output_of({"xdotool", "getwindowname", window}), "Inkharbour " + std::string(app_version()));
  EXPECT_THAT(output_of({"xdotool", "getwindowgeometry", window}), HasSubstr("Geometry: 1280x800"));
  EXPECT_THAT(output_of({"xprop", "-id", window, "WM_NORMAL_HINTS"}), HasSubstr("minimum size: 900 by 600"));
  EXPECT_TRUE(program.wait_until([&] { return platform::is_folder(library); }))
      << "the posts were not mirrored";

  // The header has this colour once the page is drawn and has followed the desktop's light theme.
  const Path screenshot = test::program_path().replace_filename("window.png");
  // Every attempt takes a new picture and compares the pixel at 20,20, since the first ones may
  // show a page not yet drawn.
  EXPECT_TRUE(program.wait_until([&] {
    output_of({"import", "-window", window, "PNG24:" + screenshot.string()});
    return output_of({"convert", screenshot, "-format", "%[hex:p{20,20}]", "info:"}) == "FBF1E3";
  })) << "see "
      << screenshot;
}

class DesktopWithoutDisplay : public testing::Test {
 protected:
  DesktopWithoutDisplay() {
    // Holds GTK to X11; otherwise it could open the window on a Wayland session although DISPLAY
    // is unset.
    test::set_env("GDK_BACKEND", "x11");
    for (const char* name : {"DISPLAY", "SPDLOG_LEVEL", "NO_COLOR"}) test::set_env(name, std::nullopt);
    // The toolkit keeps much for the life of the process.
    test::set_env("ASAN_OPTIONS", "detect_leaks=0");
  }
};

TEST_F(DesktopWithoutDisplay, AnyOtherFirstArgumentAsksForTheWindow) {
  // Near misses of the real commands: other case, an extra character, an underscore for the
  // hyphen. The "mcp" that follows must not count either, as it is not the first argument. The
  // message about the display proves that the program went for the window.
  for (const char* argument : {"MCP", "mcp2", "publish_due", "Publish-due", "-"}) {
    const auto run = test::run_inkharbour({argument, "mcp"});
    EXPECT_EQ(run.exit_code, 1) << argument;
    EXPECT_EQ(run.err, "inkharbour: there is no display to open the window on\n") << argument;
  }
}

TEST_F(DesktopWithoutDisplay, LogsTheToolkitsRecordsAsTheEnvironmentSays) {
  auto log = [] { return test::run_inkharbour({}).out; };
  // A module that cannot be found makes GTK log a message at start, which gives the test a record
  // to look for.
  test::set_env("GTK_MODULES", "no-such-module");
  test::write(test::sandbox() / ".env", "SPDLOG_LEVEL=info\n");
  // The level in .env has no effect here, and neither has an unknown level in the environment
  // below: both leave the output empty.
  EXPECT_EQ(log(), "");
  test::set_env("SPDLOG_LEVEL", "chatty");
  EXPECT_EQ(log(), "");

  test::set_env("SPDLOG_LEVEL", "info");
  EXPECT_THAT(log(), HasSubstr("Gtk: Failed to load module"));
  // An empty NO_COLOR counts as not set, so the escape codes stay; a value such as "1" removes
  // them.
  test::set_env("NO_COLOR", "");
  EXPECT_THAT(log(), HasSubstr("\x1b["));
  test::set_env("NO_COLOR", "1");
  EXPECT_THAT(log(), Not(HasSubstr("\x1b[")));
}

}  // namespace
}  // namespace inkharbour
