#include "tests/support/virtual_display.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "tests/support/sandbox.h"

namespace test {

VirtualDisplay::VirtualDisplay() {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0 || (server_ = fork()) < 0) throw std::runtime_error("cannot start Xvfb");
  if (server_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);  // A test that crashes leaves no server behind.
    dup2(ends[1], STDOUT_FILENO);
    dup2(open("/dev/null", O_WRONLY), STDERR_FILENO);
    // The server picks a free display itself, and prints its number once it takes connections.
    execlp("Xvfb", "Xvfb", "-displayfd", "1", "-screen", "0", "1600x1000x24", "-nolisten", "tcp", "-noreset",
           nullptr);
    _exit(127);
  }
  close(ends[1]);
  std::string number;
  for (char c; ::read(ends[0], &c, 1) == 1 && c != '\n';) number += c;
  close(ends[0]);
  if (number.empty()) throw std::runtime_error("Xvfb did not start");

  set_env("DISPLAY", ":" + number);
  set_env("GDK_BACKEND", "x11");
  set_env("DBUS_SESSION_BUS_ADDRESS", "disabled:");
  set_env("NO_AT_BRIDGE", "1");
}

VirtualDisplay::~VirtualDisplay() {
  kill(server_, SIGTERM);
  waitpid(server_, nullptr, 0);
}

}  // namespace test
