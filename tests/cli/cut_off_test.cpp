// The program is cut off at every change it makes to the file system in turn, as a crash, a kill or a
// reboot would; then it runs again as it was started, and everything must end as if nothing had
// happened, with nothing of the user's lost on the way.

#include <fmt/format.h>

#include <functional>

#include "base/json.h"
#include "base/text.h"
#include "platform/files.h"
#include "platform/process.h"
#include "src/posts/plan.h"
#include "tests/support/cut_off.h"
#include "tests/support/results.h"
#include "tests/support/sandbox.h"

namespace inkharbour {
namespace {

namespace fs = std::filesystem;
using test::must;
using testing::ElementsAre;
using testing::IsEmpty;
using Names = std::vector<std::string>;

// A relative path, resolved against the working directory that this process shares with the
// program it starts; mcp_calls makes it absolute for the server.
const Path kSite = "site";

/// A run of the program: `arguments`, with `input` on standard input.
struct Command {
  Names arguments;
  std::string input;
};

// Runs the program to its end and returns its output and exit code. With cut_at = 3, env sets
// kCutOffVariable to 3 for the program, whose disk then ends the process just before its third
// change. Without cut_at the variable isn't set here, and the run goes through.
platform::ProcessOutput run(const Command& command, std::optional<int> cut_at = std::nullopt) {
  test::write(test::sandbox() / "input", command.input);
  // After -c, sh takes the next argument as $0 and the rest as "$@", so the input file is
  // redirected to standard input without quoting its path into the script. With exec the shell
  // gives way to env and then to the program, whose exit code is the one returned.
  Names arguments = {"/bin/sh", "-c", R"(exec "$@" <"$0")", test::sandbox() / "input", "env"};
  if (cut_at) arguments.push_back(fmt::format("{}={}", test::kCutOffVariable, *cut_at));
  arguments.push_back(CUT_OFF_PROGRAM);
  arguments.insert(arguments.end(), command.arguments.begin(), command.arguments.end());
  return must(platform::run_program(arguments));
}

// Builds one JSON-RPC request per line, in the order of the calls, for the server to read from
// standard input. The project and language are filled in here and replace any that the arguments
// hold, so callers pass only what differs.
std::string mcp_calls(const std::vector<std::pair<std::string, std::string>>& calls) {
  std::string input;
  for (const auto& [tool, arguments] : calls) {
    auto parsed = must(base::parse_json(arguments));
    parsed["project"] = fs::absolute(kSite).string();
    parsed["lang"] = "en";
    input += base::compact_json(base::Json{{"jsonrpc", "2.0"},
                                           {"id", 1},
                                           {"method", "tools/call"},
                                           {"params", {{"name", tool}, {"arguments", parsed}}}}) +
             "\n";
  }
  return input;
}

// The parent of this folder is the whole Trash, which is what cut_at_every_change clears between
// passes.
Path trash() { return test::sandbox() / "home/.local/share/Trash/files"; }

/// Every file of the site and the Trash, by where it lies.
std::vector<std::string> all_files() {
  auto files = test::files_in(kSite);
  for (const auto& name : test::files_in(trash())) files.push_back("Trash/" + name);
  return files;
}

/// How many of the site's and the Trash's files hold `marker`, which one of the user's files has. The
/// program's notes of the moves it is making, and temporary files, do not count.
size_t copies_of(std::string_view marker) {
  // Counts files, not occurrences, and looks at contents, not names. A result of 0 means the text
  // was lost, and 2 that it lies in two places at once, so the tests ask for exactly 1. That needs
  // a marker that no second file of the scenario holds.
  size_t copies = 0;
  for (const auto& name : test::files_in(kSite)) {
    if (name.starts_with(".inkharbour/moves/") || name.ends_with(".tmp")) continue;
    copies += test::read(kSite / name).contains(marker);
  }
  for (const auto& name : test::files_in(trash())) copies += test::read(trash() / name).contains(marker);
  return copies;
}

struct Scenario {
  // Called before each cut with the site, Trash and library removed, so it must write the whole
  // starting state again. Whatever a scenario keeps elsewhere in the sandbox it has to reset
  // itself.
  std::function<void()> prepare;
  Command command;
  /// What must hold after every run, finished or cut off.
  std::function<void()> always;
  /// What must hold once the command has had its way.
  std::function<void()> done;
  /// What the command says when it finishes what a run that was cut off left.
  std::string finished = "";
};

/// Cuts the command off at its first, second, ... change until it gets through uncut, and gives how
/// many cuts there were.
int cut_at_every_change(const Scenario& scenario) {
  // The loop ends once the number passes the last change. A command that makes 12 changes is cut
  // at 1 to 12, gets through at 13, and the result is 12. A cut at change n leaves n - 1 changes
  // made, so the first one leaves the starting state.
  for (int cut = 1;; ++cut) {
    for (const Path& folder : {kSite, trash().parent_path(), test::sandbox() / "library"})
      fs::remove_all(folder);
    scenario.prepare();
    const auto first = run(scenario.command, cut);
    SCOPED_TRACE(fmt::format("cut off at change {}: {}{}", cut, first.out, first.err));
    // Checked before anything can repair the site, so it covers the state in which a user would
    // find it.
    scenario.always();
    // A crash with another exit code would also end the loop here, which is why the code must then
    // be 0.
    if (first.exit_code != test::kCutOffExitCode) {
      EXPECT_EQ(first.exit_code, 0);
      scenario.done();
      return cut - 1;
    }

    // Read before the retry, which clears the notes. Only a name ending in .json is a finished
    // note; a temporary file beside it means the cut came while the note was being written.
    const auto pending = test::files_in(kSite / ".inkharbour/moves");
    const bool half_done =
        std::ranges::any_of(pending, [](const auto& name) { return name.ends_with(".json"); });
    const auto retry = run(scenario.command);
    EXPECT_EQ(retry.exit_code, 0) << retry.out << retry.err;
    // A cut before the note leaves nothing to finish, and the retry just does the whole command
    // afresh. The message can be asked for only when a note was there.
    if (half_done && !scenario.finished.empty()) {
      EXPECT_THAT(retry.out, testing::HasSubstr(scenario.finished));
    }
    scenario.always();
    scenario.done();
    const auto files = all_files();
    EXPECT_EQ(std::ranges::count_if(files, [](const auto& name) { return name.ends_with(".tmp"); }), 0)
        << base::join(files, " ");
    EXPECT_THAT(test::files_in(kSite / ".inkharbour/moves"), IsEmpty());
    // Stops at the first cut that fails, as the later ones would often repeat the same failure and
    // bury it.
    if (testing::Test::HasFailure()) return cut;
  }
}

std::string yaml_post(const std::string& lines, const std::string& body) {
  return "---\n" + lines + "\n---\n\n" + body + "\n";
}

TEST(CutOff, PublishingDueDraftsFinishesOrStartsAfresh) {
  const Command command{{"publish-due", kSite}};
  const int cuts = cut_at_every_change({
      .prepare =
          [] {
            test::write(kSite / "inkharbour.yaml", "preset: inkharbour\n");
            test::write(kSite / "content/en/queue/a.md", yaml_post("title: A\nstatus: draft", "Alpha text."));
            test::write(kSite / "content/en/queue/a.social.json",
                        R"({"linkedin": "A teaser", "twitter": "A"})");
            test::write(kSite / "content/en/queue/trip/index.md",
                        yaml_post("title: Trip\nstatus: draft", "Trip text."));
            test::write(kSite / "content/en/queue/trip/map.png", "png");
            test::write(kSite / "content/en/queue/later.md", yaml_post("title: Later", "Later text."));
            // The two dates in 2020 are past, so these drafts are due in any run, while the one in
            // 2999 must stay in the queue and in the plan.
            must(plan_schedule_draft(kSite, "en", "a.md", "2020-01-01T09:00"));
            must(plan_schedule_draft(kSite, "en", "trip/index.md", "2020-01-02T09:00"));
            must(plan_schedule_draft(kSite, "en", "later.md", "2999-01-01T09:00"));
          },
      .command = command,
      .always =
          [] {
            // Never in the queue and the blog at once, nor missing from both.
            for (const char* text : {"Alpha text.", "Trip text.", "Later text.", "A teaser"})
              EXPECT_EQ(copies_of(text), 1u) << text;
            EXPECT_EQ(copies_of("png"), 1u);
          },
      .done =
          [] {
            // The teasers move with a.md, and the picture moves with the folder of its post.
            EXPECT_THAT(test::files_in(kSite / "content/en"),
                        ElementsAre("blog/a.md", "blog/a.social.json", "blog/trip/index.md",
                                    "blog/trip/map.png", "queue/later.md"));
            for (const char* post : {"blog/a.md", "blog/trip/index.md"})
              EXPECT_THAT(test::read(kSite / "content/en" / post),
                          testing::HasSubstr("status: \"published\""));
            EXPECT_THAT(load_plan(kSite).drafts, testing::SizeIs(1));
            EXPECT_TRUE(load_plan(kSite).drafts.contains("en/later.md"));
          },
      .finished = ", which was cut off.",
  });
  // If no change were counted, the first run would get through and the scenario would pass without
  // a single cut. The lower bound guards against that here and in the tests below.
  EXPECT_GT(cuts, 10);
  // A third run finds nothing to do, and says so by saying nothing.
  const auto again = run(command);
  EXPECT_EQ(again.exit_code, 0);
  EXPECT_EQ(again.out + again.err, "");
}

// The site's commands run after the move, so a cut between the two would leave the site unbuilt and
// nothing due to build it again: the next run must run them.
TEST(CutOff, ASiteWhoseCommandsACutOffRunSkippedGetsThemAtTheNextRun) {
  // Lies outside the folders that cut_at_every_change clears, so the record survives until prepare
  // removes it.
  const Path builds = test::sandbox() / "builds";
  // Each build adds one line that lists the blog at that moment. tr turns the line ends of ls into
  // spaces, which is why the expected line "a.md old.md " ends in one, and echo closes the line.
  test::fake_program("record-build", fmt::format("ls content/en/blog | tr '\\n' ' ' >>'{}'; echo >>'{}'\n",
                                                 builds.string(), builds.string()));
  const Command command{{"publish-due", kSite}};
  const int cuts = cut_at_every_change({
      .prepare =
          [builds] {
            fs::remove(builds);
            test::write(kSite / "inkharbour.yaml", "preset: inkharbour\npublish_command: record-build\n");
            test::write(kSite / "content/en/queue/a.md", yaml_post("title: A\nstatus: draft", "Alpha text."));
            test::write(kSite / "content/en/blog/old.md", yaml_post("title: Old", "Old text."));
            must(plan_schedule_draft(kSite, "en", "a.md", "2020-01-01T09:00"));
          },
      .command = command,
      .always = [] { EXPECT_EQ(copies_of("Alpha text."), 1u); },
      .done =
          [builds] {
            EXPECT_THAT(test::files_in(kSite / "content/en"), ElementsAre("blog/a.md", "blog/old.md"));
            // The last build saw the published post.
            const std::string record = test::read(builds);
            const auto runs = base::lines(record);
            // Asserted because back() on an empty list is undefined.
            ASSERT_FALSE(runs.empty());
            EXPECT_EQ(runs.back(), "a.md old.md ");
            EXPECT_FALSE(fs::exists(kSite / ".inkharbour/commands.due"));
          },
  });
  EXPECT_GT(cuts, 3);
  const auto again = run(command);
  EXPECT_EQ(again.out + again.err, "");
}

// However a publish is cut off, its commands run once in all: by it, or by the next publish-due, which
// says which.
TEST(CutOff, APublishsCommandsRunOnceWhereverItIsCutOff) {
  const Path builds = test::sandbox() / "builds";
  test::fake_program("record-build", fmt::format("echo build >>'{}'\n", builds.string()));
  const Command publish{{"mcp"}, mcp_calls({{"publish_post", R"({"filename":"a.md"})"}})};
  int cuts = 0;
  // Has a loop of its own because the run after the cut is a different command: publish-due, not a
  // second publish. The draft is not scheduled, so publish-due won't publish it by itself and only
  // finishes what the cut left.
  for (int cut = 1;; ++cut) {
    fs::remove_all(kSite);
    fs::remove(builds);
    // Both commands are the same recorder, so a publish with its deploy adds two lines and a
    // repeat would show as four.
    test::write(kSite / "inkharbour.yaml",
                "preset: inkharbour\npublish_command: record-build\ndeploy_command: record-build\n"
                "deploy_after_publish: true\n");
    test::write(kSite / "content/en/queue/a.md", yaml_post("title: A\nstatus: draft", "Alpha text."));
    const auto first = run(publish, cut);
    // A record that does not exist yet counts as no builds.
    const auto builds_run = [&] { return base::lines(platform::read_text(builds).value_or("")).size(); };
    const size_t before = builds_run();
    const auto next = run({{"publish-due", kSite}});
    SCOPED_TRACE(fmt::format("cut off at change {}: {}{} then {}{}", cut, first.out, first.err, next.out,
                             next.err));
    const size_t after = builds_run();
    // One line would mean that the cut fell between the two commands.
    EXPECT_TRUE(before == 0 || before == 2) << before;
    // The three cases are told apart by what publish-due says. "left undone" means that the
    // commands had not run, and it runs both, from 0 lines to 2. "had started" means that they may
    // have run, so they are not repeated. Silence means that there was nothing to settle, and the
    // count must not change.
    if (next.out.contains("left undone")) {
      EXPECT_EQ(before, 0u);
      EXPECT_EQ(after, 2u);
    } else if (next.out.contains("had started")) {
      EXPECT_EQ(before, 2u);
      EXPECT_EQ(after, 2u);
    } else {
      EXPECT_EQ(after, before);
      EXPECT_EQ(next.out + next.err, "");
    }
    EXPECT_EQ(copies_of("Alpha text."), 1u);
    // Ties the commands to the move itself: a post in the blog needs exactly one round of them,
    // and a draft still in the queue needs none.
    if (fs::exists(kSite / "content/en/blog/a.md")) {
      EXPECT_EQ(after, 2u) << "published, never built";
    } else {
      EXPECT_EQ(after, 0u) << "built, though nothing was published";
    }
    EXPECT_FALSE(fs::exists(kSite / ".inkharbour/commands.due"));
    if (testing::Test::HasFailure() || first.exit_code != test::kCutOffExitCode) break;
    ++cuts;
  }
  EXPECT_GT(cuts, 5);
}

// A new draft that comes with its teasers is there with them, or not at all, wherever it is cut off.
TEST(CutOff, AQueuedPostComesWithItsTeasersOrNotAtAll) {
  const Command queue{{"mcp"}, mcp_calls({{"queue_post", R"({"title":"Fresh","summary":"New.","body":"Fresh body.",
                                            "social":{"linkedin":"Fresh teaser","twitter":"Fresh tweet"}})"}})};
  int cuts = 0;
  for (int cut = 1;; ++cut) {
    fs::remove_all(kSite);
    test::write(kSite / "inkharbour.yaml", "preset: inkharbour\n");
    test::write(kSite / "content/en/queue/old.md", yaml_post("title: Old", "Old body."));
    const auto first = run(queue, cut);
    // The post and both teasers must be counted alike, 0 of each or 1 of each. A fresh-2.md would
    // show that the post had been queued a second time instead of being finished.
    const auto check = [&](std::string_view when) {
      SCOPED_TRACE(fmt::format("{}, cut off at change {}: {}{}", when, cut, first.out, first.err));
      const size_t posts = copies_of("Fresh body.");
      EXPECT_LE(posts, 1u);
      EXPECT_EQ(copies_of("Fresh teaser"), posts);
      EXPECT_EQ(copies_of("Fresh tweet"), posts);
      EXPECT_EQ(copies_of("Old body."), 1u);
      EXPECT_FALSE(fs::exists(kSite / "content/en/queue/fresh-2.md"));
    };
    // Half done only with a note of the rest, which whatever runs next on the site takes.
    const auto notes = test::files_in(kSite / ".inkharbour/moves");
    // With a note present the post may still lack its teasers, so this first check is left out and
    // the one after the next run decides.
    if (std::ranges::none_of(notes, [](const auto& name) { return name.ends_with(".json"); }))
      check("just after the cut");
    const auto next = run({{"publish-due", kSite}});
    check("after the next run");
    for (const auto& name : test::files_in(kSite / ".inkharbour/moves"))
      EXPECT_FALSE(name.ends_with(".json")) << name << " is left";
    // The message depends on where the cut fell: before the note there is nothing to finish, so it
    // is checked only when it appears.
    if (next.out.contains("Finished")) {
      EXPECT_THAT(next.out, testing::HasSubstr("Finished queueing fresh.md"));
    }
    // The post must be there only after an uncut run. After a cut the request is not sent again,
    // and no post at all is a valid end.
    if (first.exit_code != test::kCutOffExitCode) {
      EXPECT_EQ(first.exit_code, 0) << first.out << first.err;
      EXPECT_EQ(copies_of("Fresh body."), 1u);
    }
    if (testing::Test::HasFailure() || first.exit_code != test::kCutOffExitCode) break;
    ++cuts;
  }
  EXPECT_GT(cuts, 2);
}

// A writer that was killed leaves its temporary file; whichever mode opens the site or the library next
// removes it, without waiting for a write into that folder.
TEST(CutOff, TheNextRunRemovesTheTemporaryFilesOfKilledWriters) {
  // The shell prints its own process id and ends, which gives the id of a writer that is gone. The
  // name built from it marks the file as left behind; stoi drops the line feed after the number.
  const auto ended = must(platform::run_program({"/bin/sh", "-c", "echo $$"})).out;
  const std::string gone = fmt::format(".{}-0.tmp", std::stoi(ended));
  const Path library = test::sandbox() / "library";
  const std::vector<Path> left = {kSite / gone,
                                  kSite / ".inkharbour" / gone,
                                  kSite / ".inkharbour/moves" / gone,
                                  kSite / "content/en/queue" / gone,
                                  kSite / "content/en/queue/trip" / gone,
                                  kSite / "content/en/blog" / gone,
                                  kSite / "content/en/x/queue" / gone,
                                  library / gone};
  const auto leave = [&] {
    fs::remove_all(kSite);
    fs::remove_all(library);
    test::write(kSite / "inkharbour.yaml", "preset: inkharbour\n");
    test::write(kSite / "content/en/queue/trip/index.md", yaml_post("title: Trip", "Trip text."));
    for (const Path& file : left) test::write(file, "half");
  };
  // Gives the folders, not the files, as the file name is the same in all of them.
  const auto remaining = [&] {
    std::vector<std::string> names;
    for (const Path& file : left)
      if (fs::exists(file)) names.push_back(file.parent_path().string());
    return names;
  };
  for (const Command& command :
       {Command{{"publish-due", kSite}}, Command{{"mcp"}, mcp_calls({{"list_posts", "{}"}})}}) {
    leave();
    const auto ran = run(command);
    EXPECT_EQ(ran.exit_code, 0) << ran.out << ran.err;
    // Neither command opens the library, so its file must still be there while those in the site's
    // folders are gone.
    EXPECT_THAT(remaining(), ElementsAre(library.string())) << command.arguments[0];
  }
  // Everything is laid out afresh, and this time a call that lists the media opens the library.
  leave();
  const auto listed = run({{"mcp"}, mcp_calls({{"list_media", "{}"}})});
  EXPECT_FALSE(fs::exists(library / gone)) << listed.out << listed.err;
}

TEST(CutOff, MarkingANetworkPostAsPostedTakesItsMediaAlong) {
  const Path x = kSite / "content/en/x";
  const int cuts = cut_at_every_change({
      .prepare =
          [x] {
            test::write(kSite / "inkharbour.yaml", "preset: inkharbour\n");
            test::write(x / "queue/hello.md",
                        yaml_post("topic: Hello\nmedia: [a.png, b.png]", "Hello text."));
            test::write(x / "queue/a.png", "first picture");
            test::write(x / "queue/b.png", "second picture");
            // Takes the name that the first picture would get, so that one has to become a-2.png
            // while b.png keeps its name. Overwriting would bring the count of "an older picture"
            // to 0.
            test::write(x / "published/a.png", "an older picture");
            must(plan_schedule_network_post(kSite, Network::x, "en", "hello.md", "2026-03-01T09:00"));
          },
      .command = {{"mcp"},
                  mcp_calls({{"publish_post",
                              R"({"kind":"x","filename":"hello.md","url":"https://x.example/1"})"}})},
      .always =
          [] {
            for (const char* text : {"Hello text.", "first picture", "second picture", "an older picture"})
              EXPECT_EQ(copies_of(text), 1u) << text;
          },
      .done =
          [x] {
            EXPECT_THAT(test::files_in(x), ElementsAre("published/a-2.png", "published/a.png",
                                                       "published/b.png", "published/hello.md"));
            const auto posted = test::read(x / "published/hello.md");
            // The list in the post must follow the rename, or it would show the older picture in
            // place of its own.
            EXPECT_THAT(posted, testing::HasSubstr(R"(media: ["a-2.png", "b.png"])"));
            EXPECT_THAT(posted, testing::HasSubstr("status: \"published\""));
            EXPECT_EQ(test::read(x / "published/a-2.png"), "first picture");
            EXPECT_THAT(load_plan(kSite).of(Network::x), IsEmpty());
          },
  });
  EXPECT_GT(cuts, 10);
}

TEST(CutOff, ChangingANetworkPostsMediaNeverListsAFileThatIsNotThere) {
  const Path queue = kSite / "content/en/instagram/queue";
  // Lies outside the site, with a capital and a space in its name; the copy in the queue is called
  // new-photo.png.
  const Path added = test::sandbox() / "from/New Photo.png";
  const int cuts = cut_at_every_change({
      .prepare =
          [queue, added] {
            test::write(kSite / "inkharbour.yaml", "preset: inkharbour\n");
            test::write(queue / "dawn.md", yaml_post(R"(topic: Dawn
media: ["old.png", "keep.png"])",
                                                     "Dawn text."));
            test::write(queue / "old.png", "old picture");
            test::write(queue / "keep.png", "kept picture");
            test::write(added, "new picture");
          },
      .command = {{"mcp"},
                  mcp_calls({{"update_post",
                              fmt::format(
                                  R"({{"kind":"instagram","filename":"dawn.md","media":["keep.png","{}"]}})",
                                  added.string())}})},
      .always =
          [queue] {
            const auto post = test::read(queue / "dawn.md");
            for (const auto& name : {"old.png", "keep.png", "new-photo.png", "new-photo-2.png"}) {
              // The quotes make the search match a whole name in the media list. Only one
              // direction is checked: a listed file must exist, but a file that is not listed yet,
              // or no longer, may lie in the queue after a cut.
              if (post.contains(fmt::format("\"{}\"", name))) {
                EXPECT_TRUE(fs::exists(queue / name)) << name << " is listed";
              }
            }
          },
      .done =
          [queue] {
            // A retry attaches the file once more, as any second call would: under a name of its own.
            const auto files = test::files_in(queue);
            // Asserted because files[2] is used below. Its name may be new-photo.png or a numbered
            // one, depending on whether the cut run had already attached the picture.
            ASSERT_THAT(files, ElementsAre("dawn.md", "keep.png", testing::StartsWith("new-photo")));
            EXPECT_THAT(test::read(queue / "dawn.md"),
                        testing::HasSubstr(fmt::format(R"(media: ["keep.png", "{}"])", files[2])));
            EXPECT_EQ(test::read(queue / files[2]), "new picture");
          },
  });
  EXPECT_GT(cuts, 5);
}

TEST(CutOff, DeletingMovesEverythingToTheTrashOrNothing) {
  const Path en = kSite / "content/en";
  // Both deletions go to one server run, so the cuts fall in either of them and between them. On
  // the retry the first post may already be in the Trash, and the program must still exit with 0.
  const int cuts = cut_at_every_change({
      .prepare =
          [en] {
            test::write(kSite / "inkharbour.yaml", "preset: inkharbour\n");
            test::write(en / "queue/neap.md", yaml_post("title: Neap", "Neap text."));
            test::write(en / "queue/neap.social.json", R"({"linkedin": "Neap teaser", "twitter": "N"})");
            test::write(en / "x/queue/hello.md", yaml_post("topic: Hello\nmedia: [wave.png]", "Hello text."));
            test::write(en / "x/queue/wave.png", "a wave");
            must(plan_schedule_draft(kSite, "en", "neap.md", "2999-01-01T09:00"));
            must(plan_schedule_network_post(kSite, Network::x, "en", "hello.md", "2999-01-01T09:00"));
          },
      .command = {{"mcp"},
                  mcp_calls({{"delete_post", R"({"filename":"neap.md"})"},
                             {"delete_post", R"({"kind":"x","filename":"hello.md"})"}})},
      .always =
          [] {
            // The Trash is counted together with the site, so each text must lie in one of the two
            // and not in both.
            for (const char* text : {"Neap text.", "Neap teaser", "Hello text.", "a wave"})
              EXPECT_EQ(copies_of(text), 1u) << text;
          },
      .done =
          [en] {
            EXPECT_THAT(test::files_in(en), IsEmpty());
            // The teasers and the picture go to the Trash with their posts, so that nothing is
            // left behind in the queues.
            EXPECT_THAT(test::files_in(trash()),
                        ElementsAre("hello.md", "neap.md", "neap.social.json", "wave.png"));
            // Both posts were scheduled, so an entry left in the plan would point to a post that
            // is no longer there.
            EXPECT_EQ(load_plan(kSite), Plan{});
          },
  });
  EXPECT_GT(cuts, 5);
}

}  // namespace
}  // namespace inkharbour
