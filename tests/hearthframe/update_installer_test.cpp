// The script that puts a downloaded update in place once the program has ended.

#include <gmock/gmock.h>

#include <signal.h>

#include <future>
#include <thread>

#include "base/crypto.h"
#include "base/encoding.h"
#include "base/text.h"
#include "platform/files.h"
#include "platform/process.h"
#include "tests/support/results.h"
#include "tests/support/sandbox.h"

namespace hearthframe {

// The tests pass this text to /bin/sh -c as it stands, so it must be a complete script that takes
// its input from HEARTH_ environment variables.
extern const std::string_view installer_script;

namespace {

using namespace std::chrono_literals;
using platform::Path;
using testing::ElementsAre;

class Installer : public testing::Test {
 protected:
  // Lays out an installed program and a download folder. The old program appends "old" to
  // `started`, so the content of that file tells which program was launched and how often. Writing
  // `keep` makes the download folder exist before pack() has tar write into it.
  Installer() {
    test::write(app / "inkharbour", "#!/bin/sh\necho old >>" + started.string() + "\n");
    std::filesystem::permissions(app / "inkharbour", std::filesystem::perms::owner_all);
    test::write(app / "uninstall.sh", "");
    test::write(download_folder / "keep", "");
  }

  /// Packs the folders of `files` as the download; scripts are made executable.
  void pack(const test::Files& files) {
    const Path staging = test::make_folder("staging", files);
    for (const auto& [path, content] : files) {
      // tar stores the file mode, so the execute bit set here survives unpacking. A file without
      // "#!" stays non-executable, which one of the refused downloads relies on.
      if (content.starts_with("#!")) std::filesystem::permissions(staging / path, std::filesystem::perms::owner_all);
    }
    std::vector<std::string> command{"tar", "-czf", tarball, "-C", staging};
    // The entries are named one by one, so paths in the archive start with "inkharbour/" and not
    // with "./".
    for (const auto& entry : std::filesystem::directory_iterator(staging)) command.push_back(entry.path().filename());
    ASSERT_TRUE(test::must(platform::run_program(command)).succeeded());
  }

  /// A process of its own, left to the system once it ends, as the program is.
  static pid_t start_orphan(const std::string& command) {
    // The shell prints the background process's id and exits, so the test is not the parent. A
    // child of the test would remain a zombie until waited for, and its id would still seem alive.
    // The redirection keeps the command from holding the captured output open.
    const auto started = test::must(platform::run_program({"/bin/sh", "-c", command + " >/dev/null 2>&1 & echo $!"}));
    return base::parse_integer<pid_t>(base::trim(started.out)).value();
  }

  /// Runs the script as the program leaves it, from the root folder, by default for a program that has
  /// ended already.
  void run(const std::string& digest, std::optional<pid_t> program = std::nullopt) {
    const pid_t pid = program ? *program : start_orphan("true");
    const auto run = test::must(platform::run_program(
        {"env", "HEARTH_PID=" + std::to_string(pid), "HEARTH_SETUP=" + tarball.string(),
         "HEARTH_SHA256=" + digest, "HEARTH_SCOPE=user", "HEARTH_DIR=" + download_folder.string(),
         "HEARTH_APP=" + (app / "inkharbour").string(), "HEARTH_RECORD=" + record.string(), "/bin/sh", "-c",
         std::string(installer_script)},
        "/"));
    EXPECT_EQ(run.exit_code, 0) << run.err;
    // The started program may still be running when the script has exited, so this waits up to 100
    // × 50 ms = 5 s. A timeout fails nothing here; the caller's read of `started` shows it.
    for (int i = 0; i < 100 && !platform::path_exists(started); ++i) std::this_thread::sleep_for(50ms);
  }

  std::string digest_of_tarball() const { return base::hex_encode(base::sha256(test::read(tarball))); }

  const Path app = test::sandbox() / "opt/inkharbour";
  const Path download_folder = test::sandbox() / "tmp/inkharbour-update-0.1.62";
  // Built from `download_folder`, so it must stay declared after it.
  const Path tarball = download_folder / "inkharbour-0.1.62.tar.gz";
  const Path record = test::sandbox() / "record.txt";
  const Path started = test::sandbox() / "started";
};

TEST_F(Installer, SwapsTheFoldersAndStartsTheNewProgram) {
  // Each start adds a line to a log, which then takes the place of `started` whole: the test never reads
  // it half written, and sees a second start.
  const std::string log = started.string() + ".log";
  pack({{"inkharbour/inkharbour", "#!/bin/sh\necho new >>" + log + "\ncp " + log + " " + log + ".tmp\nmv " +
                                      log + ".tmp " + started.string() + "\n"},
        {"inkharbour/uninstall.sh", ""}});
  test::write(record, "0.1.62\n");
  const pid_t program = start_orphan("sleep 30");
  // run() blocks until the script exits, so it needs a thread of its own while this one watches
  // and then ends the program.
  auto installing = std::async(std::launch::async, [&] { run(digest_of_tarball(), program); });
  EXPECT_EQ(installing.wait_for(500ms), std::future_status::timeout) << "it waits for the program to end";
  EXPECT_FALSE(platform::path_exists(started));
  ::kill(program, SIGTERM);
  // Also waits for the poll at the end of run(), so `started` is in place before it is read.
  installing.get();
  EXPECT_EQ(test::read(started), "new\n");
  EXPECT_EQ(test::read(record), "0.1.62\n");
  // Listing the parent folder shows too that no backup or half-unpacked folder stays beside the
  // program.
  EXPECT_THAT(test::files_in(app.parent_path()), ElementsAre("inkharbour/inkharbour", "inkharbour/uninstall.sh"));
  EXPECT_FALSE(platform::path_exists(download_folder));
}

TEST_F(Installer, StartsTheProgramInTheHomeFolderWithoutItsVariables) {
  pack({{"inkharbour/inkharbour",
         "#!/bin/sh\n{ pwd; env | grep '^HEARTH_'; echo \"$KEPT\"; } >" + started.string() + ".new\nmv " +
             started.string() + ".new " + started.string() + "\n"}});
  // The script inherits this from the test's environment. If it reached the program, grep would
  // print a line between the folder and KEPT.
  test::set_env("HEARTH_FILE", "/from/an/earlier/run");
  test::set_env("KEPT", "the rest stays");
  run(digest_of_tarball());
  EXPECT_EQ(test::read(started), test::sandbox().string() + "/home\nthe rest stays\n");
}

TEST_F(Installer, KeepsTheOldProgramAndSaysWhy) {
  // In turn: a folder without the program, two top-level folders, and a program without its
  // execute bit.
  const std::vector<std::pair<test::Files, std::string>> cases{
      {{{"inkharbour/readme", ""}}, "couldn't unpack the update"},
      {{{"a/inkharbour", ""}, {"b/inkharbour", ""}}, "couldn't unpack the update"},
      {{{"inkharbour/inkharbour", "not executable"}}, "couldn't unpack the update"},
  };
  for (const auto& [files, line] : cases) {
    std::filesystem::remove_all(test::sandbox() / "staging");
    // The script removes the download folder in each round, so it has to exist again before tar
    // writes there.
    test::write(download_folder / "keep", "");
    pack(files);
    test::write(record, "0.1.62\n");
    // The old program appends and run() stops waiting once the file exists; a leftover would end
    // the wait early and could read "old\nold\n".
    std::filesystem::remove(started);
    run(digest_of_tarball());
    EXPECT_EQ(test::read(record), "0.1.62\n" + line + "\n");
    EXPECT_EQ(test::read(started), "old\n") << "the old program starts again";
    EXPECT_THAT(test::files_in(app.parent_path()), ElementsAre("inkharbour/inkharbour", "inkharbour/uninstall.sh"));
    EXPECT_FALSE(platform::path_exists(download_folder));
  }
}

TEST_F(Installer, ChecksTheDigestOnceMoreBeforeItUnpacks) {
  pack({{"inkharbour/inkharbour", "#!/bin/sh\n"}});
  const std::string digest = digest_of_tarball();
  // The new content is no archive either, so getting the digest message and not the unpacking one
  // proves which check comes first.
  test::write(tarball, "swapped while the program was ending");
  test::write(record, "0.1.62\n");
  run(digest);
  EXPECT_EQ(test::read(record), "0.1.62\nthe download doesn't match the published digest\n");
  EXPECT_EQ(test::read(started), "old\n");
}

}  // namespace
}  // namespace hearthframe
