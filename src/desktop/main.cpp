// The window's program, which `inkharbour` starts in its place when no mode is asked for.

#include "platform/process.h"
#include "src/desktop/desktop.h"
#include "src/program/hearth.h"

int main() {
  hearthframe::AppIdentity identity = inkharbour::app_identity();
  // An update replaces and restarts the program that the user starts, which started this one.
  if (const auto self = platform::running_program()) identity.program = self->parent_path() / "inkharbour";
  hearthframe::register_app(std::move(identity));
  return inkharbour::run_desktop();
}
