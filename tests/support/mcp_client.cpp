/*
 * Drives the program's mcp command through layered helpers: McpSite::call fills in the site's
 * arguments for call_tool, which wraps them in a mcp_request, which sends one line through
 * mcp_exchange.
 */
#include "tests/support/mcp_client.h"

#include "base/text.h"
#include "tests/support/program.h"
#include "tests/support/results.h"
#include "tests/support/sandbox.h"

namespace test {

using base::Json;

std::vector<std::string> mcp_exchange(std::string_view input) {
  const auto input_file = sandbox() / "mcp-input";
  write(input_file, input);
  // The shell gets the program as $0 and the input file as $1, so neither path needs quoting in
  // the script.
  const auto run =
      must(platform::run_program({"/bin/sh", "-c", R"(exec "$0" mcp <"$1")", program_path(), input_file}));
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.err, "");
  const auto lines = base::lines(run.out);
  return {lines.begin(), lines.end()};
}

Json mcp_request(std::string_view method, const Json& params) {
  const Json request = {{"jsonrpc", "2.0"}, {"id", 1}, {"method", method}, {"params", params}};
  const auto answers = mcp_exchange(base::compact_json(request) + "\n");
  // EXPECT_EQ only records a wrong count; with no answer at all, at(0) throws and ends the test.
  EXPECT_EQ(answers.size(), 1u);
  return must(base::parse_json(answers.at(0))).at("result");
}

Result<Json> call_tool(std::string_view name, const Json& arguments) {
  const auto result = mcp_request("tools/call", {{"name", name}, {"arguments", arguments}});
  const std::string text = result.at("content").at(0).at("text");
  // An error that the tool reports becomes a failed Result, so that a test can expect it.
  if (result.at("isError")) return fail(text);
  auto answer = must(base::parse_json(text));
  // Long answers are put together from written pieces: the whole stays compact, keys in byte order.
  EXPECT_EQ(base::compact_json(answer), text) << name;
  return answer;
}

Result<Json> McpSite::call(std::string_view tool, Json arguments) const {
  // emplace leaves a key that the caller gave as it is.
  arguments.emplace("project", folder.string());
  arguments.emplace("lang", lang);
  return call_tool(tool, arguments);
}

Result<Json> McpSite::call(std::string_view tool, const char* arguments) const {
  return call(tool, must(base::parse_json(arguments)));
}

}  // namespace test
