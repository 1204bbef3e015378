#include "tests/support/virtual_display.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

#include "tests/support/sandbox.h"

namespace test {

namespace {

/// A child that ends with the test. Its standard output goes to `output`, or nowhere when that is -1.
pid_t start_quietly(std::vector<const char*> command, int output) {
  command.push_back(nullptr);
  pid_t child = fork();
  if (child != 0) return child;
  prctl(PR_SET_PDEATHSIG, SIGTERM);  // A test that crashes leaves nothing behind.
  dup2(output < 0 ? open("/dev/null", O_WRONLY) : output, STDOUT_FILENO);
  dup2(open("/dev/null", O_WRONLY), STDERR_FILENO);
  execvp(command[0], const_cast<char* const*>(command.data()));
  _exit(127);
}

}  // namespace

VirtualDisplay::VirtualDisplay(Manager manager) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("cannot start Xvfb");
  // The server picks a free display itself, and prints its number once it takes connections.
  server_ = start_quietly(
      {"Xvfb", "-displayfd", "1", "-screen", "0", "1600x1000x24", "-nolisten", "tcp", "-noreset"}, ends[1]);
  if (server_ < 0) throw std::runtime_error("cannot start Xvfb");
  close(ends[1]);
  std::string number;
  for (char c; ::read(ends[0], &c, 1) == 1 && c != '\n';) number += c;
  close(ends[0]);
  if (number.empty()) throw std::runtime_error("Xvfb did not start");

  set_env("DISPLAY", ":" + number);
  set_env("GDK_BACKEND", "x11");
  set_env("DBUS_SESSION_BUS_ADDRESS", "disabled:");
  set_env("NO_AT_BRIDGE", "1");

  if (manager == Manager::openbox) {
    // Its settings come from the sandbox's empty home.
    manager_ = start_quietly({"openbox", "--sm-disable"}, -1);
    if (manager_ < 0) throw std::runtime_error("cannot start openbox");
  }
}

VirtualDisplay::~VirtualDisplay() {
  if (manager_ > 0) {
    kill(manager_, SIGTERM);
    waitpid(manager_, nullptr, 0);
  }
  kill(server_, SIGTERM);
  waitpid(server_, nullptr, 0);
}

}  // namespace test
