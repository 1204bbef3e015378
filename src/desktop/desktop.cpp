#include "src/desktop/desktop.h"

#include <iostream>
#include <thread>

#include "hearthframe/src/open.h"
#include "platform/dotenv.h"
#include "src/desktop/console_log.h"
#include "src/program/hearth.h"
#include "src/screens/layout/app.h"
#include "webui/gtk/gtk_host.h"

namespace inkharbour {

int run_desktop() {
  // In this order: a .env file that happens to lie above the current folder has no say in the logging.
  install_console_log();
  platform::complete_environment_from_dotenv();

  const auto closed =
      webui::run_window({.title = window_title(),
                         .width = 1280,
                         .height = 800,
                         .min_width = 900,
                         .min_height = 600,
                         // Where no screen takes links; it waits for the desktop's verdict.
                         .open_url =
                             [](const std::string& url) {
                               std::thread([url] { (void)hearthframe::open_url(url); }).detach();
                             }},
                        webui::component(App));
  if (closed) return 0;
  std::cerr << kAppId << ": " << closed.error().full() << '\n';
  return 1;
}

}  // namespace inkharbour
