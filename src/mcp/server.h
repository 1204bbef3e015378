#pragma once

namespace inkharbour {

/// The `mcp` mode: serves an assistant on standard input and output until the input ends.
void run_mcp_server();

}  // namespace inkharbour
