/*
 * Calls the MCP tools on a fixture site with wrong or unusual arguments and compares the exact
 * wording of the refusals. It covers the arguments that tools share, then site files that can't be
 * parsed, folder names with a NUL and language codes with capitals. Where files are broken on
 * purpose, a snapshot taken after the damage shows that a refused call leaves the site alone. The
 * media list is parsed directly, without a site.
 */
#include "src/mcp/arguments.h"

#include "tests/mcp/site_test.h"

namespace test {
namespace {

using base::Json;
using McpArguments = McpSiteTest;

// Several rows hold two faults and expect the message for the first, in the order project, lang,
// filename, kind, where. Project and lang are trimmed, and " EN " passes as en, so that row goes
// on to ask for the filename. `where` is not trimmed: " queue" is refused with its space. A kind
// of 3 is passed over, so the fault in `where` is reported.
TEST_F(McpArguments, TheCommonOnesAreCheckedInOrder) {
  const std::string no_file_name =
      " is not a post's file name (like my-post.md, or my-post/index.md for a bundle)";
  expect_refusals(
      "get_post",
      {
          {R"({"project":" ","lang":null})",
           "no site is open in Inkharbour: pass project, the site's folder"},
          {R"({"project":" assistant_site "})", "assistant_site is not a folder (an absolute path)"},
          {R"({"project":"/dev/null"})", "/dev/null is not a folder (an absolute path)"},
          {R"({"lang":7})", "lang is required"},
          {R"({"lang":" DÉ "})", "no language dé in this site; it has en, fr"},
          {R"({"lang":" EN ","filename":" "})", "filename is required"},
          {R"({"filename":"../blog/spring.md","kind":"?"})", "../blog/spring.md" + no_file_name},
          {R"({"filename":"../index.md"})", "../index.md" + no_file_name},
          {R"({"filename":"/index.md"})", "/index.md" + no_file_name},
          {R"({"filename":"neap.social.json\u0000.md"})",
           std::string("neap.social.json") + '\0' + ".md" + no_file_name},
          {R"({"filename":"a.md","kind":"LinkedIn","where":"?"})",
           "kind is blog, linkedin, x, instagram or tiktok, not LinkedIn"},
          {R"({"filename":"a.md","kind":3,"where":" queue"})", "where is queue or published, not  queue"},
      });
}

TEST_F(McpArguments, EveryToolRefusesASiteWhoseSettingsOrPlanCannotBeRead) {
  const auto settings = site.folder / "inkharbour.yaml";
  const auto plan = site.folder / ".inkharbour/plan.json";
  const std::string good_settings = read(settings);
  // `error` is the start of the reason, empty where just the file name and "can't be read" matter.
  // `mended` is written back so that the next case starts from a readable site.
  const struct {
    Path file;
    std::string text, error, mended;
  } cases[] = {
      {settings, good_settings + "bundles: yes\n", "bundles: expected true or false", good_settings},
      {plan, R"({"drafts": {"en/neap.md": {"stage": "idea"},}})", "", "{}"},
  };
  const auto tools = mcp_request("tools/list").at("tools");
  for (const auto& c : cases) {
    write(c.file, c.text);
    const auto before = snapshot();
    for (const auto& tool : tools) {
      if (!tool["inputSchema"]["properties"].contains("project")) continue;
      const std::string name = tool["name"];
      // One set of arguments serves all these tools: the unreadable file is reported before
      // anything a tool finds lacking.
      EXPECT_THAT(error_of(site.call(name, R"({"filename":"neap.md","title":"T","summary":"S","body":"B"})")),
                  testing::StartsWith(c.file.string() + " can't be read: " + c.error))
          << name;
    }
    EXPECT_EQ(snapshot(), before);
    write(c.file, c.mended);
  }
  // Succeeds once both files are mended, so the refusals came from them.
  EXPECT_TRUE(site.call("queue_post", R"({"title":"T","summary":"S","body":"B"})"));
}

TEST_F(McpArguments, ASiteFolderWithANulIsNoFolder) {
  // Read as a C string, this would end at the NUL and name the real folder.
  const std::string folder = site.folder.native() + '\0';
  EXPECT_EQ(error_of(site.call("project", {{"project", folder}})),
            folder + " is not a folder (an absolute path)");
}

TEST_F(McpArguments, ALanguageCodeWithCapitalsCanBeNamed) {
  add_settings("    pt-BR: {queue: content/en/queue, blog: content/en/blog}\n");
  for (const char* lang : {"pt-BR", "pt-br"}) {
    // Either spelling finds the language, and the answer's key keeps the spelling of the settings.
    EXPECT_EQ(must(site.call("list_posts", {{"lang", lang}}))["posts"]["pt-BR"]["published_total"], 1);
  }
}

TEST(McpMediaArgument, TakesAbsolutePathsAndBareNames) {
  const auto read_media = [](std::string_view media) {
    return inkharbour::mcp::media_list_arg({{"media", json(media)}});
  };
  // null gives no value and [] an empty list, so a caller can tell "not given" from "no media".
  // Entries are trimmed, and their order and duplicates are kept.
  EXPECT_EQ(must(read_media("null")), std::nullopt);
  EXPECT_EQ(must(read_media("[]")), std::vector<Path>());
  EXPECT_EQ(must(read_media(R"([" a.png ","/pics/b.jpg","a.png"])")),
            (std::vector<Path>{"a.png", "/pics/b.jpg", "a.png"}));

  const std::string neither = " in media is neither an absolute path nor the name of a file the post has";
  EXPECT_EQ(error_of(read_media(R"("a.png")")), "media is a list of file paths");
  EXPECT_EQ(error_of(read_media(R"(["a.png",7])")), R"("")" + neither);
  EXPECT_EQ(error_of(read_media(R"(["img/\"a\".png"])")), R"("img/\"a\".png")" + neither);
  EXPECT_EQ(error_of(read_media(R"(["/etc/passwd\u0000.png"])")), R"("/etc/passwd\u0000.png")" + neither);
}

}  // namespace
}  // namespace test
