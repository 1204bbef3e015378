// Lines as an assistant sends them to the MCP server, the media library's tools included (on a
// library folder of the fuzzer's own): every answer is one JSON-RPC object on one line.

#include <stdlib.h>

#include <filesystem>
#include <sstream>

#include "base/json.h"
#include "base/text.h"
#include "fuzz/property.h"
#include "hearthframe/src/identity.h"
#include "hearthframe/src/mcp.h"

namespace {

std::filesystem::path scratch;

hearthframe::ToolSchema echo_schema() { return {"Gives back its arguments.", {}, {}}; }

hearthframe::ToolOutcome echo_arguments(const base::Json& arguments) {
  if (arguments.is_null()) return fail("no arguments");
  return base::Json{{"arguments", arguments}};
}

constexpr hearthframe::Tool kTools[] = {
    {"echo", echo_schema, echo_arguments, hearthframe::ToolAccess::reads}};

const hearthframe::McpServerInfo kInfo{
    .name = "inkharbour", .version = "0", .instructions = "Fuzzing.", .tools = kTools, .library_tools = true};

hearthframe::ToolOutcome echo(const hearthframe::ToolCall& call) { return echo_arguments(call.arguments); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char folder[] = "/tmp/inkharbour-fuzz-XXXXXX";
  scratch = mkdtemp(folder);
  // The fuzzer ends by exit(), so the folder goes with the process rather than piling up in /tmp.
  atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
  });
  // Nothing may reach the real home folder or library.
  setenv("HOME", scratch.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (scratch / "config").c_str(), 1);
  setenv("XDG_DATA_HOME", (scratch / "data").c_str(), 1);
  setenv("TOVELUND_LIBRARY", (scratch / "library").c_str(), 1);
  hearthframe::register_app({.id = "inkharbour", .name = "Inkharbour", .version = "0", .data_id = "vellum-quire"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in{std::string(input_text(data, size))};
  std::ostringstream out;
  hearthframe::mcp_server_loop(kInfo, echo, in, out);

  const std::string answers = out.str();
  for (const auto line : base::lines(answers)) {
    const auto reply = base::parse_json(line);
    FUZZ_EXPECT(reply && reply->is_object(), "each answer is a JSON object on its own line");
    FUZZ_EXPECT(base::member(*reply, "jsonrpc") == "2.0", "each answer is JSON-RPC 2.0");
  }
  // What a tool wrote must not pile up from one input to the next.
  std::error_code ignored;
  std::filesystem::remove_all(scratch / "library", ignored);
  std::filesystem::remove_all(scratch / "config", ignored);
  std::filesystem::remove_all(scratch / "data", ignored);
  return 0;
}
