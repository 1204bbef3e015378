/*
 * Turns the command line into one mode and runs it, the result being the exit code. That is 0
 * after help, version or the tool server, 2 for refused arguments, 1 when the window can't start,
 * and whatever `publish_due` returns for that mode.
 */
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string_view>
#include <vector>

#include "platform/dotenv.h"
#include "platform/process.h"
#include "src/mcp/server.h"
#include "src/program/command_line.h"
#include "src/program/hearth.h"
#include "src/publishing/publish_due.h"

namespace {

// The window lives in a program of its own beside this one, so that the headless modes load no
// window libraries. It takes this process's place, arguments and all.
int open_window(char** argv) {
  const auto self = platform::running_program();
  const platform::Path window = (self ? self->parent_path() : platform::Path(".")) / "inkharbour-window";
  ::execv(window.c_str(), argv);
  // `execv` returns only when it fails, so reaching this line already means there is no window.
  std::cerr << "inkharbour: couldn't start the window, " << window.native() << ": " << std::strerror(errno)
            << '\n';
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // The program's own name is skipped. With argc 3 the words are argv[1] and argv[2]; with argc 0
  // the `min` keeps the range empty instead of reversed.
  const std::vector<std::string_view> words(argv + std::min(argc, 1), argv + argc);
  const inkharbour::Command command = inkharbour::read_command_line(words);

  switch (command.mode) {
    case inkharbour::Mode::help: std::cout << inkharbour::usage_text(); return 0;
    case inkharbour::Mode::version: std::cout << inkharbour::version_text(); return 0;
    case inkharbour::Mode::refused:
      std::cerr << "inkharbour: " << command.complaint << "\n" << inkharbour::usage_text();
      return 2;
    case inkharbour::Mode::window: return open_window(argv);
    case inkharbour::Mode::mcp:
      hearthframe::register_app(inkharbour::app_identity());
      platform::complete_environment_from_dotenv();
      inkharbour::run_mcp_server();
      return 0;
    case inkharbour::Mode::publish_due:
      hearthframe::register_app(inkharbour::app_identity());
      return inkharbour::publish_due(command.site);
  }
  return 1;
}
