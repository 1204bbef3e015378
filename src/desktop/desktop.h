#pragma once

namespace inkharbour {

/// The desktop mode: shows the window until it is closed, and gives the exit code.
int run_desktop();

}  // namespace inkharbour
