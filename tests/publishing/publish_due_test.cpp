/*
 * Runs the publish-due command on small sites built in a sandbox and compares its exit code, both
 * output streams, the files and the plan left behind. Helpers write a draft, put it into the
 * site's plan with a date, run the command and read the remaining plan keys back. Tests that
 * signal the command start it on another thread through a shell, which writes the process number
 * to a file before it becomes the program. In these cases 0 means that nothing went wrong, 1 that
 * a draft, a site or a site's command failed, 2 that no usable site was given, and 128 plus a
 * signal's number that the signal ended the run.
 */
#include <signal.h>

#include <fmt/core.h>

#include <future>
#include <thread>

#include "base/text.h"
#include "hearthframe/src/library/item_files.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "src/posts/library_mirror.h"
#include "src/posts/plan.h"
#include "src/site/app_config.h"
#include "src/site/site_settings.h"
#include "tests/support/library_items.h"
#include "tests/support/program.h"
#include "tests/support/results.h"
#include "tests/support/sandbox.h"

namespace inkharbour {
namespace {

using test::must;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;
using Names = std::vector<std::string>;

// No test here sets a clock, so the two moments lie far enough from the present that a draft is
// plainly due or plainly not.
constexpr const char* kPast = "2020-01-01T09:00";
constexpr const char* kFuture = "2999-01-01T09:00";
/// Its checks find warnings, but no problem.
const std::string kDraft = "---\ntitle: Hello\nstatus: draft\n---\nSome text.\n";

// What a test leaves out is expected to be empty: {0} asks for exit code 0 and silence on both
// streams.
struct Printed {
  int exit_code = 0;
  std::string out;
  std::string err;
};

// Compares whole texts, not parts, so one extra warning or a line on the wrong stream fails the
// test. The arguments come by value because the subcommand's name is put in front of them.
void expect_run(Names arguments, const Printed& expected) {
  arguments.insert(arguments.begin(), "publish-due");
  const auto run = test::run_inkharbour(std::move(arguments));
  EXPECT_EQ(run.exit_code, expected.exit_code);
  EXPECT_EQ(run.out, expected.out);
  EXPECT_EQ(run.err, expected.err);
}

// Writes into content/en/queue whatever the settings say, so it suits only sites that keep their
// English drafts there. The plan's key is the language and the file name: trip/index.md becomes
// en/trip/index.md.
void add_draft(const Path& site, const std::string& filename, const std::string& text,
               const char* publish_at) {
  test::write(site / "content/en/queue" / filename, text);
  must(plan_schedule_draft(site, "en", filename, publish_at));
}

/// A site whose en/a.md is due.
Path site_with_due_draft(std::string_view name, const std::string& settings = "") {
  // The extra settings follow the preset as further YAML lines, so each has to be a whole line
  // with its own line break.
  const Path site = test::make_folder(name, {{"inkharbour.yaml", "preset: inkharbour\n" + settings}});
  add_draft(site, "a.md", kDraft, kPast);
  return site;
}

Names planned(const Path& site) {
  Names keys;
  for (const auto& [key, entry] : load_plan(site).drafts) keys.push_back(key);
  return keys;
}

TEST(PublishDue, RefusesTheRootAndTheHomeFolderAsSites) {
  const std::string home = platform::home_folder()->string();
  const auto refusal = [](const std::string& folder, std::string_view what) {
    return fmt::format(
        "inkharbour publish-due: {} is {}, which can't be a site: choose the site's own folder\n", folder,
        what);
  };
  expect_run({"/"}, {2, "", refusal("/", "the file system's root")});
  expect_run({home}, {2, "", refusal(home, "your home folder")});
  // Nor when the settings name it, as earlier versions could leave them.
  must(update_app_config([&](AppConfig& config) { config.project_path = home; }));
  // Without a folder argument the command takes project_path from the settings saved just above,
  // and has to refuse it in the same words.
  expect_run({}, {2, "", refusal(home, "your home folder")});
  // The refusal has to come before the command makes its own folder, which would otherwise be left
  // behind in the home folder.
  EXPECT_FALSE(platform::path_exists(Path(home) / ".inkharbour"));
}

// The trip draft is added second and its key sorts after en/a.md, yet its line is expected first:
// only its date, 2019 against 2020, puts it there.
TEST(PublishDue, PublishesWhatIsDueEarliestFirst) {
  const Path site = site_with_due_draft("site");
  test::write(site / "content/en/queue/a.social.json", "{}");
  add_draft(site, "trip/index.md", kDraft, "2019-01-01T09:00");
  add_draft(site, "later.md", kDraft, kFuture);

  // The site is given as a relative path here, and a second folder argument has no effect. The
  // teaser file a.social.json has to move along with its post, though the output doesn't mention
  // it.
  expect_run({relative(site), "ignored"},
             {0, "en/trip/index.md: Published trip/index.md.\nen/a.md: Published a.md.\n"});
  EXPECT_THAT(test::files_in(site / "content/en"),
              ElementsAre("blog/a.md", "blog/a.social.json", "blog/trip/index.md", "queue/later.md"));
  EXPECT_THAT(planned(site), ElementsAre("en/later.md"));

  // A second run finds only later.md, which isn't due: it prints nothing and still succeeds.
  expect_run({site}, {0});
}

TEST(PublishDue, LeavesTheLibraryAsTheWindowWould) {
  const Path site = site_with_due_draft("site");
  // Puts the draft into the library as queued before the run, so that the test can see the run
  // change an existing item.
  mirror_posts_to_library(site);
  // The id says blog even while the draft lies in the queue, so the same id finds the item before
  // and after the file moves.
  const std::string id = "inkharbour:" + site.string() + "::blog::en::a.md";
  ASSERT_EQ(must(hearthframe::library::load_item_from(test::library_folder(), id)).status,
            hearthframe::library::Status::queued);

  expect_run({site}, {0, "en/a.md: Published a.md.\n"});
  const auto item = must(hearthframe::library::load_item_from(test::library_folder(), id));
  EXPECT_EQ(item.status, hearthframe::library::Status::published);
  // Has to stop the test when it fails, since front() on an empty list is undefined.
  ASSERT_FALSE(item.files.empty());
  EXPECT_EQ(item.files.front().path, site / "content/en/blog/a.md");
}

TEST(PublishDue, ASiteOfAGeneratorItDoesNotKnowHasNothingToPublishAndIsNoFailure) {
  const Path site = test::make_folder("site", {{"gatsby-config.js", "module.exports = {}\n"},
                                               {"content/blog/hello/index.md", "---\ntitle: Hi\n---\n"}});
  // The list is taken before the run, so a lock or plan file that the command left in a foreign
  // site would show as a difference.
  const auto before = test::files_in(site);
  expect_run({site}, {0});
  EXPECT_EQ(test::files_in(site), before);
}

TEST(PublishDue, RunsTheSitesCommands) {
  // The last case prints 601 zeros. The message is expected to keep the first 350 and the last 200
  // around the ellipsis, so 51 of them are dropped.
  const std::string zeros = std::string(350, '0') + " … " + std::string(200, '0');
  // The commands prove the order by themselves: the first passes only if it runs in the site's
  // folder after the file has moved, and "test -f built" only if the deploy comes after the
  // publish command. "exit 1" goes unnoticed because deploying is off. A command of blanks counts
  // as none, and a failed publish command keeps the deploy from running.
  const struct {
    std::string publish, deploy;
    bool deploy_after_publish;
    int exit_code;
    std::string line;
  } cases[] = {
      {"test -f content/en/blog/a.md", "exit 1", false, 0,
       "Published a.md; test -f content/en/blog/a.md ran."},
      {"touch built", "test -f built", true, 0, "Published a.md; touch built ran. Deployed."},
      {"  ", "true", true, 0, "Published a.md. Deployed."},
      {"", "", true, 0, "Published a.md."},
      {"echo no >&2; false", "true", true, 1,
       "Published a.md, but echo no >&2; false failed: exit code 1: no"},
      {"", "printf %0601d 0; false", true, 1, "Published a.md. The deploy failed: exit code 1: " + zeros},
  };
  int count = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // Each case gets a folder of its own. The commands go into single-quoted YAML, so a case's
    // command can't contain a single quote.
    const Path site = site_with_due_draft(
        fmt::format("site{}", ++count),
        fmt::format("publish_command: '{}'\ndeploy_command: '{}'\ndeploy_after_publish: {}\n", c.publish,
                    c.deploy, c.deploy_after_publish));
    // A failed command is still reported on the normal output, because the post itself was
    // published; only the exit code tells of the failure.
    expect_run({site}, {c.exit_code, "en/a.md: " + c.line + "\n"});
    // The plan entry goes even when a command failed, so the next run doesn't try to publish the
    // same post again.
    EXPECT_EQ(planned(site), Names{});
  }
}

TEST(PublishDue, ReportsEachFailureAndGoesOn) {
  const Path site = site_with_due_draft("site");
  add_draft(site, "1-empty.md", "---\nstatus: draft\n---\n", kPast);
  // Gives the entry a stage besides its date, so that the check at the end can tell unscheduling
  // an entry from deleting it.
  must(plan_mark_idea(site, "en", "1-empty.md"));
  add_draft(site, "2-taken.md", kDraft, kPast);
  test::write(site / "content/en/blog/2-taken.md", "older");

  expect_run({site},
             {1, "en/a.md: Published a.md.\n",
              "en/1-empty.md: couldn't publish: held back and unscheduled: It has no title. It has no text.\n"
              "en/2-taken.md: couldn't publish: " +
                  (site / "content/en/blog/2-taken.md").string() + " is already in the blog\n"});
  // The two failures leave different plans. A draft that is held back loses its date and keeps its
  // stage, so later runs pass it by; one whose name is taken keeps its date and is tried again.
  EXPECT_EQ(load_plan(site).drafts, (PlanEntries{{"en/1-empty.md", {.stage = Stage::idea}},
                                                 {"en/2-taken.md", {.publish_at = kPast}}}));
}

TEST(PublishDue, DropsEntriesThatNameNoFileInTheQueue) {
  // The second plan entry, en/../outside.md, leads from the queue to this file, which does exist.
  // Checking only that a file is there would therefore publish it.
  const Path site = test::make_folder("site", {{"content/en/queue/", ""}, {"content/en/outside.md", kDraft}});
  must(save_plan(
      {.drafts = {{"en/gone.md", {.publish_at = kPast}}, {"en/../outside.md", {.publish_at = kPast}}}},
      site));

  // Stale entries are no failure: they leave the plan without a word, and the run ends with 0.
  expect_run({site}, {0});
  EXPECT_EQ(planned(site), Names{});
  EXPECT_EQ(test::read(site / "content/en/outside.md"), kDraft);
}

TEST(PublishDue, PublishesNothingOfASiteWhoseSettingsOrPlanCannotBeRead) {
  const std::string settings = "preset: inkharbour\ncontent_paths: {langs: {en: {queue: wip, blog: out}}}\n";
  const std::string plan = R"({"drafts": {"en/a.md": {"publish_at": "2020-01-01T09:00"}}})";
  // An empty problem means that the parser's own words aren't checked: the expected start then
  // ends right after "can't be read: ". The cases are a value of the wrong kind, YAML that breaks
  // off, and JSON with a comma too many.
  const struct {
    std::string settings, plan, file, problem;
  } cases[] = {
      {settings + "bundles: yes\n", plan, "inkharbour.yaml", "bundles: expected true or false"},
      {settings + "[", plan, "inkharbour.yaml", ""},
      {settings, R"({"drafts": {"en/a.md": {"publish_at": "2020-01-01T09:00"},}})", ".inkharbour/plan.json",
       ""},
  };
  for (const auto& c : cases) {
    // The draft lies where the defaults would not look, and a second one where they would.
    const Path site = test::make_folder("site", {{"inkharbour.yaml", c.settings},
                                                 {".inkharbour/plan.json", c.plan},
                                                 {"wip/a.md", kDraft},
                                                 {"content/en/queue/a.md", kDraft}});
    const auto run = test::run_inkharbour({"publish-due", site});
    EXPECT_EQ(run.exit_code, 1) << c.file;
    EXPECT_EQ(run.out, "");
    EXPECT_THAT(run.err, StartsWith(fmt::format("nothing was published: {}/{} can't be read: {}",
                                                site.string(), c.file, c.problem)));
    EXPECT_THAT(test::files_in(site),
                ElementsAre(".inkharbour/plan.json", "content/en/queue/a.md", "inkharbour.yaml", "wip/a.md"));
    // The plan has to stay byte for byte. Saving over one that couldn't be read would lose the
    // user's schedule.
    EXPECT_EQ(test::read(site / ".inkharbour/plan.json"), c.plan);

    // With both files readable again, the same draft is published, which shows that the failed run
    // used nothing up.
    test::write(site / "inkharbour.yaml", settings);
    test::write(site / ".inkharbour/plan.json", plan);
    expect_run({site}, {0, "en/a.md: Published a.md.\n"});
    // Each case builds a folder of the same name, so what this one published has to go first.
    remove_all(site);
  }
}

TEST(PublishDue, ASiteThatCannotBeReadFailsEvenWithNothingDue) {
  const Path good = site_with_due_draft("good");
  // This site has no plan, so nothing is due; its unreadable settings alone have to make the run
  // fail.
  const Path broken = test::make_folder("broken", {{"inkharbour.yaml", "site_name: Broken\nblog: maybe\n"}});
  must(save_app_config({.project_path = good, .recent_projects = {broken}}));
  // With several sites each line starts with the site's name: the folder's name for good, and
  // site_name for Broken, which is still found although another setting is invalid.
  expect_run({"--all"}, {1, "good: en/a.md: Published a.md.\n",
                         fmt::format("Broken: nothing was published: {}/inkharbour.yaml can't be read: blog: "
                                     "expected true or false\n",
                                     broken.string())});
}

TEST(PublishDue, PublishesNothingWhenItCannotLock) {
  const Path site = site_with_due_draft("site");
  const Path lock = site / ".inkharbour/publish.lock";
  // A folder in the lock file's place makes opening it fail. The .inkharbour folder is there
  // already, because planning the draft saved the plan in it. Unlike a lock that another run
  // holds, this counts as a failure, and the draft stays planned.
  create_directory(lock);

  expect_run({site}, {1, "", "en/a.md: couldn't publish: " + lock.string() + ": Is a directory\n"});
  EXPECT_THAT(planned(site), ElementsAre("en/a.md"));
}

TEST(PublishDue, NeverPublishesAFileThatIsNoDraft) {
  const std::string live = "---\ntitle: Live\ndraft: false\ndate: 2019-05-05\n---\nText.\n";
  // On this site drafts and published posts share content/posts, so only the front matter tells
  // that this one is live. Publishing it again would replace its date of 2019-05-05, which is why
  // the text is compared at the end.
  const Path site = test::make_folder("site", {{"hugo.toml", ""}, {"content/posts/live.md", live}});
  must(plan_schedule_draft(site, "en", "live.md", kPast));

  expect_run(
      {site},
      {1, "",
       "en/live.md: couldn't publish: held back and unscheduled: It is not among the site's drafts.\n"});
  EXPECT_EQ(planned(site), Names{});
  EXPECT_EQ(test::read(site / "content/posts/live.md"), live);
}

TEST(PublishDue, HoldsBackADraftThatCannotBeRead) {
  const std::string broken = "---\ntitle: Tides: the sequel\ndraft: false\n---\nText.\n";
  // In latin1.md the byte 0xE9 would open a sequence of three bytes in UTF-8, but the text ends
  // there.
  const Path site = test::make_folder(
      "site",
      {{"hugo.toml", ""}, {"content/posts/broken.md", broken}, {"content/posts/latin1.md", "caf\xe9"}});
  must(plan_schedule_draft(site, "en", "broken.md", kPast));
  must(plan_schedule_draft(site, "en", "latin1.md", kPast));

  expect_run({site}, {1, "",
                      "en/broken.md: couldn't publish: held back and unscheduled: Its front matter can't be "
                      "read: mapping values are not allowed in this context at line 2 column 13.\n"
                      "en/latin1.md: couldn't publish: held back and unscheduled: It isn't UTF-8 text.\n"});
  EXPECT_EQ(planned(site), Names{});
  EXPECT_EQ(test::read(site / "content/posts/broken.md"), broken);
}

TEST(PublishDue, SkipsASiteThatAnotherPublisherHolds) {
  const Path site = site_with_due_draft("site");
  // The test holds the site's lock itself, as a second publisher would. The run then skips the
  // site with exit code 0, since the drafts are in another's hands.
  auto lock = must(platform::try_lock_file(site / ".inkharbour/publish.lock"));

  expect_run({site}, {0, "", "skipped: another Inkharbour is publishing this site's due drafts\n"});
  EXPECT_THAT(planned(site), ElementsAre("en/a.md"));

  // Dropping the lock lets the next run in, and the draft that was skipped is still there to
  // publish.
  lock.reset();
  expect_run({site}, {0, "en/a.md: Published a.md.\n"});
}

TEST(PublishDue, StopsACommandThatRunsOutOfTimeAndLetsGoOfTheSite) {
  // The limit counts in seconds, as the expected message shows: 1 gives "within 1 second".
  test::set_env("INKHARBOUR_COMMAND_TIME_LIMIT", "1");
  // The deploy command would leave a file named deployed, so its absence proves that a publish
  // command that was stopped keeps the deploy from starting.
  const Path site = site_with_due_draft(
      "site", "publish_command: sleep 100000\ndeploy_command: touch deployed\ndeploy_after_publish: true\n");
  expect_run({site}, {1,
                      "en/a.md: Published a.md, but sleep 100000 didn't finish within 1 second and was "
                      "stopped\n"});
  EXPECT_FALSE(exists(site / "deployed"));

  // Once stopped, it holds the site's publishing no longer.
  add_draft(site, "b.md", kDraft, kPast);
  expect_run({site}, {1,
                      "en/b.md: Published b.md, but sleep 100000 didn't finish within 1 second and was "
                      "stopped\n"});
}

/// A run of publish-due that the test can signal, started with a shell's preparations.
class Started {
 public:
  // The shell writes its own number and then becomes the program by exec, which keeps the number,
  // so the file names the program itself. After the script, sh takes its arguments from $0 on: the
  // program, the pid file and the site. The preparation runs before exec, so a signal it ignores
  // stays ignored in the program. The texts are copied into the thread, which may outlive the
  // constructor's arguments.
  Started(const std::string& preparation, const Path& site)
      : run_(std::async(std::launch::async, [=, this] {
          return must(platform::run_program({"sh", "-c",
                                             preparation + R"(; echo $$ >"$1"; exec "$0" publish-due "$2")",
                                             test::program_path(), pid_file_, site}));
        })) {}

  void signal(int number) const { ::kill(pid(), number); }
  /// False when it ends within the time.
  bool runs_for(std::chrono::milliseconds time) const {
    return run_.wait_for(time) != std::future_status::ready;
  }
  // Waits for the program to finish, and can be called only once, because get() empties the
  // future.
  platform::ProcessOutput end() { return run_.get(); }

 private:
  pid_t pid() const { return wait_for_number(pid_file_); }

  // Declared before run_, whose thread uses it as soon as it starts. The path is the same for each
  // Started in a test, so a later one overwrites the number of the one before.
  const Path pid_file_ = test::sandbox() / "publish-due.pid";
  // A future from std::async waits in its destructor, so a test has to end the program, or leaving
  // the scope blocks for as long as the program runs.
  mutable std::future<platform::ProcessOutput> run_;

 public:
  /// The number a file comes to hold, once it does.
  static pid_t wait_for_number(const Path& file) {
    // Gives up after 1000 tries of 20 milliseconds, about 20 seconds.
    for (int tries = 0; tries < 1000; ++tries) {
      // The file may be missing, or made by the shell but still empty. Both give a text that is no
      // number, so the loop tries again.
      if (const auto number = base::parse_integer<pid_t>(base::trim(platform::read_text(file).value_or(""))))
        return *number;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Records the failure without leaving the function, because gtest's fatal checks can't be used
    // where a value is returned.
    ADD_FAILURE() << "nothing came into " << file;
    return 0;
  }
};

/// Whether the process is gone, or a zombie that nobody has reaped yet; it may take a moment to go.
bool ends(pid_t pid) {
  // Waits up to 200 times 25 milliseconds, about 5 seconds.
  for (int tries = 0; tries < 200; ++tries) {
    const auto stat = platform::read_text(fmt::format("/proc/{}/stat", pid));
    if (!stat) return true;
    // The state follows the program's name, which stands in parentheses and may hold some itself,
    // so the search starts from the last one. In "42 (sh) Z 1" it is at 6, and the state at 8.
    const size_t state = stat->rfind(')') + 2;
    if (state < stat->size() && (stat->at(state) == 'Z' || stat->at(state) == 'X')) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  return false;
}

/// Whether it ends; one that is left is ended here, with its group (never ours), so that no test leaves it.
bool ends_or_is_ended(pid_t pid) {
  if (ends(pid)) return true;
  // Gives -1 when the process has gone in the meantime. The signal then goes to the single
  // process; a negative number would address a whole group.
  const pid_t group = ::getpgid(pid);
  ::kill(group > 0 && group != ::getpgrp() ? -group : pid, SIGKILL);
  // Reports failure although the process has now been killed: that it had to be killed here is
  // what the test wants to know.
  return false;
}

/// Site commands of their own names, so that the test looks at its own programs only: `long-build` sleeps,
/// and `stubborn-build` sleeps in the background, deaf to SIGTERM. Each leaves its sleep's number in the
/// site.
void put_builds_on_path() {
  // In long-build exec keeps the shell's number, so $$ is the number of the sleep. In
  // stubborn-build $! is the number of the background sleep, which inherits the ignored SIGTERM,
  // so SIGTERM alone can't end it; wait keeps the shell running beside it.
  const Path bin = test::make_folder(
      "bin", {{"long-build", "#!/bin/sh\necho $$ >sleeping.pid\nexec sleep 100000\n"},
              {"stubborn-build", "#!/bin/sh\ntrap '' TERM\nsleep 100000 &\necho $! >sleeping.pid\nwait\n"}});
  for (const char* name : {"long-build", "stubborn-build"}) {
    // Adds the right to run to the permissions the files already have; without it the shell
    // couldn't start them by name.
    std::filesystem::permissions(bin / name, std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
  }
  // The new folder goes in front of the old path, which has to stay because the scripts still need
  // sleep.
  test::set_env("PATH", bin.string() + ":" + platform::env_or("PATH", "/usr/bin:/bin"));
}

TEST(PublishDue, EndedWhileACommandRunsItEndsTheCommandsGroupAndThenItself) {
  put_builds_on_path();
  const struct {
    int signal;
    const char* command;
  } cases[] = {
      {SIGINT, "long-build"}, {SIGTERM, "long-build"}, {SIGHUP, "long-build"}, {SIGINT, "stubborn-build"}};
  for (const auto& [signal, command] : cases) {
    const Path site = site_with_due_draft(fmt::format("site-{}-{}", signal, command),
                                          fmt::format("publish_command: {}\n", command));
    Started program(":", site);
    // The number appears once the site's command is running, so the signal comes in the middle of
    // it. By then this program has also overwritten the pid file of the case before, so the signal
    // can't go to an old number.
    const pid_t sleeping = Started::wait_for_number(site / "sleeping.pid");
    program.signal(signal);

    // SIGINT is 2, for example, so the run is expected to end with 130.
    EXPECT_EQ(program.end().exit_code, 128 + signal) << command;
    EXPECT_TRUE(ends_or_is_ended(sleeping)) << signal << ' ' << command;
    // The draft moves before the command starts, so the interrupted run leaves it published.
    EXPECT_TRUE(exists(site / "content/en/blog/a.md"));
  }
}

TEST(PublishDue, ASignalItWasToldToIgnoreStaysIgnored) {
  put_builds_on_path();
  const Path site = site_with_due_draft("site", "publish_command: long-build\n");
  // An ignored signal stays ignored across exec, which is how nohup works. The program has to
  // respect that and not put its own handling of SIGHUP in place.
  Started program("trap '' HUP", site);
  const pid_t sleeping = Started::wait_for_number(site / "sleeping.pid");
  program.signal(SIGHUP);
  // True means that the program was still running after 300 milliseconds.
  EXPECT_TRUE(program.runs_for(std::chrono::milliseconds(300)));

  // Shows that the other signals still work, and is needed to end the run: its command would
  // otherwise sleep on, and the test would wait for it.
  program.signal(SIGTERM);
  EXPECT_EQ(program.end().exit_code, 128 + SIGTERM);
  EXPECT_TRUE(ends_or_is_ended(sleeping));
}

TEST(PublishDue, LeavesADraftThatWasPutOffWhileAnEarlierOneWasBuilt) {
  // The command turns 2020-01-01T09:00 in the plan into 2999-01-01T09:00 while a.md is being
  // published. b.md was due when the run began but no longer is when its turn comes, so the plan
  // has to be read again before each draft.
  const Path site =
      site_with_due_draft("site", "publish_command: sed -i s/2020-/2999-/ .inkharbour/plan.json\n");
  add_draft(site, "b.md", kDraft, kPast);

  expect_run({site}, {0, "en/a.md: Published a.md; sed -i s/2020-/2999-/ .inkharbour/plan.json ran.\n"});
  EXPECT_THAT(planned(site), ElementsAre("en/b.md"));
}

TEST(PublishDue, WorksOnTheOpenSiteOrOnAllKnownOnes) {
  const Path open = site_with_due_draft("open", "site_name: Field Notes\n");
  const Path other = site_with_due_draft("other");
  // The open site is listed a second time and one folder doesn't exist. Neither may add a line to
  // the output or change the exit code.
  must(
      save_app_config({.project_path = open, .recent_projects = {other, test::sandbox() / "deleted", open}}));

  // Without arguments only the open site is worked on, so other keeps its draft, and the line
  // carries no site name.
  expect_run({}, {0, "en/a.md: Published a.md.\n"});
  EXPECT_THAT(planned(other), ElementsAre("en/a.md"));

  add_draft(open, "b.md", "---\ntitle: B\n---\n", kPast);
  expect_run({"--all"},
             {1, "other: en/a.md: Published a.md.\n",
              "Field Notes: en/b.md: couldn't publish: held back and unscheduled: It has no text.\n"});
}

TEST(PublishDue, GoesThroughASiteOnceHoweverItsFolderIsNamed) {
  // Three spellings of one folder follow: a link, a path through "..", and the plain path.
  // Compared as text they would be three sites. The one line without a site name shows that they
  // were counted as one.
  const Path site = site_with_due_draft("site");
  const Path link = test::sandbox() / "link";
  std::filesystem::create_symlink(site, link);
  must(save_app_config({.project_path = link, .recent_projects = {site / "../site", site}}));
  expect_run({"--all"}, {0, "en/a.md: Published a.md.\n"});
}

TEST(PublishDue, NamesTheUsersSettingsWhenTheyCannotBeRead) {
  const Path site = site_with_due_draft("site");
  // The comma before the closing brace makes the JSON invalid. The doubled braces are how fmt
  // writes single ones.
  test::write(app_config_path(), fmt::format(R"({{"project_path": "{}",}})", site.string()));
  for (const Names& arguments : {Names{}, Names{"--all"}}) {
    Names command{"publish-due"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const auto run = test::run_inkharbour(command);
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_THAT(run.err,
                StartsWith("inkharbour publish-due: " + app_config_path().string() + " can't be read: "));
  }
  // A folder given by hand needs nothing from the user's settings, so it works while they are
  // still broken.
  expect_run({site}, {0, "en/a.md: Published a.md.\n"});
}

TEST(PublishDue, NeedsASite) {
  const Path file = test::sandbox() / "file";
  test::write(file, "");
  // An empty argument counts as no folder at all, so it gets the same answer as giving none.
  for (const Names& arguments : {Names{}, Names{"--all"}, Names{""}}) {
    expect_run(
        arguments,
        {2, "",
         "inkharbour publish-due: give the site's folder or --all, or open a site in Inkharbour first\n"});
  }
  expect_run({"/no/such/folder"}, {2, "", "inkharbour publish-due: /no/such/folder does not exist\n"});
  // A relative path is repeated as it was typed, not made absolute.
  expect_run({"missing"}, {2, "", "inkharbour publish-due: missing does not exist\n"});
  expect_run({file}, {2, "", "inkharbour publish-due: " + file.string() + " is not a folder\n"});
}

TEST(PublishDue, DoesNotReadDotEnv) {
  test::write(test::sandbox() / ".env", "FROM_DOTENV=1\n");
  // The command succeeds only while FROM_DOTENV is empty or unset, so a value taken from the .env
  // file would turn the exit code into 1.
  const Path site = site_with_due_draft("site", "publish_command: test -z \"$FROM_DOTENV\"\n");
  EXPECT_EQ(test::run_inkharbour({"publish-due", site}).exit_code, 0);
}

TEST(PublishDue, HugoBuildsThePublishedPage) {
  const Path site = test::make_folder(
      "site", {{"hugo.toml", "baseURL = 'https://blog.example/'\n"},
               {"layouts/_default/single.html", "<h1>{{ .Title }}</h1>{{ .Content }}"},
               {"content/posts/due.md",
                "+++\ntitle = 'Due'\ndate = 2020-01-01T09:00:00Z\ndraft = true\n+++\nOut now.\n"},
               {"content/posts/later.md", "+++\ntitle = 'Later'\ndraft = true\n+++\nNot yet.\n"}});
  // The site has only Hugo's own settings file. Loading works out the rest from it, and saving
  // that with a publish command gives the site settings of its own.
  ProjectConfig recognised = load_project_config(site);
  recognised.publish_command = "hugo";
  must(save_project_config(recognised, site));
  // Keeps Hugo's cache inside the sandbox, away from the user's.
  test::set_env("HUGO_CACHEDIR", test::make_folder("hugo-cache"));
  must(plan_schedule_draft(site, "en", "due.md", kPast));
  must(plan_schedule_draft(site, "en", "later.md", kFuture));

  expect_run({site}, {0, "en/due.md: Published due.md; hugo ran.\n"});
  // Hugo leaves drafts out of a normal build, so this page exists only if the draft flag was
  // changed before Hugo ran. later.md is still a draft and gets no page.
  EXPECT_THAT(test::read(site / "public/posts/due/index.html"), HasSubstr("<h1>Due</h1><p>Out now.</p>"));
  EXPECT_FALSE(exists(site / "public/posts/later"));
}

}  // namespace
}  // namespace inkharbour
