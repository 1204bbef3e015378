#pragma once

namespace platform {

/// Sets the variables of the nearest `.env` file, in the current folder or above it, that the
/// environment does not have yet. A line is NAME=value, optionally after `export`; a value may be in
/// single quotes (taken as it is) or double quotes (with \n, \t, \" and \\), and # starts a comment.
/// Reading stops quietly at the first line that is none of these. Call it before starting threads.
void complete_environment_from_dotenv();

}  // namespace platform
