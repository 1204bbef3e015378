#include <signal.h>

#include <fmt/format.h>

#include <future>
#include <thread>

#include "base/text.h"
#include "platform/files.h"
#include "src/program/hearth.h"
#include "src/site/app_config.h"
#include "tests/support/fake_server.h"
#include "tests/support/mcp_client.h"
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

std::string output_of(const std::vector<std::string>& command) {
  return std::string(base::trim(must(platform::run_program(command)).out));
}

/// The program with its window open, until the test ends.
class RunningWindow {
 public:
  RunningWindow()
      : run_(std::async(std::launch::async, [this] {
               return platform::run_program(
                   {"sh", "-c", R"(echo $$ >"$1"; exec timeout 110 "$0")", test::program_path(), pid_file_});
             }).share()) {}

  ~RunningWindow() {
    std::optional<pid_t> pid;
    auto started = [&] {
      pid = base::parse_integer<pid_t>(base::trim(platform::read_text(pid_file_).value_or("")));
      return pid.has_value();
    };
    if (wait_until(started)) kill(*pid, SIGTERM);
  }

  /// False when the program ends first, or the patience runs out.
  bool wait_until(const std::function<bool()>& reached, std::chrono::seconds patience = 100s) const {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (run_.wait_for(50ms) != std::future_status::ready && std::chrono::steady_clock::now() < deadline) {
      if (reached()) return true;
    }
    return false;
  }

  /// Whether the program ended, with the code 0, within the patience.
  bool ended_well(std::chrono::seconds patience = 60s) const {
    if (run_.wait_for(patience) != std::future_status::ready) return false;
    const auto& run = run_.get();
    return run && run->exit_code == 0;
  }

  /// The window's id, once it is shown.
  std::string window() const {
    std::string id;
    wait_until([&] {
      id = output_of({"xdotool", "search", "--onlyvisible", "--name", "Inkharbour"});
      return !id.empty();
    });
    return id;
  }

 private:
  const Path pid_file_ = test::sandbox() / "pid";
  std::shared_future<Result<platform::ProcessOutput>> run_;
};

TEST(Desktop, OpensItsWindowOnTheOpenSite) {
  const test::VirtualDisplay display;
  must(save_app_config({.project_path = test::copy_fixture("field_notes")}));
  const Path library = test::sandbox() / "library-from-dotenv";
  test::write(test::sandbox() / ".env", "TOVELUND_LIBRARY=" + library.string() + "\n");
  test::set_env("TOVELUND_LIBRARY", std::nullopt);
  test::set_env("GTK_THEME", "Adwaita");

  const RunningWindow program;
  const std::string window = program.window();
  ASSERT_FALSE(window.empty());
  EXPECT_EQ(output_of({"xdotool", "getwindowname", window}), "Inkharbour " + std::string(app_version()));
  EXPECT_THAT(output_of({"xdotool", "getwindowgeometry", window}), HasSubstr("Geometry: 1280x800"));
  EXPECT_THAT(output_of({"xprop", "-id", window, "WM_NORMAL_HINTS"}), HasSubstr("minimum size: 900 by 600"));
  EXPECT_TRUE(program.wait_until([&] { return platform::is_folder(library); }))
      << "the posts were not mirrored";

  // The header has this colour once the page is drawn and has followed the desktop's light theme.
  const Path screenshot = test::program_path().replace_filename("window.png");
  EXPECT_TRUE(program.wait_until([&] {
    output_of({"import", "-window", window, "PNG24:" + screenshot.string()});
    return output_of({"convert", screenshot, "-format", "%[hex:p{20,20}]", "info:"}) == "FBF1E3";
  })) << "see "
      << screenshot;
}

TEST(Desktop, StacksTheBannersUnderTheHeaderAndAsksAtTheBottom) {
  const test::VirtualDisplay display;
  test::FakeServer maker;
  maker.on("GET", "/latest.json", test::Reply{.body = R"({"version": "0.1.62"})"});
  maker.on("GET", "/downloads/notice.json",
           test::Reply{.body = R"({"id": "n1", "text": "News from {app}"})"});
  test::set_env("TOVELUND_SITE_URL", maker.url());
  test::set_env("TOVELUND_UPDATE_URL", maker.url("/latest.json"));
  test::set_env("GTK_THEME", "Adwaita");

  const RunningWindow program;
  const std::string window = program.window();
  ASSERT_FALSE(window.empty());
  // The light theme's accent, in the update banner under the header's height, in the notice below it and
  // in the question at the bottom; the page's own colour between them.
  const Path screenshot = test::program_path().replace_filename("banners.png");
  const auto colour_at = [&](int x, int y) {
    return output_of({"convert", screenshot, "-format", fmt::format("%[hex:p{{{},{}}}]", x, y), "info:"});
  };
  EXPECT_TRUE(program.wait_until([&] {
    output_of({"import", "-window", window, "PNG24:" + screenshot.string()});
    return colour_at(5, 60) == "9A4A0A" && colour_at(5, 104) == "9A4A0A" && colour_at(5, 790) == "9A4A0A" &&
           colour_at(5, 400) != "9A4A0A";
  })) << "see "
      << screenshot;
  EXPECT_EQ(maker.requests().size(), 3) << "the manifest and the two notices";
}

/// The posts in a folder: a file that is still being written is none yet.
std::vector<std::string> posts_in(const Path& folder) {
  std::vector<std::string> posts;
  for (const std::string& name : test::files_in(folder)) {
    if (name.ends_with(".md")) posts.push_back(name);
  }
  return posts;
}

std::string text_if_there(const Path& file) { return platform::read_text(file).value_or(""); }

/// The window driven as a user does, with a window manager that gives it the focus, and keys typed at
/// the full speed of xdotool. The page handles them much more slowly, so each click in the typing tests
/// comes long before the page has seen the keys typed before it.
class RealWindow : public testing::Test {
 protected:
  RealWindow() {
    must(save_app_config({.project_path = site_}));
    test::set_env("GTK_THEME", "Adwaita");
    // The toolkit keeps much for the life of the process, which a sanitized build's exit would report.
    test::set_env("ASAN_OPTIONS", "detect_leaks=0");
  }

  void start() {
    program_.emplace();
    window_ = program_->window();
    ASSERT_FALSE(window_.empty());
    // Keys typed before the window manager has given the window the focus would go elsewhere.
    output_of({"xdotool", "windowactivate", "--sync", window_});
  }

  /// At a point of the window's inside, laid out at its first size.
  void click(int x, int y) {
    output_of(
        {"xdotool", "mousemove", "--window", window_, std::to_string(x), std::to_string(y), "click", "1"});
  }
  void type(const std::string& text) { output_of({"xdotool", "type", "--delay", "0", text}); }
  void key(const std::string& keys) { output_of({"xdotool", "key", keys}); }
  void move_pointer(int x, int y) {
    output_of({"xdotool", "mousemove", "--window", window_, std::to_string(x), std::to_string(y)});
  }

  bool eventually(const std::function<bool()>& reached) { return program_->wait_until(reached, 30s); }
  /// Closes the window as its manager's key does, and waits for the program to end.
  bool close_window() {
    key("alt+F4");
    return program_->ended_well();
  }

  /// About 300 characters, at the end of which the page is still far behind.
  static std::string typed_at_length() {
    std::string text;
    for (int round = 1; text.size() < 300; ++round) text += " " + typed_in_round(round);
    return text;
  }

  /// The page draws a tooltip dark, under the pointer and inside the window: here, Feedback's, over the
  /// light toolbar under the header.
  bool tooltip_shown() {
    const Path shot = test::sandbox() / "tooltip.png";
    output_of({"import", "-window", window_, "PNG24:" + shot.string()});
    return std::stod(output_of(
               {"convert", shot, "-crop", "380x14+880+48", "-format", "%[fx:mean]", "info:"})) < 0.45;
  }

  static std::string typed_in_round(int round) {
    return fmt::format("Round {} typed at full speed, 0123456789 abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMN.",
                       round);
  }

  const Path site_ = test::copy_fixture("field_notes");
  const test::VirtualDisplay display_{test::VirtualDisplay::Manager::openbox};

 private:
  std::optional<RunningWindow> program_;
  std::string window_;
};

constexpr int kRounds = 4;

TEST_F(RealWindow, TheEditorSavesEveryKeyTypedBeforeAClickOnAnotherPost) {
  const Path tides = site_ / "content/en/queue/tides.md";
  const Path lichens = site_ / "content/en/queue/lichens.md";
  std::string tides_text = test::read(tides);
  std::string lichens_text = test::read(lichens);
  start();
  click(90, 260);  // The first draft, which opens in the editor.
  for (int round = 1; round <= kRounds; ++round) {
    // The body, wherever the editor has scrolled it.
    click(400, 700);
    key("ctrl+End");
    type(" " + typed_in_round(round));
    (round % 2 ? tides_text : lichens_text) += " " + typed_in_round(round);
    click(90, round % 2 ? 338 : 260);
  }
  EXPECT_TRUE(eventually([&] {
    return test::read(tides) == tides_text && test::read(lichens) == lichens_text;
  })) << test::read(tides)
      << test::read(lichens);
}

TEST_F(RealWindow, TheEditorSavesEveryKeyTypedBeforeTheWindowManagerClosesTheWindow) {
  const Path tides = site_ / "content/en/queue/tides.md";
  const std::string tides_text = test::read(tides);
  start();
  click(90, 260);
  click(400, 700);
  key("ctrl+End");
  type(typed_at_length());
  ASSERT_TRUE(close_window());
  EXPECT_EQ(test::read(tides), tides_text + typed_at_length());
}

TEST_F(RealWindow, ANetworkPostsEditAndItsNewPostFormKeepEveryKeyTypedBeforeTheWindowCloses) {
  const Path walks = site_ / "content/en/linkedin/queue/walks.md";
  start();
  click(284, 62);   // LinkedIn
  click(62, 173);   // Its one post.
  click(944, 162);  // "Edit", which gives the box the focus.
  key("ctrl+End");
  type(typed_at_length());
  ASSERT_TRUE(close_window());
  EXPECT_EQ(test::read(walks),
            "---\ntopic: Spring walks\nstatus: draft\n---\nOur spring walks start on Saturday." +
                typed_at_length());

  start();
  click(284, 62);
  click(400, 280);  // "+ New LinkedIn post"
  type(typed_at_length());
  ASSERT_TRUE(close_window());
  // Offered back at the next start, under a line that says so: saved as a post, it is whole.
  start();
  click(284, 62);
  click(400, 559);  // "Save draft"
  const Path queue = walks.parent_path();
  std::string saved;
  EXPECT_TRUE(eventually([&] {
    for (const std::string& name : posts_in(queue)) {
      if (name != "walks.md") saved = text_if_there(queue / name);
    }
    return !saved.empty();
  }));
  EXPECT_THAT(saved, testing::EndsWith("---\n\n" + std::string(base::trim(typed_at_length()))));
}

TEST_F(RealWindow, AnAssistantsChangeWhileTheUserTypesIsKeptWithEveryKey) {
  const Path tides = site_ / "content/en/queue/tides.md";
  const std::string tides_text = test::read(tides);
  const std::string front_matter = tides_text.substr(0, tides_text.find("\n---\n") + 5);
  const std::string body = tides_text.substr(front_matter.size());
  start();
  click(90, 260);
  click(400, 700);
  key("ctrl+End");
  // Long enough that the window cannot save before the assistant has written: the page is far behind.
  type(typed_at_length());
  // The assistant adds a paragraph to the text as the file has it.
  std::string on_disk = test::read(tides).substr(front_matter.size());
  on_disk.erase(0, on_disk.find_first_not_of('\n'));
  const auto answer = must(test::McpSite{site_}.call(
      "update_post", {{"filename", "tides.md"}, {"body", "Spring tide.\n\n" + on_disk}}));
  EXPECT_TRUE(answer.contains("updated")) << answer;
  type(typed_in_round(2) + typed_in_round(3));
  const std::string merged = front_matter + "\nSpring tide.\n\n" + body.substr(1) + typed_at_length() +
                             typed_in_round(2) + typed_in_round(3);
  EXPECT_TRUE(eventually([&] { return test::read(tides) == merged; })) << test::read(tides);
  ASSERT_TRUE(close_window());
  EXPECT_EQ(test::read(tides), merged);
  EXPECT_FALSE(platform::is_folder(must(app_data_folder()) / "unsaved")) << "nothing collided";
}

TEST_F(RealWindow, TheNewPostFormTakesTheWholeTitle) {
  start();
  for (int round = 1; round <= kRounds; ++round) {
    click(400, 177);
    type(typed_in_round(round));
    click(326, 440);  // "or write it yourself", which opens the new draft in the editor.
    click(327, 102);  // "+ New post"
  }
  const Path queue = site_ / "content/en/queue";
  EXPECT_TRUE(eventually([&] { return posts_in(queue).size() == 2 + kRounds; }));
  std::string titles;
  for (const std::string& name : posts_in(queue)) titles += test::read(queue / name);
  for (int round = 1; round <= kRounds; ++round) {
    EXPECT_THAT(titles, HasSubstr("title: \"" + typed_in_round(round) + "\"\n"));
  }
}

TEST_F(RealWindow, ANetworkPostIsSavedWithEveryKeyTypedBeforeSaveDraft) {
  start();
  click(284, 62);  // LinkedIn
  for (int round = 1; round <= kRounds; ++round) {
    // Its first line names the file, which the form names in a line above "Save draft" from then on.
    click(400, 280);
    type(fmt::format("Round {}", round));
    key("Return");
    type(typed_in_round(round));
    click(400, round == 1 ? 511 : 542);  // "Save draft", which empties the box for the next post.
  }
  const Path queue = site_ / "content/en/linkedin/queue";
  const auto saved = [&](int round) {
    return text_if_there(queue / fmt::format("round-{}.md", round))
        .ends_with(fmt::format("---\n\nRound {}\n{}", round, typed_in_round(round)));
  };
  EXPECT_TRUE(eventually([&] {
    for (int round = 1; round <= kRounds; ++round) {
      if (!saved(round)) return false;
    }
    return true;
  })) << base::join(test::files_in(queue), " ");
  for (int round = 1; round <= kRounds; ++round) {
    EXPECT_TRUE(saved(round)) << text_if_there(queue / fmt::format("round-{}.md", round));
  }
  EXPECT_EQ(posts_in(queue).size(), 1 + kRounds);
}

TEST_F(RealWindow, TheNewPostFormKeepsEveryKeyTypedBeforeTheWindowClosesAlsoOverAnOpenList) {
  const Path kept = must(app_data_folder()) / "new-posts/blog.json";
  for (const bool list_open : {false, true}) {
    start();
    click(400, 177);  // The new post's title.
    type(typed_at_length());
    if (list_open) click(97, 62);  // The site switcher, whose list stays open.
    ASSERT_TRUE(close_window()) << list_open;
    EXPECT_THAT(text_if_there(kept), HasSubstr("\"title\": \"" + typed_at_length() + "\"")) << list_open;
    must(platform::remove_file(kept));
  }
}

TEST_F(RealWindow, APublishTimeTypedAtFullSpeedIsTheOneStored) {
  const Path plan = site_ / ".inkharbour/plan.json";
  start();
  click(90, 260);   // The first draft, tides.md.
  click(430, 393);  // Publish on, empty.
  type("2031-12-29 07:41");
  key("Return");
  EXPECT_TRUE(
      eventually([&] { return platform::is_file(plan) && test::read(plan).contains("\"en/tides.md\""); }));
  EXPECT_THAT(test::read(plan), HasSubstr("\"publish_at\": \"2031-12-29T07:41\""));
}

TEST_F(RealWindow, ATooltipStaysAwayFromWhatItsClickChanged) {
  // Feedback finds no browser, which the list says.
  test::fake_program("xdg-open", "echo \"xdg-open: no method available for opening '$1'\" >&2; exit 3");
  start();
  move_pointer(700, 300);
  std::this_thread::sleep_for(1s);
  click(1228, 21);
  // Past the page's delay for tooltips.
  std::this_thread::sleep_for(2500ms);
  EXPECT_FALSE(tooltip_shown());
  move_pointer(1222, 22);
  EXPECT_TRUE(eventually([&] { return tooltip_shown(); })) << "the pointer moved: its tooltip is due";
}

class DesktopWithoutDisplay : public testing::Test {
 protected:
  DesktopWithoutDisplay() {
    test::set_env("GDK_BACKEND", "x11");
    for (const char* name : {"DISPLAY", "SPDLOG_LEVEL", "NO_COLOR"}) test::set_env(name, std::nullopt);
    // The toolkit keeps much for the life of the process.
    test::set_env("ASAN_OPTIONS", "detect_leaks=0");
  }
};

TEST_F(DesktopWithoutDisplay, AnyOtherFirstArgumentAsksForTheWindow) {
  for (const char* argument : {"MCP", "mcp2", "publish_due", "Publish-due", "-"}) {
    const auto run = test::run_inkharbour({argument, "mcp"});
    EXPECT_EQ(run.exit_code, 1) << argument;
    EXPECT_EQ(run.err, "inkharbour: there is no display to open the window on\n") << argument;
  }
}

TEST_F(DesktopWithoutDisplay, LogsTheToolkitsRecordsAsTheEnvironmentSays) {
  auto log = [] { return test::run_inkharbour({}).out; };
  test::set_env("GTK_MODULES", "no-such-module");
  test::write(test::sandbox() / ".env", "SPDLOG_LEVEL=info\n");
  EXPECT_EQ(log(), "");
  test::set_env("SPDLOG_LEVEL", "chatty");
  EXPECT_EQ(log(), "");

  test::set_env("SPDLOG_LEVEL", "info");
  EXPECT_THAT(log(), HasSubstr("Gtk: Failed to load module"));
  test::set_env("NO_COLOR", "");
  EXPECT_THAT(log(), HasSubstr("\x1b["));
  test::set_env("NO_COLOR", "1");
  EXPECT_THAT(log(), Not(HasSubstr("\x1b[")));
}

}  // namespace
}  // namespace inkharbour
