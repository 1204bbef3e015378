/*
 * Lets an installed copy update itself from two local servers and reads what happened from a log.
 * One server offers the manifest; the other serves the tarball over TLS, at the address and with
 * the checksum that the manifest gives. A test packs a folder and publishes it, which sets up both
 * replies, and then runs the installed copy. Since the copies write to the log after that command
 * has returned, the test waits for the expected lines before it looks at the folders.
 */
#include <gmock/gmock.h>

#include <thread>

#include "base/crypto.h"
#include "base/encoding.h"
#include "base/json.h"
#include "base/text.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/process.h"
#include "tests/support/fake_server.h"
#include "tests/support/results.h"
#include "tests/support/sandbox.h"

namespace inkharbour {
namespace {

using namespace std::chrono_literals;
using platform::Path;
using testing::ElementsAre;
namespace fs = std::filesystem;

/// A copy installed from a tarball, with a stand-in for the program, and the maker's site offering 0.1.62.
class SelfUpdate : public testing::Test {
 protected:
  SelfUpdate() {
    install_stand_in(installed, "0.1.61");
    test::write(installed / "uninstall.sh", "");
    test::set_env("TOVELUND_UPDATE_URL", maker.url("/latest.json"));
    // The download server signs its own certificate, so a client can verify it only when told to
    // accept this file.
    test::set_env("CURL_CA_BUNDLE", downloads.certificate_file());
    // The old and the new copy write to the same log, which puts their lines in one order.
    test::set_env("STAND_IN_LOG", log.string());
  }

  static void install_stand_in(const Path& folder, const std::string& version) {
    fs::create_directories(folder);
    // The same binary serves for every version; version.txt beside it is what differs. The copy
    // throws if the target exists, so the folder has to be new.
    fs::copy_file(UPDATE_STAND_IN, folder / "inkharbour");
    test::write(folder / "version.txt", version + "\n");
  }

  /// Offers the folder `top` of `staging`, packed, as the download of 0.1.62.
  void publish(const Path& staging, const std::string& top) {
    const Path tarball = test::sandbox() / "inkharbour-0.1.62-linux-x86_64.tar.gz";
    // `-C` makes the names in the tarball start at `top` and not at the path of the sandbox.
    ASSERT_TRUE(test::must(platform::run_program({"tar", "-czf", tarball, "-C", staging, top})).succeeded());
    const std::string bytes = test::read(tarball);
    downloads.on("GET", "/inkharbour-0.1.62-linux-x86_64.tar.gz", test::Reply{.body = bytes});
    const base::Json manifest{
        {"version", "0.1.62"},
        {"platforms",
         {{"linux",
           {{"tarball",
             {{"url", downloads.url("/inkharbour-0.1.62-linux-x86_64.tar.gz")},
              {"sha256", base::hex_encode(base::sha256(bytes))}}}}}}}};
    maker.on("GET", "/latest.json", test::Reply{.body = base::compact_json(manifest)});
  }

  /// The log once it has `count` lines, or as it is after a while.
  std::vector<std::string> log_lines(size_t count) const {
    std::vector<std::string> lines;
    // Up to 300 attempts 100 ms apart, about 30 seconds. If the lines do not come, the short list
    // is returned and the caller's comparison shows how far the update got.
    for (int attempt = 0; attempt < 300; ++attempt) {
      lines.clear();
      // Read anew each time and kept in a variable, because the lines are views into it.
      const std::string text = platform::read_text(log).value_or("");
      for (std::string_view line : base::lines(text)) lines.emplace_back(line);
      if (lines.size() >= count) break;
      std::this_thread::sleep_for(100ms);
    }
    return lines;
  }

  void run_install() const {
    const auto run = test::must(platform::run_program({installed / "inkharbour", "--install"}));
    // Success here says little about the update: the run whose tarball lacks the program ends with
    // 0 too, and its failure shows in the log.
    EXPECT_EQ(run.exit_code, 0) << run.err;
  }

  test::FakeServer maker;
  // The manifest's server takes the default transport; this one needs TLS and the certificate
  // named in the constructor.
  test::FakeServer downloads{test::Transport::self_signed_tls};
  const Path installed = test::sandbox() / "home/.local/opt/inkharbour";
  const Path log = test::sandbox() / "stand-in.log";
};

TEST_F(SelfUpdate, PutsTheNewVersionInPlaceAndStartsIt) {
  const Path staging = test::make_folder("staging");
  install_stand_in(staging / "inkharbour", "0.1.62");
  test::write(staging / "inkharbour/uninstall.sh", "");
  publish(staging, "inkharbour");

  run_install();
  // The old copy offers the update and closes, then the new one starts. It finds no offer, as it
  // already has the version in the manifest.
  EXPECT_THAT(log_lines(3), ElementsAre("0.1.61 started: Inkharbour 0.1.62 is available (you have 0.1.61).",
                                        "0.1.61 closed for the update", "0.1.62 started: no offer"));
  EXPECT_EQ(test::read(installed / "version.txt"), "0.1.62\n");
  // Lists the parent folder, so a backup or a half-unpacked copy left beside the installed one
  // would show as well.
  EXPECT_THAT(test::files_in(installed.parent_path()),
              ElementsAre("inkharbour/inkharbour", "inkharbour/uninstall.sh", "inkharbour/version.txt"));
  EXPECT_FALSE(platform::path_exists(platform::temporary_folder() / "inkharbour-update-0.1.62"));
  EXPECT_FALSE(platform::path_exists(*platform::local_data_folder() / "tovelund/updates/inkharbour.txt"))
      << "read by the new version at its start";
}

TEST_F(SelfUpdate, KeepsTheOldVersionWhenTheDownloadDoesNotHoldTheProgram) {
  // The tarball is well formed and its checksum is right, but it holds version.txt alone.
  const Path staging = test::make_folder("staging", {{"inkharbour/version.txt", "0.1.62\n"}});
  publish(staging, "inkharbour");

  run_install();
  // The old copy is started again and tells the user why the update failed.
  EXPECT_THAT(log_lines(3),
              ElementsAre("0.1.61 started: Inkharbour 0.1.62 is available (you have 0.1.61).",
                          "0.1.61 closed for the update",
                          "0.1.61 started: Couldn't install Inkharbour 0.1.62: couldn't unpack the update."));
  // The 0.1.62 of the tarball's version.txt must not have replaced the old number, and the program
  // and uninstall.sh must still be there.
  EXPECT_EQ(test::read(installed / "version.txt"), "0.1.61\n");
  EXPECT_THAT(test::files_in(installed.parent_path()),
              ElementsAre("inkharbour/inkharbour", "inkharbour/uninstall.sh", "inkharbour/version.txt"));
}

}  // namespace
}  // namespace inkharbour
