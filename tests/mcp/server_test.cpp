/*
 * Tests the MCP server's line protocol: one JSON message on each input line, one line for each
 * answer, and silence for what needs none. The plain tests feed text to the server and compare the
 * lines it writes, down to the order of keys. The McpCalls tests run tools on a site and look at
 * their effects: files, the media library, and the server's own input and output while a site's
 * command runs or after the reader has gone.
 */
#include <fmt/format.h>

#include "base/text.h"
#include "src/program/hearth.h"
#include "tests/mcp/site_test.h"
#include "tests/support/program.h"

namespace test {
namespace {

using base::Json;
using testing::ElementsAre;
using testing::IsEmpty;

// The id is put in as raw JSON, so a text id has to bring its own quotes.
std::string ping(std::string_view id) { return fmt::format(R"({{"id":{},"method":"ping"}})", id); }
// Keys are in alphabetical order because the server writes them so and the lines are compared as
// text.
std::string pong(std::string_view id) {
  return fmt::format(R"({{"id":{},"jsonrpc":"2.0","result":{{}}}})", id);
}

// Brackets inside brackets, valid JSON at any depth above zero, to find where the parser stops.
std::string nested(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// The name goes inside a JSON string and must already be escaped, as in the a\nb row below.
std::string no_tool(std::string_view name) {
  return fmt::format(
      R"({{"id":1,"jsonrpc":"2.0","result":{{"content":[{{"text":"no tool {}","type":"text"}}],"isError":true}}}})",
      name);
}

TEST(McpServer, AnswersEachLineInOrder) {
  const std::string not_json = R"({"error":{"code":-32700,"message":"not JSON"},"id":null,"jsonrpc":"2.0"})";
  // Marks a line that must get no answer at all; an empty line in the output would be a failure.
  const std::string none;
  const std::string long_id = '"' + std::string(100'000, 'a') + '"';
  // Ids pass through the parser rather than being echoed: 1.50 returns as 1.5, object keys are
  // sorted, and of two ids the last counts. Blank lines, arrays, responses and notifications get
  // no answer. Nesting of 127 is still read and 128 is not JSON; nor is a line with a byte order
  // mark or with text after the message. A message with both method and result is a request.
  const std::pair<std::string, std::string> exchanges[] = {
      {R"({"jsonrpc":"2.0","id":1,"method":"ping"})", pong("1")},
      {ping("null"), pong("null")},
      {ping(R"("é")") + "\r\r", pong(R"("é")")},
      {ping("1.50"), pong("1.5")},
      {ping(R"({"b":[-1],"a":2})"), pong(R"({"a":2,"b":[-1]})")},
      {ping(long_id), pong(long_id)},
      {R"({"id":1,"id":2,"method":"ping"})", pong("2")},

      {"", none},
      {" \t\u00a0\r", none},
      {"{}", none},
      {"[" + ping("1") + "]", none},
      {"[" + ping("1") + "," + ping("2") + "]", none},
      {"[]", none},
      {R"({"jsonrpc":"2.0","id":27,"result":{}})", none},
      {R"({"id":27,"error":{"code":-32601,"message":"no"}})", none},
      {R"({"id":27,"result":null})", none},
      {R"("id")", none},
      {R"({"jsonrpc":"2.0","method":"notifications/initialized"})", none},
      {nested(127), none},

      {nested(128), not_json},
      {"hello", not_json},
      {"\ufeff" + ping("1"), not_json},
      {ping("1") + " x", not_json},
      {ping("1") + '\0' + "x", not_json},
      {R"({"id":1,"method":"resources/list"})",
       R"({"error":{"code":-32601,"message":"no method resources/list"},"id":1,"jsonrpc":"2.0"})"},
      {R"({"id":1,"method":7})",
       R"({"error":{"code":-32601,"message":"no method "},"id":1,"jsonrpc":"2.0"})"},
      {R"({"id":1})", R"({"error":{"code":-32601,"message":"no method "},"id":1,"jsonrpc":"2.0"})"},
      {R"({"id":1,"method":"ping","result":{}})", pong("1")},

      {R"({"id":1,"method":"tools/call"})", no_tool("")},
      {R"({"id":1,"method":"tools/call","params":{"name":3}})", no_tool("")},
      {R"({"id":1,"method":"tools/call","params":{"name":"Project"}})", no_tool("Project")},
      {R"({"id":1,"method":"tools/call","params":{"name":"a\nb"}})", no_tool(R"(a\nb)")},
  };
  std::string input;
  std::vector<std::string> expected;
  // All lines go to one server in one run. The expected list leaves out the silent ones, so an
  // answer too many, too few or out of turn shows up as a difference.
  for (const auto& [line, answer] : exchanges) {
    input += line + "\n";
    if (!answer.empty()) expected.push_back(answer);
  }
  EXPECT_EQ(mcp_exchange(input), expected);
}

// A last line without a line break is still answered. A line that is not UTF-8 ends the exchange,
// so the ping after it gets nothing.
TEST(McpServer, EndsWithItsInput) {
  EXPECT_THAT(mcp_exchange(""), IsEmpty());
  EXPECT_THAT(mcp_exchange(ping("1")), ElementsAre(pong("1")));
  EXPECT_THAT(mcp_exchange(ping("1") + "\n\xff\n" + ping("2") + "\n"), ElementsAre(pong("1")));
}

// A version the server speaks is confirmed; otherwise it offers its newest, 2025-06-18, even when
// the value is no string. The one exception is explained in the table. Near misses, one character
// longer or shorter, show that the whole text has to match.
TEST(McpServer, InitializeAgreesOnAVersionTheServerSpeaks) {
  const std::pair<Json, std::string> versions[] = {
      {"2024-11-05", "2024-11-05"},
      {"2025-06-18", "2025-06-18"},
      // The version with batches, which are not served.
      {"2025-03-26", "2024-11-05"},
      {"2025-11-25", "2025-06-18"},
      {"2025-06-18x", "2025-06-18"},
      {"2025-06-1", "2025-06-18"},
      {"1999-01-01", "2025-06-18"},
      {"1.0", "2025-06-18"},
      {"", "2025-06-18"},
      {nullptr, "2025-06-18"},
      {2024, "2025-06-18"},
  };
  for (const auto& [requested, agreed] : versions) {
    EXPECT_EQ(mcp_request("initialize", {{"protocolVersion", requested}})["protocolVersion"], agreed)
        << requested;
  }
}

TEST(McpServer, InitializeIntroducesTheProgramAndTheLibrary) {
  auto result = mcp_request("initialize");
  EXPECT_EQ(result["capabilities"], json(R"({"tools":{}})"));
  EXPECT_EQ(result["serverInfo"], Json({{"name", "inkharbour"}, {"version", inkharbour::app_version()}}));
  const std::string instructions = result["instructions"];
  EXPECT_THAT(instructions, testing::StartsWith("Inkharbour manages"));
  // The seam between the program's instructions and the library's: the two texts must be joined by
  // a single space.
  EXPECT_THAT(instructions, testing::HasSubstr("leave out. The media library"));
  // Catches a change anywhere in the text that alters its length; the two checks above see only
  // the start and the seam.
  EXPECT_EQ(instructions.size(), 1654u);
}

// The wording steers assistants, so any change to it should be a deliberate one.
TEST(McpServer, ListsTheProgramsToolsAndThenTheLibrarys) {
  // Parsed and written out again, so the layout of the fixture file does not matter, but each word
  // and the order of the tools do.
  const Json tools = json(read(copy_fixture("tool_list") / "tools.json"));
  EXPECT_THAT(mcp_exchange(R"({"id":1,"method":"tools/list"})"),
              ElementsAre(R"({"id":1,"jsonrpc":"2.0","result":{"tools":)" + tools.dump() + "}}"));
}

TEST(McpServer, EveryListedToolAnswers) {
  const auto tools = mcp_request("tools/list").at("tools");
  // With an empty list the loop below would check nothing and pass.
  ASSERT_FALSE(tools.empty());
  for (const auto& tool : tools) {
    const std::string name = tool["name"];
    const auto error = error_of(call_tool(name));
    // No site is open here and no arguments are given, so a tool that takes a project has to say
    // so. For the others it is enough that the server knows the name.
    if (tool["inputSchema"]["properties"].contains("project")) {
      EXPECT_THAT(error, testing::StartsWith("no site is open")) << name;
    } else {
      EXPECT_NE(error, "no tool " + name);
    }
  }
}

// Adds raw protocol lines to the site fixture, for cases where the message itself matters and not
// just the tool's result.
class McpCalls : public McpSiteTest {
 protected:
  /// A line that calls the tool on the draft neap.md.
  std::string call_line(std::string_view tool, std::optional<int> id) const {
    const Json arguments = {{"project", site.folder}, {"lang", "en"}, {"filename", "neap.md"}};
    Json message = {{"method", "tools/call"}, {"params", {{"name", tool}, {"arguments", arguments}}}};
    // Without an id the message is a notification in JSON-RPC terms, which gets no answer.
    if (id) message["id"] = *id;
    return message.dump() + "\n";
  }

  // The whole library as text, so that two states can be compared or searched for a title.
  static std::string library() { return must(call_tool("list_media")).dump(); }
};

// Nobody would learn the outcome of such a call, so the tool must not run: the draft that
// delete_post names is still there.
TEST_F(McpCalls, ACallWithoutIdDoesNotRun) {
  EXPECT_THAT(mcp_exchange(call_line("delete_post", std::nullopt)), IsEmpty());
  EXPECT_TRUE(platform::is_file(en("queue/neap.md")));
}

TEST_F(McpCalls, OnlyASuccessfulChangeIsMirroredIntoTheLibrary) {
  // Three tools that only read, one that acts on another post and one that fails: none of them may
  // bring neap.md into the library.
  must(site.call("project"));
  must(site.call("list_posts"));
  must(site.call("get_post", R"({"filename":"neap.md"})"));
  must(site.call("post_now", R"({"filename":"hello.md","kind":"x"})"));
  EXPECT_FALSE(site.call("publish_post", R"({"filename":"rough/index.md"})"));
  EXPECT_THAT(library(), testing::Not(testing::HasSubstr("Neap tides")));

  must(site.call("schedule_post", R"({"filename":"neap.md","stage":"review"})"));
  const auto mirrored = library();
  EXPECT_THAT(mirrored, testing::HasSubstr("Neap tides"));

  // The same folder spelled differently. If the library went by the spelling, the post would be
  // entered a second time and the texts would differ.
  const McpSite respelt{site.folder.string() + "/.//"};
  must(respelt.call("schedule_post", R"({"filename":"neap.md","stage":"review"})"));
  EXPECT_EQ(library(), mirrored);
}

TEST_F(McpCalls, SiteCommandsNeitherReadNorWriteTheProtocol) {
  // Run on the server's own streams, cat would swallow the messages still to come and the echo
  // would land among the answers.
  add_settings("publish_command: cat; echo noise\n");
  // More than the server reads ahead, so that there is input left to swallow.
  const std::string padding(100'000, ' ');
  // The blanks join the start of the second message's line, where JSON allows them, so the ping
  // must still be answered.
  const auto answers = mcp_exchange(call_line("publish_post", 1) + padding + ping("2"));
  EXPECT_THAT(answers, ElementsAre(testing::HasSubstr("cat; echo noise ran"), pong("2")));
}

TEST_F(McpCalls, KeepsWorkingWhenNobodyReadsTheAnswers) {
  // The reader is gone once the input has been let through.
  write(sandbox() / "input", ping("1") + "\n" + call_line("delete_post", 2));
  // Opening the pipe named gate blocks until both ends are open, so cat holds the input back. The
  // last part closes its end of the answers first and opens gate after that; only then do the
  // messages reach the server. Writing to a pipe without a reader ends a process by default, and
  // the server has to survive it.
  fake_program("serve", R"(mkfifo gate; { cat gate input; } | "$1" mcp | { exec <&-; : >gate; })");
  must(platform::run_program({"serve", program_path()}, sandbox()));
  // The deletion is the second message, so the missing draft proves that the server went on after
  // its first answer could not be delivered.
  EXPECT_FALSE(platform::path_exists(en("queue/neap.md")));
}

}  // namespace
}  // namespace test
