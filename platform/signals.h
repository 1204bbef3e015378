#pragma once

namespace platform {

/// From now on, writing to a pipe that nobody reads fails instead of ending the process. The programs
/// it starts are not affected.
void survive_closed_pipes();

}  // namespace platform
