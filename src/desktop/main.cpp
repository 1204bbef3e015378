// The window's program, which `inkharbour` starts in its place when no mode is asked for.

#include "src/desktop/desktop.h"
#include "src/hearth.h"

int main() {
  hearthframe::register_app(inkharbour::app_identity());
  return inkharbour::run_desktop();
}
