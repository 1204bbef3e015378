/*
 * Unpacks the built archive into the sandbox and runs its shell scripts as a user would, then
 * looks at what they leave in the home folder. Each test starts from a fresh unpacking, installs
 * from there, and mostly uninstalls with the script of the installed copy. The tests vary the
 * target folder, the spelling of the home folder and the number of copies. They share the paths
 * kept in the fixture, above all the one menu entry that all copies of a user write to.
 */
#include <gmock/gmock.h>

#include <thread>

#include "hearthframe/src/detail/update_check.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/process.h"
#include "tests/support/results.h"
#include "tests/support/sandbox.h"

namespace inkharbour {
namespace {

using namespace std::chrono_literals;
using platform::Path;
using testing::ElementsAre;
using testing::HasSubstr;

/// The package as `make package` builds it, unpacked.
class Package : public testing::Test {
 protected:
  // TARBALL comes from the build. A constructor can't use ASSERT_TRUE, which returns from the
  // function, so a failed unpacking is reported here and the test goes on.
  Package() {
    const auto unpacked = test::must(platform::run_program({"tar", "-xzf", TARBALL, "-C", test::sandbox()}));
    EXPECT_TRUE(unpacked.succeeded()) << unpacked.err;
  }

  // A command that exits with an error still gives a result, with its exit code and output; the
  // tests of refusals rely on that.
  static platform::ProcessOutput run(const std::vector<std::string>& command) {
    return test::must(platform::run_program(command));
  }

  const Path package = test::sandbox() / "inkharbour";
  const Path data = *platform::local_data_folder();
  // Where install.sh puts the program when it is given no folder.
  const Path installed = *platform::home_folder() / ".local/opt/inkharbour";
  // There is one entry for the user wherever the program is installed, so a second install takes
  // it over from the first.
  const Path entry = data / "applications/inkharbour.desktop";
};

// The list must match exactly and in order, so a file added to the package has to be added here
// and in the next test.
TEST_F(Package, IsOneFolderWithTheProgramAndItsScripts) {
  EXPECT_THAT(test::files_in(package),
              ElementsAre("inkharbour", "inkharbour-window", "inkharbour.desktop", "inkharbour.svg", "install.sh",
                          "uninstall.sh"));
}

TEST_F(Package, InstallsForTheUserAndLeavesTheMarkOfAnInstall) {
  const auto installing = run({"sh", package / "install.sh"});
  ASSERT_TRUE(installing.succeeded()) << installing.err;
  EXPECT_THAT(installing.out, HasSubstr("Inkharbour is installed in " + installed.string()));
  EXPECT_THAT(test::files_in(installed),
              ElementsAre("inkharbour", "inkharbour-window", "inkharbour.desktop", "inkharbour.svg", "install.sh",
                          "uninstall.sh"));
  // The line breaks on both sides make this the whole line: the path in quotes, with nothing after
  // it.
  EXPECT_THAT(test::read(entry), HasSubstr("\nExec=\"" + (installed / "inkharbour").string() + "\"\n"));
  EXPECT_TRUE(platform::is_file(data / "icons/hicolor/scalable/apps/inkharbour.svg"));

  const auto started = run({installed / "inkharbour", "publish-due"});
  EXPECT_EQ(started.exit_code, 2) << "it runs from its new place";
  const std::string download = "https://d.example/inkharbour-0.1.62-linux-x86_64.tar.gz?src=updater";
  // The answer is the path passed in, not one made from the archive's name with its version and
  // query.
  EXPECT_EQ(hearthframe::installed_exe_path(download, installed / "inkharbour"), installed / "inkharbour");
  EXPECT_EQ(hearthframe::installed_exe_path(download, package / "inkharbour"), package / "inkharbour")
      << "the unpacked package holds uninstall.sh too";

  // Source and target are the same folder here, which must neither fail nor count as a folder that
  // holds other things.
  EXPECT_TRUE(run({"sh", installed / "install.sh"}).succeeded()) << "again, from where it is";
  // The script removes the folder it is itself run from.
  const auto removing = run({"sh", installed / "uninstall.sh"});
  ASSERT_TRUE(removing.succeeded()) << removing.err;
  EXPECT_FALSE(platform::path_exists(installed));
  EXPECT_FALSE(platform::path_exists(entry));
}

TEST_F(Package, InstallsWhereItIsToldButNotOverSomethingElse) {
  // The space in the name shows that the path stays whole in the script and in the entry.
  const Path chosen = test::sandbox() / "apps/ink harbour";
  ASSERT_TRUE(run({"sh", package / "install.sh", chosen}).succeeded());
  EXPECT_TRUE(platform::is_file(chosen / "inkharbour"));
  EXPECT_THAT(test::read(entry), HasSubstr("Exec=\"" + (chosen / "inkharbour").string() + "\""));

  const Path taken = test::make_folder("taken", {{"notes.txt", "mine"}});
  const auto refused = run({"sh", package / "install.sh", taken});
  // A folder in use gives 1, while a name the menu entry can't hold gives 2, as tested below.
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_THAT(refused.err, HasSubstr("holds other things"));
  EXPECT_THAT(test::files_in(taken), ElementsAre("notes.txt"));

}

TEST_F(Package, NamesAnyFolderItTakesRightlyInTheMenuEntry) {
  const Path launched = test::sandbox() / "launched";
  // The shell and sed both give & and | meanings of their own, so they must arrive in the entry
  // unchanged. The last name has to be resolved first: sub/../dots is written as dots.
  for (const char* name : {"a&b", "a|b", "ink & harbour|x", "sub/../dots"}) {
    const Path chosen = test::sandbox() / "apps" / name;
    const auto installing = run({"sh", package / "install.sh", chosen});
    ASSERT_TRUE(installing.succeeded()) << name << ": " << installing.err;
    const Path folder = std::filesystem::weakly_canonical(chosen);
    EXPECT_THAT(test::read(entry), HasSubstr("\nExec=\"" + (folder / "inkharbour").string() + "\"\n")) << name;

    // The desktop starts what the entry names.
    test::write(folder / "inkharbour", "#!/bin/sh\necho \"$0\" >" + launched.string() + "\n");
    // The installed program has just been replaced by a script that writes down the path it was
    // started by; it must be executable for the desktop to start it.
    std::filesystem::permissions(folder / "inkharbour", std::filesystem::perms::owner_all);
    // The file from the previous name must go, or the wait below would end at once and read the
    // old path.
    std::filesystem::remove(launched);
    const auto launch = run({"gio", "launch", entry});
    EXPECT_TRUE(launch.succeeded()) << name << ": " << launch.err;
    // gio may return before the program has run, so this waits for its file, at most 100 times 50
    // ms, or five seconds.
    for (int i = 0; i < 100 && !platform::path_exists(launched); ++i) std::this_thread::sleep_for(50ms);
    // If the file never appears, the empty text fails the comparison and the loop goes on to the
    // next name.
    EXPECT_EQ(platform::read_text(launched).value_or(""), (folder / "inkharbour").string() + "\n") << name;

    // Uninstalling after each name also clears the entry, which the refusals below expect to be
    // absent.
    ASSERT_TRUE(run({"sh", folder / "uninstall.sh"}).succeeded()) << name;
    EXPECT_FALSE(platform::path_exists(entry)) << name;
  }

  // What a menu entry cannot name is refused before anything is copied.
  for (const char* name : {"a$b", "100%", "a%ub", "tab\there", "line\nbreak", "back\\slash", "not\xffutf-8"}) {
    // In a menu entry % starts a field code and $ is reserved. The last name holds the byte 0xFF,
    // which occurs nowhere in UTF-8; its escape ends there because u is no hex digit.
    const Path chosen = test::sandbox() / "refused" / name;
    const auto refused = run({"sh", package / "install.sh", chosen});
    EXPECT_EQ(refused.exit_code, 2) << name;
    EXPECT_THAT(refused.err, HasSubstr("choose a folder whose name")) << name;
    // Not even the parent folder may have been made.
    EXPECT_FALSE(platform::path_exists(test::sandbox() / "refused")) << name;
    EXPECT_FALSE(platform::path_exists(entry)) << name;
  }
}

/// What the program leaves in the home folder, its own and the user's.
const test::Files kProgramsFiles{
    {".local/share/tovelund/telemetry/vellum-quire/telemetry.json", R"({"install_id": "0123"})"},
    {".local/share/tovelund/telemetry/vellum-quire/events.jsonl", "{}\n"},
    {".local/share/tovelund/telemetry/vellum-quire/telemetry.lock", ""},
    {".local/share/tovelund/updates/inkharbour.txt", "0.1.62\n"},
};
// Some of these lie in .local/share/tovelund beside the program's own files, so uninstalling has
// to choose what it removes there and can't take the folder whole.
const test::Files kUsersFiles{
    {".config/tovelund/vellum-quire/config/config.json", "{}"},
    {".config/tovelund/vellum-quire/config/config.json.lock", ""},
    {".config/tovelund/library/items/a.json", "{}"},
    {".local/share/tovelund/vellum-quire/data/secrets.key", "k"},
    {".local/share/tovelund/vellum-quire/data/unsaved/post.md", "typed"},
    {".local/share/tovelund/dismissed-notices.json", "[]"},
    {"site/inkharbour.yaml", ""},
};

// Sorted, because the result is compared with files_in element by element.
std::vector<std::string> names(const test::Files& files) {
  std::vector<std::string> paths;
  for (const auto& [path, content] : files) paths.push_back(path);
  std::ranges::sort(paths);
  return paths;
}

TEST_F(Package, UninstallingRemovesWhatTheProgramMadeAndKeepsTheUsers) {
  ASSERT_TRUE(run({"sh", package / "install.sh"}).succeeded());
  const Path home = *platform::home_folder();
  for (const auto& files : {kProgramsFiles, kUsersFiles}) {
    for (const auto& [path, content] : files) test::write(home / path, content);
  }
  const auto removing = run({"sh", installed / "uninstall.sh"});
  ASSERT_TRUE(removing.succeeded()) << removing.err;
  // The whole home folder is compared, so a program file, icon or menu entry left behind fails
  // here as surely as a lost file of the user's.
  EXPECT_EQ(test::files_in(home), names(kUsersFiles));
  // files_in lists no folders, so those left empty need a check of their own.
  for (const char* folder : {".local/opt", ".local/share/applications", ".local/share/icons",
                             ".local/share/tovelund/telemetry", ".local/share/tovelund/updates"})
    EXPECT_FALSE(platform::path_exists(home / folder)) << folder;

  // With nothing of the user's beside them, the maker's folder goes too.
  ASSERT_TRUE(run({"sh", package / "install.sh"}).succeeded());
  for (const auto& [path, content] : kProgramsFiles) test::write(home / path, content);
  std::filesystem::remove_all(home / ".config");
  std::filesystem::remove_all(home / ".local/share/tovelund");
  std::filesystem::remove_all(home / "site");
  ASSERT_TRUE(run({"sh", installed / "uninstall.sh"}).succeeded());
  EXPECT_FALSE(platform::path_exists(home / ".local/share/tovelund"));
}

TEST_F(Package, UninstallingKnowsItsOwnInstallHoweverTheHomeFolderIsSpelt) {
  const Path home = *platform::home_folder();
  const Path link = test::sandbox() / "home-link";
  std::filesystem::create_directory_symlink(home, link);
  // As the installer saw the home folder; uninstall.sh is run by its real path.
  for (const std::string& spelt : {home.string() + "/", link.string()}) {
    // env changes the home folder for the script alone; the test keeps its own spelling. With the
    // first one, XDG_DATA_HOME gets a double slash, home//.local/share, and the second goes
    // through the link.
    const auto installing = run({"env", "HOME=" + spelt, "XDG_DATA_HOME=" + spelt + "/.local/share", "sh",
                                 package / "install.sh"});
    ASSERT_TRUE(installing.succeeded()) << installing.err;
    for (const auto& [path, content] : kProgramsFiles) test::write(home / path, content);
    // The script's path is built from the test's own spelling and so differs as text from the HOME
    // it is given. Comparing the two as plain text would make it miss its own install.
    const auto removing =
        run({"env", "HOME=" + spelt, "XDG_DATA_HOME=" + spelt + "/.local/share", "sh", installed / "uninstall.sh"});
    ASSERT_TRUE(removing.succeeded()) << removing.err;
    // Nothing of the user's was written in this test, so the home folder must end up without a
    // file.
    EXPECT_THAT(test::files_in(home), ElementsAre()) << spelt;
    for (const char* folder : {".local/opt", ".local/share/applications", ".local/share/tovelund"})
      EXPECT_FALSE(platform::path_exists(home / folder)) << spelt << ": " << folder;
  }
}

TEST_F(Package, UninstallingOneCopyLeavesAnothersMenuEntry) {
  ASSERT_TRUE(run({"sh", package / "install.sh"}).succeeded());
  const Path other = test::sandbox() / "other";
  // The second install makes the entry name its own folder, so from here on the first copy no
  // longer owns it.
  ASSERT_TRUE(run({"sh", package / "install.sh", other}).succeeded());
  const Path home = *platform::home_folder();
  for (const auto& [path, content] : kProgramsFiles) test::write(home / path, content);
  ASSERT_TRUE(run({"sh", installed / "uninstall.sh"}).succeeded());
  EXPECT_FALSE(platform::path_exists(installed));
  EXPECT_THAT(test::read(entry), HasSubstr(other.string()));
  // Both copies use the same telemetry and update files, so they stay as long as another copy is
  // installed.
  for (const auto& [path, content] : kProgramsFiles)
    EXPECT_EQ(test::read(home / path), content) << "the other copy's still: " << path;

  // The last copy to go takes the entry and the shared files with it.
  ASSERT_TRUE(run({"sh", other / "uninstall.sh"}).succeeded());
  EXPECT_FALSE(platform::path_exists(entry));
  EXPECT_FALSE(platform::path_exists(home / ".local/share/tovelund"));
}

}  // namespace
}  // namespace inkharbour
