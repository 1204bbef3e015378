/*
 * Exercises update_post and delete_post on real files in a sandboxed site, then reads the files,
 * the media library and the plan to see what changed. Updates replace a body, a whole file or a
 * network post's media, and the refusals show which inputs are turned away and in what order they
 * are checked. Deletions move a draft and what belongs to it to the Trash, or into the site's own
 * .inkharbour/deleted folder when the Trash can't be used. Sites with "drafts: flag" keep drafts
 * and published posts in one folder, so there the front matter decides what a tool may touch.
 */
#include <fmt/format.h>

#include "src/posts/plan.h"
#include "tests/mcp/site_test.h"

namespace test {
namespace {

using base::Json;
using testing::ElementsAre;
using testing::HasSubstr;
using UpdatePost = McpSiteTest;
using DeletePost = McpSiteTest;

TEST_F(UpdatePost, ReplacesTheBodyOrTheWholeFile) {
  // The word count covers the whole file, front matter included: in the first case ---, a:, 1,
  // ---, New and text make 6. With front matter, the body's leading spaces are dropped and one
  // blank line separates the two; without it, " New" is written as given. A byte order mark and
  // the \r\n endings inside the front matter survive, but the closing line's ending becomes \n.
  // When both content and body are given, content wins.
  const struct {
    std::string before;
    const char* arguments;
    std::string after;
    int words;
  } edits[] = {
      {"---\na: 1\n---\n\n\nOld\n", R"({"body":"  New text\n"})", "---\na: 1\n---\n\nNew text\n", 6},
      {"\ufeff+++\r\na = 1\r\n+++\r\nOld", R"({"body":""})", "\ufeff+++\r\na = 1\r\n+++\n\n", 5},
      {"No front matter", R"({"body":" New"})", " New", 1},
      {"---\na: 1\n---\n", R"({"content":"+++\n+++\nAll","body":"ignored"})", "+++\n+++\nAll", 3},
  };
  const auto file = en("queue/edited.md");
  for (const auto& edit : edits) {
    write(file, edit.before);
    auto arguments = json(edit.arguments);
    // The file name is the same in each case, so it is added here rather than repeated in the
    // table.
    arguments["filename"] = "edited.md";
    EXPECT_EQ(must(site.call("update_post", arguments)), Json({{"updated", file}, {"words", edit.words}}));
    EXPECT_EQ(read(file), edit.after);
  }
}

TEST_F(UpdatePost, SetsANetworkDraftsTextAndMediaAndLinksThemInTheLibrary) {
  const auto photo = make_folder("pictures", {{"Big Gull.PNG", "gull"}}) / "Big Gull.PNG";
  // The photo has to be in the library before the update, or there would be no item there to show
  // as queued afterwards.
  must(call_tool("add_media", {{"paths", {photo}}}));

  // The two media are found in different ways: the photo by its path, wave.png by its bare name
  // beside the draft. The photo is copied in under a tidied name, so "Big Gull.PNG" becomes
  // "big-gull.png" in both the answer and the front matter.
  auto answer = must(
      site.call("update_post",
                {{"filename", "hello.md"}, {"kind", "x"}, {"body", "Look"}, {"media", {photo, "wave.png"}}}));
  EXPECT_EQ(answer["media"], json(R"(["big-gull.png","wave.png"])"));
  EXPECT_THAT(read(en("x/queue/hello.md")),
              testing::EndsWith("media: [\"big-gull.png\", \"wave.png\"]\n---\n\nLook"));
  EXPECT_THAT(must(call_tool("list_media", {{"kind", "image"}})).dump(),
              testing::HasSubstr(R"("status":"queued")"));

  // An empty list is a request to remove the media, unlike leaving media out. Both files then
  // leave the queue folder, including wave.png, which was there before the test.
  answer = must(site.call("update_post", R"({"filename":"hello.md","kind":"x","media":[]})"));
  EXPECT_EQ(answer["media"], Json::array());
  EXPECT_THAT(files_in(en("x/queue")), ElementsAre("hello.md"));
}

TEST_F(UpdatePost, SetsThePostedMediaOfANetworkPost) {
  // A posted Instagram post accepts a change of media alone. The picture is given by its path in
  // the X queue and ends up beside dusk.md.
  must(site.call("update_post", {{"filename", "dusk.md"},
                                 {"kind", "instagram"},
                                 {"where", "published"},
                                 {"media", {en("x/queue/wave.png")}}}));
  EXPECT_THAT(files_in(en("instagram/published")), ElementsAre("dusk.md", "wave.png"));
}

TEST_F(UpdatePost, ABareNameIsNeverTakenFromTheCurrentFolder) {
  // The path is relative, so the file really exists in the current folder; the refusal shows that
  // a bare name isn't looked up there.
  write("stray.png", "png");
  expect_refusals("update_post", {{R"({"filename":"hello.md","kind":"x","media":["stray.png"]})",
                                   "stray.png is not a file"}});
}

TEST_F(UpdatePost, Refusals) {
  // The byte 0xff can't occur in UTF-8, so this file can't be read as text at all.
  write(en("queue/binary.md"), "\xff");
  write(en("queue/unclosed.md"), "---\ntitle: Secret plans\nstatus: draft\n\nBody\n");
  write(en("x/queue/broken.md"), "---\ntopic: Tides: the sequel\n---\nText\n");
  const std::string media_only = "a posted Instagram post takes media only here";
  expect_refusals(
      "update_post",
      {
          {R"({"filename":"neap.md","media":"a.png","where":"?"})", "media is a list of file paths"},
          {R"({"filename":"neap.md","where":"all"})", "where is queue or published, not all"},
          {R"({"filename":"spring.md","where":"published","body":"x"})",
           "published blog posts aren't edited here"},
          {R"({"filename":"dusk.md","kind":"instagram","where":"published"})", media_only},
          {R"({"filename":"dusk.md","kind":"instagram","where":"published","media":[],"body":""})",
           media_only},
          {R"({"filename":"hello.md","kind":"x","where":"published","media":[]})",
           "no posted X post hello.md in en"},
          {R"({"filename":"spring.md","media":[]})", "no draft spring.md in en"},
          {R"({"filename":"neap.md","media":[],"body":"x"})",
           "media is for a network's posts (kind linkedin, x, instagram or tiktok)"},
          {R"({"filename":"binary.md","body":"x"})", en("queue/binary.md") + ": the file is not valid UTF-8"},
          {R"({"filename":"unclosed.md","body":"x"})",
           en("queue/unclosed.md") + ": its front matter can't be read: it has no closing --- line"},
          {R"({"filename":"broken.md","kind":"x","media":[]})",
           en("x/queue/broken.md") +
               ": its front matter can't be read: mapping values are not allowed in this context at line 2 "
               "column 13"},
          {R"({"filename":"neap.md","content":"Text first\n---\n---\n"})",
           "content is the whole file, front matter (--- or +++) first"},
          {R"({"filename":"neap.md","content":"---\ntitle: Tides: the sequel\n---\n"})",
           "content: its front matter can't be read: mapping values are not allowed in this context at line 2 "
           "column 13"},
          {R"({"filename":"neap.md","body":7})", "give body, content or media"},
          {R"({"filename":"hello.md","kind":"x","media":["gone.png"]})", "gone.png is not a file"},
      });
}

TEST_F(UpdatePost, NeverTakesADraftOutOfItsFlag) {
  // Queue and blog are the same folder, so moving a file can't tell a draft from a published post.
  // A new front matter that loses the flag would therefore publish the post by itself.
  site.folder = make_folder(
      "flagged", {
                     {"inkharbour.yaml",
                      "preset: hugo\ndrafts: flag\ncontent_paths: {langs: {en: {queue: posts, blog: posts}}}\n"},
                     {"posts/flag.md", "---\ntitle: Flag\ndraft: true\n---\nText\n"},
                     {"posts/status.md", "---\ntitle: Status\nstatus: draft\n---\nText\n"},
                     {"posts/toml.md", "+++\ntitle = \"Toml\"\ndraft = true\n+++\nText\n"},
                 });
  // Scheduled before any edit, so that the end of the test can check that neither the refusals nor
  // the accepted edits lose the plan entry.
  must(site.call("schedule_post", R"({"filename":"flag.md","publish_at":"2999-01-04T09:00"})"));
  const std::string refused =
      "that would publish the draft, as its front matter would have neither draft: true nor status: draft; "
      "keep its flag, and publish it with publish_post";
  expect_refusals(
      "update_post",
      {
          {R"({"filename":"flag.md","content":"---\ntitle: Flag\ntags: [a]\n---\nText\n"})", refused},
          {R"({"filename":"flag.md","content":"---\ntitle: Flag\ndraft: false\n---\nText\n"})", refused},
          {R"({"filename":"flag.md","content":"---\n---\n"})", refused},
          {R"({"filename":"status.md","content":"---\nstatus: published\n---\nText\n"})", refused},
          {R"({"filename":"toml.md","content":"+++\ndraft = false\n+++\n"})", refused},
      });
  // Hugo reads draft alone, and builds a post whose only flag is status: draft.
  const auto dropped = [](std::string_view flag) {
    return fmt::format(
        "that would publish the draft wherever the site reads {0} alone, as its front matter "
        "would no longer have {0}; keep its flag, and publish it with publish_post",
        flag);
  };
  // Each of these contents still has one of the two flags, but not the one the file had. Swapping
  // is refused in both directions, and the message names the flag that would be lost.
  expect_refusals(
      "update_post",
      {
          {R"({"filename":"flag.md","content":"---\nstatus: draft\n---\nNew\n"})", dropped("draft: true")},
          {R"({"filename":"toml.md","content":"+++\nstatus = \"draft\"\n+++\n"})", dropped("draft: true")},
          {R"({"filename":"status.md","content":"---\ndraft: true\n---\nNew\n"})", dropped("status: draft")},
      });

  // Any way of keeping the flag is taken, and the body alone never touches it.
  for (const auto& [file, content] : {std::pair{"flag.md", "---\ntitle: Flag\ndraft: true\ntags: [a]\n---\nNew\n"},
                                      {"flag.md", "---\ndraft: true\nstatus: draft\n---\nNew\n"},
                                      {"toml.md", "+++\ndraft = true\ntags = [\"a\"]\n+++\nNew\n"}}) {
    must(site.call("update_post", {{"filename", file}, {"content", content}}));
    EXPECT_EQ(read(site.folder / "posts" / file), content);
  }
  // status.md is edited by body alone, so its front matter must come back unchanged, with one
  // blank line put before the new text.
  must(site.call("update_post", R"({"filename":"status.md","body":"New"})"));
  EXPECT_EQ(read(site.folder / "posts/status.md"), "---\ntitle: Status\nstatus: draft\n---\n\nNew");
  // Counts the posts the site would take as published: after all these edits none of the three
  // drafts may have become one.
  EXPECT_EQ(must(site.call("list_posts", R"({"where":"published"})"))["posts"]["en"]["published_total"], 0);
  EXPECT_EQ(inkharbour::load_plan(site.folder).drafts.at("en/flag.md").publish_at, "2999-01-04T09:00");
}

TEST_F(DeletePost, MovesADraftWithWhatBelongsToItToTheTrash) {
  // Read before the deletion, to compare with what arrives in the Trash.
  const auto neap = read(en("queue/neap.md"));
  // Gives the plan an entry for neap.md; without it, the later check for an empty plan would prove
  // nothing about deletion.
  must(site.call("schedule_post", R"({"filename":"neap.md","stage":"idea"})"));
  EXPECT_EQ(must(site.call("delete_post", R"({"filename":"neap.md"})")),
            json(R"({"deleted":"neap.md","moved_to":"the Trash"})"));
  must(site.call("delete_post", R"({"filename":"rough/index.md"})"));
  must(site.call("delete_post", R"({"filename":"hello.md","kind":"x"})"));
  // What belongs to a draft has gone with it: neap.social.json with neap.md, and wave.png with
  // hello.md. Other networks' posts and the published post stay.
  EXPECT_THAT(files_in(en("")),
              ElementsAre("blog/spring.md", "instagram/published/dusk.md", "instagram/queue/dawn.md"));
  EXPECT_EQ(inkharbour::load_plan(site.folder), inkharbour::Plan());

  // The home folder is inside the sandbox, so the user's real Trash isn't touched. The layout is
  // the one Linux desktops share: the file goes under files, and a .trashinfo of the same name
  // under info records the path it came from, which restoring needs.
  const Path trash = sandbox() / "home/.local/share/Trash";
  EXPECT_THAT(files_in(trash / "files"),
              ElementsAre("hello.md", "neap.md", "neap.social.json", "rough/index.md", "wave.png"));
  EXPECT_EQ(read(trash / "files/neap.md"), neap);
  EXPECT_THAT(read(trash / "info/neap.md.trashinfo"), HasSubstr("Path=" + en("queue/neap.md")));
}

TEST_F(DeletePost, KeepsWhatTheTrashCannotTakeInTheSite) {
  // A plain file where the Trash folder belongs makes every move into it fail, which forces the
  // fallback inside the site.
  write(sandbox() / "home/.local/share/Trash", "not a folder");
  const auto neap = read(en("queue/neap.md"));
  const Path deleted = site.folder / ".inkharbour/deleted/content/en";

  // The doubled braces are fmt's way of writing one literal brace; the single pair takes the path.
  EXPECT_EQ(
      must(site.call("delete_post", R"({"filename":"neap.md"})")),
      json(fmt::format(R"({{"deleted":"neap.md","moved_to":"{}"}})", (deleted / "queue/neap.md").string())));
  // A second deletion under the same name must not overwrite the first. The first keeps neap.md
  // and the second becomes neap-2.md, and the final read confirms that the first one's text is
  // still there.
  write(en("queue/neap.md"), "a second draft of that name");
  must(site.call("delete_post", R"({"filename":"neap.md"})"));
  must(site.call("delete_post", R"({"filename":"hello.md","kind":"x"})"));

  EXPECT_THAT(files_in(deleted), ElementsAre("queue/neap-2.md", "queue/neap.md", "queue/neap.social.json",
                                             "x/queue/hello.md", "x/queue/wave.png"));
  EXPECT_EQ(read(deleted / "queue/neap.md"), neap);
}

TEST_F(DeletePost, Refusals) {
  // Writing a file below it makes folder.md a folder, which must not pass for a draft despite its
  // ending.
  write(en("queue/folder.md/notes.txt"), "");
  expect_refusals("delete_post",
                  {
                      {R"({"filename":"spring.md"})", "no draft spring.md in en"},
                      {R"({"filename":"folder.md"})", "no draft folder.md in en"},
                      {R"({"filename":"dusk.md","kind":"instagram"})", "no draft dusk.md in en"},
                  });
}

TEST_F(DeletePost, WhereDraftsAreFlaggedOnlyThoseAreReached) {
  site.folder = make_folder(
      "flagged",
      {
          {"inkharbour.yaml",
           "preset: hugo\ndrafts: flag\ncontent_paths: {langs: {en: {queue: posts, blog: posts}}}\n"},
          {"posts/flag.md", "---\ndraft: true\n---\n"},
          {"posts/status.md", "---\nstatus: draft\n---\n"},
          {"posts/live.md", "---\ndraft: false\n---\n"},
      });
  // Either flag is enough to make a post a draft that can be deleted.
  must(site.call("delete_post", R"({"filename":"flag.md"})"));
  must(site.call("delete_post", R"({"filename":"status.md"})"));
  // One argument set serves all four tools. The body is there for update_post, which would
  // otherwise have nothing to change and could refuse for that instead.
  for (const char* tool : {"delete_post", "update_post", "publish_post", "schedule_post"}) {
    expect_refusals(tool, {{R"({"filename":"live.md","body":"x"})", "no draft live.md in en"}});
  }
  EXPECT_THAT(files_in(site.folder / "posts"), ElementsAre("live.md"));
}

}  // namespace
}  // namespace test
