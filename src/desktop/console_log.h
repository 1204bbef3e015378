#pragma once

namespace inkharbour {

/// Sends the window libraries' log records to standard output: errors only, unless SPDLOG_LEVEL says
/// otherwise, and in colour unless NO_COLOR is set. Both variables are read now. Call it once.
void install_console_log();

}  // namespace inkharbour
