// Stands in for an installed copy of the program in the test of a whole update. It shows the banners in
// a window without a display, checks for an update as the window does, and appends what the update
// banner says to $STAND_IN_LOG. With --install it clicks "Install & restart" and waits for the window
// to close. Its version is in version.txt beside it, so that the update can change it.

#include <chrono>
#include <string>
#include <string_view>

#include "base/text.h"
#include "hearthframe/src/identity.h"
#include "hearthframe/src/ui/banners.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/process.h"
#include "src/program/hearth.h"
#include "webui/headless/headless_host.h"
#include "webui/webui.h"

namespace {

using namespace std::chrono_literals;

void log(const std::string& line) {
  (void)platform::append_to_file(platform::env_or("STAND_IN_LOG", "stand-in.log"), line + "\n");
}

std::string update_banner(const webui::HeadlessHost& page) {
  const char* text = ".hearth-banners .hearth-banner-text";
  return page.has(text) ? page.find(text).text() : "no offer";
}

}  // namespace

int main(int argc, char** argv) {
  const auto program = platform::running_program();
  const std::string version(
      base::trim(platform::read_text(program->parent_path() / "version.txt").value_or("unknown")));
  hearthframe::register_app({.id = "inkharbour",
                             .name = "Inkharbour",
                             .version = version,
                             .data_id = "vellum-quire",
                             .http = inkharbour::http_request});

  webui::HeadlessHost page(webui::component(hearthframe::Banners, {}));
  page.advance(3s);
  log(version + " started: " + update_banner(page));
  if (argc < 2 || argv[1] != std::string_view("--install")) return 0;

  page.find_text("Install & restart").click();
  for (int step = 0; step < 1000 && !page.window_closed(); ++step) page.advance(200ms);
  log(version + (page.window_closed() ? " closed for the update" : " stayed: " + update_banner(page)));
  return 0;
}
