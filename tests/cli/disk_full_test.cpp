// The site, the media library and the user's settings on a small file system that fills up: every
// write fails, saying that the disk is full and which file it was, and every file that was whole stays
// as it was.

#include <fmt/format.h>
#include <sys/mount.h>

#include <map>

#include "base/json.h"
#include "hearthframe/src/library/store.h"
#include "platform/files.h"
#include "platform/process.h"
#include "src/posts/plan.h"
#include "src/site/app_config.h"
#include "src/site/site_settings.h"
#include "tests/support/library_items.h"
#include "tests/support/program.h"
#include "tests/support/results.h"
#include "tests/support/sandbox.h"

namespace inkharbour {
namespace {

namespace fs = std::filesystem;
using test::error_of;
using test::must;
using testing::AllOf;
using testing::HasSubstr;

// Mounts a tmpfs of 2 MiB on a sandbox folder and puts the site, the settings and the library on
// it, so that one filler file can take the room from all three. A test takes files() as the state
// to keep, calls fill(), tries its writes and compares files() again.
class DiskFull : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(disk);
    // The mount has to come before the first write: files written earlier would lie hidden beneath
    // it. Mounting needs privileges that a test run may lack, hence the skip.
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=2m") != 0)
      GTEST_SKIP() << "no tmpfs can be mounted here (" << std::strerror(errno) << "), so no disk fills up";
    // TearDown runs after a skip too, and this flag keeps it from unmounting what was not mounted.
    mounted = true;
    test::set_env("XDG_CONFIG_HOME", disk / "config");
    test::set_env("TOVELUND_LIBRARY", disk / "library");

    test::write(site / "inkharbour.yaml", "preset: inkharbour\nauthor: Ada\n");
    test::write(site / "content/en/queue/a.md", "---\ntitle: A\nstatus: draft\n---\n\nAlpha text.\n");
    test::write(site / "content/en/queue/a.social.json", R"({"linkedin": "A teaser", "twitter": "A"})");
    test::write(site / "content/en/x/queue/hello.md", "---\ntopic: Hello\nstatus: draft\n---\n\nHello.\n");
    // A time in the past makes the draft due at once, so publish-due has a post to move.
    must(plan_schedule_draft(site, "en", "a.md", "2020-01-01T09:00"));
    must(save_app_config({.project_path = site.string(), .crosspost = {.bluesky_handle = "ada"}}));
    // The item "take" is what the calls for media notes and item status change later.
    must(hearthframe::library::upsert_item(test::recording("take")));
  }

  void TearDown() override {
    // Detaching works even while something still holds a file on the disk open.
    if (mounted) ::umount2(disk.c_str(), MNT_DETACH);
  }

  /// Every file on the disk but the lock files (empty, and made as needed) and the filler.
  std::map<std::string, std::string> files() const {
    // Keeps contents as well as names, so a comparison of two maps shows a lost, an added and a
    // cut file alike.
    std::map<std::string, std::string> found;
    for (const auto& name : test::files_in(disk)) {
      if (!name.ends_with(".lock") && name != "filler") found[name] = test::read(disk / name);
    }
    return found;
  }

  /// Leaves `room` bytes free.
  void fill(uintmax_t room = 0) const {
    const uintmax_t free = fs::space(disk).available;
    // The sizes are unsigned: with less free than `room`, the subtraction below would wrap to a
    // huge number.
    ASSERT_GE(free, room);
    // Reserves the blocks without writing them. With 1,500,000 bytes free and a room of 16,384,
    // the filler gets 1,483,616. It starts at the beginning of the file, so a second call would
    // not add to an existing filler.
    const auto filled = platform::run_program(
        {"fallocate", "-l", std::to_string(free - room), (disk / "filler").string()});
    ASSERT_TRUE(filled && filled->exit_code == 0);
  }

  /// What the MCP server answers to one call on the site.
  std::string call(std::string_view tool, base::Json arguments) const {
    // Added here so that the tables of calls need to name just what differs.
    arguments["project"] = site.string();
    arguments["lang"] = "en";
    // The request lies in the sandbox but outside the small disk, so it can be written when that
    // is full.
    test::write(test::sandbox() / "input",
                base::compact_json(base::Json{{"jsonrpc", "2.0"},
                                              {"id", 1},
                                              {"method", "tools/call"},
                                              {"params", {{"name", tool}, {"arguments", arguments}}}}) +
                    "\n");
    // $0 is the input file and "$@" the program with its argument. Every call starts a server of
    // its own, whose input ends after the one request.
    return must(platform::run_program({"/bin/sh", "-c", R"(exec "$@" <"$0")", test::sandbox() / "input",
                                       test::program_path(), "mcp"}))
        .out;
  }

  const Path disk = test::sandbox() / "disk";
  // Built from `disk`, so it must be declared after it.
  const Path site = disk / "site";
  bool mounted = false;
};

MATCHER(SaysTheDiskIsFull, "") {
  // The second part is in the path of any file below the mount, so an answer that names no file
  // there does not match.
  return arg.contains("the disk is full") && arg.contains("/disk/");
}

TEST_F(DiskFull, EveryWriteSaysSoNamingItsFileAndNoWholeFileIsLost) {
  const auto before = files();
  fill();

  const std::pair<const char*, const char*> calls[] = {
      {"queue_post", R"({"title":"Fresh","summary":"New.","body":"Fresh text."})"},
      {"queue_post", R"({"title":"Fresh","summary":"New.","body":"Fresh text.","social":{"linkedin":"L","twitter":"T"}})"},
      {"update_post", R"({"filename":"a.md","body":"Changed."})"},
      {"set_social", R"({"filename":"a.md","linkedin":"Changed","twitter":"Changed"})"},
      {"schedule_post", R"({"filename":"a.md","publish_at":"2999-01-01T09:00"})"},
      {"publish_post", R"({"filename":"a.md"})"},
      {"queue_x", R"({"topic":"Fresh","body":"Fresh post."})"},
      {"publish_post", R"({"kind":"x","filename":"hello.md"})"},
      {"plan_media", R"({"title":"An idea","date":"2026-11-04"})"},
      {"set_media_notes", R"({"id":"take","notes":"Changed."})"},
  };
  // The calls follow one another on the same full disk, so anything that one of them spoils stays
  // visible to the comparison at the end.
  for (const auto& [tool, arguments] : calls) {
    const std::string answer = call(tool, must(base::parse_json(arguments)));
    EXPECT_THAT(answer, AllOf(HasSubstr(R"("isError":true)"), SaysTheDiskIsFull())) << tool << " " << arguments;
  }
  // The draft a.md has been due since 2020, so this run must try to publish it and fail.
  const auto due = must(platform::run_program({test::program_path(), "publish-due", site}));
  EXPECT_EQ(due.exit_code, 1);
  EXPECT_THAT(due.err, SaysTheDiskIsFull());

  // What the window saves.
  const auto saved_site = update_project_config(site, [](ProjectConfig& config) { config.author = "Bob"; });
  EXPECT_THAT(error_of(saved_site), AllOf(SaysTheDiskIsFull(), HasSubstr("inkharbour.yaml")));
  const auto saved_app = update_app_config([](AppConfig& config) { config.provider.region = "usa"; });
  EXPECT_THAT(error_of(saved_app), AllOf(SaysTheDiskIsFull(), HasSubstr("config.json")));
  const auto saved_item = hearthframe::library::set_item_status("take", hearthframe::library::Status::posted);
  EXPECT_THAT(error_of(saved_item), SaysTheDiskIsFull());

  EXPECT_EQ(files(), before);
  // A publication that failed must not leave its note of a move behind.
  EXPECT_THAT(test::files_in(site / ".inkharbour/moves"), testing::IsEmpty());

  // With room again, everything goes on as before.
  fs::remove(disk / "filler");
  // The failed run has not used up the schedule: a.md is still due, and the next run publishes it.
  const auto again = must(platform::run_program({test::program_path(), "publish-due", site}));
  EXPECT_EQ(again.exit_code, 0) << again.out << again.err;
  EXPECT_TRUE(fs::exists(site / "content/en/blog/a.md"));
}

// A write that finds some room, but not enough.
TEST_F(DiskFull, AWriteThatFillsTheDiskLeavesNoPartOfItself) {
  const auto before = files();
  // The body below has 204,800 bytes and only 16,384 are free, so it cannot fit, though a smaller
  // file could.
  fill(16 * 1024);
  const std::string body(200 * 1024, 'x');
  // The update must keep the old text of a.md, and the new post must not appear at all.
  EXPECT_THAT(call("update_post", {{"filename", "a.md"}, {"body", body}}), SaysTheDiskIsFull());
  EXPECT_THAT(call("queue_post", {{"title", "Big"}, {"summary", "Big."}, {"body", body}}), SaysTheDiskIsFull());
  EXPECT_EQ(files(), before);
  for (const auto& name : test::files_in(disk)) EXPECT_FALSE(name.ends_with(".tmp")) << name;
}

}  // namespace
}  // namespace inkharbour
