/*
 * Checks that files are replaced whole or not at all, that reads and listings tell odd files
 * apart, and that leftovers of dead writers are swept away. Writes go through a temporary file
 * that is renamed into place, so many tests end by listing the folder to show that none stayed
 * behind. The sweeps depend on the process id in a temporary file's name, which is why tests start
 * short-lived processes to get the id of one that has ended. The last test covers Pacer with a
 * clock moved by hand.
 */
#include "platform/files.h"

#include <fmt/format.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "platform/clock.h"
#include "platform/disk.h"
#include "platform/process.h"
#include "tests/support/fake_disk.h"
#include "tests/support/results.h"
#include "tests/support/sandbox.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using test::must;
using testing::ElementsAre;

// A thread still closing files as the process ends, as one that reads what a command left running
// writes may be, finds the system's disk there: the process ends as it was asked to. The sanitizers
// stop it at a call on a destroyed object.
TEST(Disk, OutlivesTheStaticObjectsForThreadsStillAtWork) {
  // The exit under test happens in a child, so that the test runner lives on to read how it ended.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::thread([] {
      while (true) (void)disk().close(-1);
    }).detach();
    // Gives the detached thread time to be inside its loop when the exit begins.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // std::exit destroys static objects while the detached thread keeps running; _exit would skip
    // that step and prove nothing.
    std::exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // A child killed by a signal fails the first half, one stopped with an error status the second.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(Files, AReaderNeverSeesHalfAFile) {
  const Path file = test::make_folder("d") / "f";
  constexpr size_t kSize = 200'000;
  // Written before the threads start, so the reader finds a file on its first pass and bytes[0]
  // exists.
  must(write_file(file, std::string(kSize, 'a')));
  const auto rewrite = [&](char letter) {
    for (int i = 0; i < 30; ++i) EXPECT_TRUE(write_file(file, std::string(kSize, letter)));
  };
  {
    // Leaving this block joins both threads, so the listing below runs after the last write has
    // finished.
    const std::jthread first(rewrite, 'b'), second(rewrite, 'c');
    for (int i = 0; i < 100; ++i) {
      const auto bytes = must(read_bytes(file));
      // Each write is one letter repeated, so a short file, or one with b's followed by c's,
      // differs from kSize copies of its first byte. Comparing inside ASSERT_TRUE keeps a failure
      // from printing both long strings.
      ASSERT_TRUE(bytes == std::string(kSize, bytes[0]));
    }
  }
  EXPECT_THAT(test::files_in(file.parent_path()), ElementsAre("f"));
}

TEST(Files, ReplacingKeepsPermissionsAndLinks) {
  const Path folder = test::make_folder("d", {{"real", "old"}});
  fs::permissions(folder / "real", fs::perms(0640));
  fs::create_symlink("real", folder / "link");
  // The write must reach the link's target: renaming a new file over the link itself would turn it
  // into a plain file and leave "real" old. The 0640 must carry over from the file replaced.
  must(write_file(folder / "link", "new"));
  EXPECT_TRUE(fs::is_symlink(folder / "link"));
  EXPECT_EQ(test::read(folder / "real"), "new");
  EXPECT_EQ(fs::status(folder / "real").permissions(), fs::perms(0640));

  // No earlier file lends its permissions here, so 0600 comes from owner_only.
  must(write_file(folder / "key", "k", {.owner_only = true}));
  EXPECT_EQ(fs::status(folder / "key").permissions(), fs::perms(0600));
}

TEST(Files, AFailedWriteLeavesNothingBehind) {
  const Path folder = test::make_folder("d", {{"taken", "old"}, {"folder/", ""}});
  EXPECT_EQ(write_file(folder / "taken", "new", {.keep_existing = true}).error().code,
            std::errc::file_exists);
  // A folder stands at the target, and in the next line at the source; neither can be handled as a
  // file.
  EXPECT_FALSE(write_file(folder / "folder", "x"));
  EXPECT_FALSE(platform::copy_file(folder / "folder", folder / "copy"));
  // The parent folder is not made unless create_folders asks for it, and the error says that
  // something was not found.
  EXPECT_TRUE(write_file(folder / "missing/f", "x").error().not_found());
  // The listing leaves out folders, so "folder" is not expected, but a temporary file or a partial
  // "copy" would show up.
  EXPECT_THAT(test::files_in(folder), ElementsAre("taken"));
  EXPECT_EQ(test::read(folder / "taken"), "old");
}

// A disk that fails on the file's way to its place, full or broken, leaves the file as it was, byte for
// byte, and no temporary file; the error is the system's, which callers put after the file's name.
TEST(Files, AWriteTheDiskFailsLeavesTheFileAsItWas) {
  using test::DiskCall;
  const Path source = test::make_folder("from", {{"new", "new text"}}) / "new";
  // The three ways a file gets into its place: alone, in a batch and as a copy. Each meets each of
  // the six failures, which makes 18 runs.
  const std::function<Result<>(const Path&)> ways[] = {
      [](const Path& file) { return write_file(file, "new text"); },
      [](const Path& file) { return write_files(std::vector{FileWrite{file, "new text"}}).at(0); },
      [&](const Path& file) { return platform::copy_file(source, file); },
  };
  const std::pair<DiskCall, int> failures[] = {
      {DiskCall::write, ENOSPC}, {DiskCall::write, EIO}, {DiskCall::flush, ENOSPC},
      {DiskCall::flush, EIO},    {DiskCall::close, EIO}, {DiskCall::rename, EIO},
  };
  for (const auto& [call, error] : failures) {
    for (size_t way = 0; way < std::size(ways); ++way) {
      SCOPED_TRACE(fmt::format("call {}, error {}, way {}", static_cast<int>(call), error, way));
      // The byte \xff is not valid UTF-8, so the check below also shows that the old content was
      // not passed through a text conversion. The folder is made before the failing disk exists.
      const Path folder = test::make_folder("d", {{"post.md", "old \xff bytes"}});
      Result<> written;
      {
        // Lives for the write alone, so the checks after this block do not run into the failure.
        const test::FailingDisk disk(call, error);
        written = ways[way](folder / "post.md");
      }
      ASSERT_FALSE(written);
      const std::error_code code(error, std::generic_category());
      EXPECT_EQ(written.error().code, code);
      EXPECT_EQ(written.error().full(), Error::from(code).message);
      EXPECT_EQ(test::read(folder / "post.md"), "old \xff bytes");
      EXPECT_THAT(test::files_in(folder), ElementsAre("post.md"));
    }
  }
}

// Many files written at once keep every rule of a single write, and each gets its own outcome.
TEST(Files, ManyFilesAreWrittenAsOneIs) {
  const Path folder = test::make_folder("d", {{"real", "old"}, {"taken", "old"}, {"folder/", ""}});
  fs::permissions(folder / "real", fs::perms(0640));
  fs::create_symlink("real", folder / "link");
  // Entries that must fail stand between ones that must succeed, so a batch that stopped at the
  // first error would miss the last two. Outcome i belongs to entry i.
  const FileWrite files[] = {
      {folder / "link", "new"},
      {folder / "taken", "mine", {.keep_existing = true}},
      {folder / "folder", "x"},
      {folder / "missing/f", "x"},
      {folder / "made/f", "made", {.create_folders = true}},
      {folder / "fresh", "fresh"},
  };
  const auto outcomes = write_files(files);
  // An assertion, since the lines below index the outcomes and would read past the end of a
  // shorter list.
  ASSERT_EQ(outcomes.size(), std::size(files));
  EXPECT_TRUE(outcomes[0]);
  EXPECT_EQ(outcomes[1].error().code, std::errc::file_exists);
  EXPECT_FALSE(outcomes[2]);
  EXPECT_TRUE(outcomes[3].error().not_found());
  EXPECT_TRUE(outcomes[4]);
  EXPECT_TRUE(outcomes[5]);

  EXPECT_TRUE(fs::is_symlink(folder / "link"));
  EXPECT_EQ(test::read(folder / "real"), "new");
  EXPECT_EQ(fs::status(folder / "real").permissions(), fs::perms(0640));
  EXPECT_EQ(test::read(folder / "taken"), "old");
  EXPECT_EQ(test::read(folder / "made/f"), "made");
  EXPECT_EQ(test::read(folder / "fresh"), "fresh");
  EXPECT_THAT(test::files_in(folder), testing::UnorderedElementsAre("real", "link", "taken", "made/f", "fresh"));
}

TEST(Files, MissingIsToldApartFromUnreadable) {
  // A lone \xe9 at the end is not valid UTF-8, so these bytes can be read but are not text.
  const Path folder = test::make_folder("d", {{"latin1", "caf\xe9"}});
  ::mkfifo((folder / "pipe").c_str(), 0600);
  EXPECT_EQ(must(read_text_if_exists(folder / "missing")), std::nullopt);
  // These names exist, so they must give an error and not the empty result that means "missing".
  // Opening a pipe for reading normally waits for a writer, and there is none here, so a plain
  // open would hang the test.
  for (auto name : {"latin1", "pipe", "."}) EXPECT_FALSE(read_text_if_exists(folder / name)) << name;
}

TEST(Files, APathWithANulNamesNoFile) {
  const Path folder = test::make_folder("d", {{"secret", "old"}});
  // System calls take a path up to its first NUL, so this one would reach "secret" while its name
  // seems to end in ".png". It has to be refused before it gets there.
  const Path disguised = (folder / "secret").native() + '\0' + ".png";
  EXPECT_FALSE(is_file(disguised));
  EXPECT_FALSE(read_bytes(disguised));
  EXPECT_FALSE(write_file(disguised, "new"));
  EXPECT_EQ(test::read(folder / "secret"), "old");
}

TEST(Files, AListingTellsLinks) {
  const Path folder = test::make_folder("d", {{"f", ""}});
  fs::create_symlink("f", folder / "link");
  const auto entries = must(list_folder(folder));
  ASSERT_EQ(entries.size(), 2);
  EXPECT_TRUE(entries[0].is_file && !entries[0].is_link);
  // is_file looks through the link at its target, so a link to a file sets both flags.
  EXPECT_TRUE(entries[1].is_file && entries[1].is_link);
}

TEST(Files, AWriteRemovesWhatCrashedWritersLeftInItsFolder) {
  // A process that has ended, one that still runs (this one), and files of the same look that are not ours.
  const auto ended = must(run_program({"/bin/sh", "-c", "echo $$"})).out;
  // The shell printed its own process id and has ended by now. With id 4711 the name is
  // ".4711-0.tmp"; stoi stops at the newline after the number.
  const std::string gone = fmt::format(".{}-0.tmp", std::stoi(ended));
  const std::string running = fmt::format(".{}-999.tmp", ::getpid());
  // Made without write_file, whose first write into the folder would look at it too early.
  const Path folder = test::sandbox() / "d";
  fs::create_directories(folder / "other");
  // ".notes.tmp" has no process id and "12-3.tmp" lacks the leading dot, so neither matches the
  // pattern. The file in "other" matches, but a write sweeps just the folder it writes into.
  for (const auto& name : {gone, running, std::string(".notes.tmp"), std::string("12-3.tmp"), "other/" + gone})
    std::ofstream(folder / name) << "half";
  must(write_file(folder / "f", "new"));
  EXPECT_THAT(test::files_in(folder), ElementsAre(running, ".notes.tmp", "12-3.tmp", "f", "other/" + gone));
}

TEST(Files, OpeningAFolderRemovesWhatCrashedWritersLeftBelowIt) {
  const auto ended = must(run_program({"/bin/sh", "-c", "echo $$"})).out;
  const std::string gone = fmt::format(".{}-0.tmp", std::stoi(ended));
  const std::string running = fmt::format(".{}-999.tmp", ::getpid());
  const Path folder = test::sandbox() / "posts";
  const Path elsewhere = test::sandbox() / "elsewhere";
  for (const Path& sub : {folder / "2026/05/trip", folder / ".hidden", elsewhere}) fs::create_directories(sub);
  // The link leads to a folder that holds a dead writer's file, which must survive because it lies
  // outside the one being swept.
  fs::create_directory_symlink(elsewhere, folder / "link");
  for (const Path& file : {folder / gone, folder / "2026/05/trip" / gone, folder / running, folder / ".hidden" / gone,
                           elsewhere / gone})
    std::ofstream(file) << "half";
  remove_stale_temporaries_below(folder);
  EXPECT_THAT(test::files_in(folder), ElementsAre(running, ".hidden/" + gone));
  EXPECT_TRUE(fs::exists(elsewhere / gone)) << "not through a link";
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// The sweep below a folder takes a dead writer's temporary files only, and goes into real subfolders
// only: not into links, hidden folders or node_modules, and a folder or link named like a temporary stays.
TEST(Files, TheSweepTakesOnlyDeadWritersFilesInRealSubfolders) {
  namespace fs = std::filesystem;
  const pid_t ended = ::fork();
  // _exit leaves at once, without running the exit handlers the child copied from the test runner.
  if (ended == 0) ::_exit(0);
  ASSERT_GT(ended, 0);
  // Until it is waited for, an ended child remains as a zombie whose id still exists, and the
  // sweep could take it for a running writer.
  ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
  const std::string gone = fmt::format(".{}-0.tmp", ended);
  // The parent is a running process other than this one, so the sweep must spare more than its own
  // files.
  const std::string alive = fmt::format(".{}-0.tmp", getppid());
  const Path root = test::sandbox() / "sweep";
  const Path elsewhere = test::sandbox() / "elsewhere";
  for (const Path& file : {root / gone, root / alive, root / "a/b" / gone, root / ".hidden" / gone,
                           root / "node_modules" / gone, elsewhere / gone, root / "kept.md"}) {
    // Not through write_file, which sweeps the folder it writes into.
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "half";
  }
  fs::create_directories(root / "c" / gone);
  fs::create_directory_symlink(elsewhere, root / "linked");
  fs::create_symlink(elsewhere / gone, root / "c" / (gone + "x"));

  remove_stale_temporaries_below(root);
  std::vector<std::string> left;
  // is_directory follows links, so "linked" drops out of the list like a real folder, while the
  // link to a file in "c" stays in it. The iterator does not descend through links to folders.
  for (const auto& entry : fs::recursive_directory_iterator(test::sandbox()))
    if (!entry.is_directory()) left.push_back(entry.path().lexically_relative(test::sandbox()).string());
  // Folders are walked in no fixed order, so both lists are sorted before they are compared.
  std::ranges::sort(left);
  std::vector<std::string> expected = {"elsewhere/" + gone, "sweep/" + alive, "sweep/.hidden/" + gone,
                                       "sweep/kept.md", "sweep/node_modules/" + gone, "sweep/c/" + gone + "x"};
  std::ranges::sort(expected);
  EXPECT_EQ(left, expected);
  // The list above leaves out folders, so this one needs a check of its own.
  EXPECT_TRUE(fs::is_directory(root / "c" / gone));
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

/// A clock whose steady time moves only when told.
class SteppedClock : public Clock {
 public:
  std::chrono::steady_clock::time_point steady_now() const override { return at; }
  // Tests move this directly; it starts at the real time but does not advance by itself.
  std::chrono::steady_clock::time_point at = std::chrono::steady_clock::now();
};

TEST(Pacer, SaysYesOnceForEachKeyAndAgainOnceItsTimeHasPassed) {
  SteppedClock clock;
  // Installed before the pacer is made and destroyed after it, so the pacer never sees the real
  // time; the clock, declared first, outlives both.
  const ScopedClock installed(clock);
  Pacer pacer(std::chrono::minutes(10));
  EXPECT_TRUE(pacer.due("a"));
  EXPECT_FALSE(pacer.due("a"));
  EXPECT_TRUE(pacer.due("b"));
  clock.at += std::chrono::minutes(9);
  EXPECT_FALSE(pacer.due("a"));
  // Nine minutes plus one is exactly the ten of the pacer, so the limit itself already counts as
  // passed. The refusal at nine minutes must not have started the wait again, or "a" would not be
  // due before minute 19.
  clock.at += std::chrono::minutes(1);
  EXPECT_TRUE(pacer.due("a"));
  // The yes just given starts a new wait.
  EXPECT_FALSE(pacer.due("a"));
}

}  // namespace
}  // namespace platform
