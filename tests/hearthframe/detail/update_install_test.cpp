/*
 * Checks the two halves of installing an update: fetching the file into a private folder while
 * comparing its digest, and telling at the next start whether the update took effect. The download
 * fixture sets up everything a success needs, namely a trusted TLS server, an installed-looking
 * program folder and a registered app, and each failing test then spoils one condition. A failed
 * download must leave no folder behind. The record tests write the record by hand and let
 * check_pending_update consume it.
 */
#include "hearthframe/src/detail/update_install.h"

#include <gmock/gmock.h>
#include <sys/stat.h>

#include "base/crypto.h"
#include "base/encoding.h"
#include "base/text.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "tests/support/fake_server.h"
#include "tests/support/registered_app.h"
#include "tests/support/results.h"
#include "tests/support/sandbox.h"

namespace hearthframe {
namespace {

using platform::Path;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;
using Stage = InstallProgress::Stage;

class Download : public testing::Test {
 protected:
  // Runs after all the members below have been set up, so the server and the bytes it serves are
  // ready to use here.
  Download() {
    test::set_env("CURL_CA_BUNDLE", site.certificate_file());
    site.on("GET", "/dl/inkharbour-0.1.62.tar.gz", test::Reply{.body = bytes});
  }

  UpdateOffer offer(std::string sha256) const {
    // The address carries a query, while the reply is registered for the bare path.
    return {"0.1.62", "", site.url("/dl/inkharbour-0.1.62.tar.gz?src=updater"), std::move(sha256)};
  }

  Result<VerifiedUpdate> download(const UpdateOffer& offer) {
    // Keeps the progress reports in the order they arrive, so that a test can look at the first
    // and the last.
    return download_update(offer, [this](const InstallProgress& report) { reports.push_back(report); });
  }

  const std::string bytes = std::string(20'000, 'x') + "the new version";
  // Worked out from the bytes above, which therefore have to be declared first.
  const std::string digest = base::hex_encode(base::sha256(bytes));
  test::FakeServer site{test::Transport::self_signed_tls};
  const Path program_folder = test::make_folder("opt/inkharbour", {{"inkharbour", ""}, {"uninstall.sh", ""}});
  const test::RegisteredApp app{{.id = "inkharbour",
                                 .name = "Inkharbour",
                                 .version = "0.1.61",
                                 .http = test::send_request,
                                 .program = program_folder / "inkharbour"}};
  const Path folder = platform::temporary_folder() / "inkharbour-update-0.1.62";
  std::vector<InstallProgress> reports;
};

TEST_F(Download, LandsInAFolderOfItsOwnAndMatchesItsDigest) {
  // A leftover of an earlier attempt. The list of files below shows that the folder is emptied
  // before the download lands in it.
  test::write(folder / "left from before", "");
  // Blanks around the published digest are tolerated, and the result carries it without them.
  const auto update = test::must(download(offer("  " + base::ascii_lower(digest) + " ")));

  EXPECT_EQ(update.file, folder / "inkharbour-0.1.62.tar.gz");
  EXPECT_EQ(update.program, program_folder / "inkharbour");
  EXPECT_EQ(update.sha256, digest);
  EXPECT_THAT(test::files_in(folder), ElementsAre("inkharbour-0.1.62.tar.gz"));
  EXPECT_EQ(test::read(update.file), bytes);
  struct stat status {};
  ASSERT_EQ(::stat(folder.c_str(), &status), 0);
  // Only the owner may enter the folder, so other users of the computer can't exchange the file
  // before it is unpacked.
  EXPECT_EQ(status.st_mode & 0777, 0700);

  // How many reports come in between is left open; only the first and the last are fixed.
  ASSERT_GE(reports.size(), 2);
  EXPECT_EQ(reports.front(), (InstallProgress{Stage::downloading, 0}));
  EXPECT_EQ(reports.back(), (InstallProgress{Stage::checking}));

  const auto request = site.requests().at(0);
  EXPECT_EQ(request.target, "/dl/inkharbour-0.1.62.tar.gz?src=updater");
  EXPECT_EQ(request.header("user-agent"), "inkharbour/0.1.61 (update)");
}

TEST_F(Download, IgnoresTheCaseOfTheDigestButNoDigit) {
  std::string upper = digest;
  for (char& c : upper) c = static_cast<char>(std::toupper(c));
  EXPECT_TRUE(download(offer(upper)));

  std::string other = digest;
  // Changes exactly one digit, and surely to another one: a 0 becomes 1, anything else becomes 0.
  other[10] = other[10] == '0' ? '1' : '0';
  EXPECT_EQ(test::error_of(download(offer(other))), "the download doesn't match the published digest");
  EXPECT_FALSE(platform::path_exists(folder));
  // A digest that is one digit short is a mismatch like any other, not a match in part.
  EXPECT_EQ(test::error_of(download(offer(digest.substr(1)))), "the download doesn't match the published digest");
}

TEST_F(Download, SaysWhatCurlSaidWithoutItsName) {
  auto gone = offer(digest);
  // The server has no reply registered for this path, which makes it answer with 404.
  gone.url = site.url("/dl/missing.tar.gz");
  const std::string error = test::error_of(download(gone));
  EXPECT_THAT(error, StartsWith("the download failed ("));
  EXPECT_THAT(error, HasSubstr("404"));
  EXPECT_THAT(error, Not(HasSubstr("curl:")));
  EXPECT_FALSE(platform::path_exists(folder));
}

TEST_F(Download, TakesOnlyHttpsFromAServerItTrusts) {
  test::FakeServer plain;
  plain.on("GET", "/a.tar.gz", test::Reply{.body = bytes});
  auto insecure = offer(digest);
  insecure.url = plain.url("/a.tar.gz");
  EXPECT_THAT(test::error_of(download(insecure)), StartsWith("the download failed ("));
  // The plain server wasn't even asked, so the address is refused before any connection is used.
  EXPECT_TRUE(plain.requests().empty());

  // The address and digest are right this time; only the trust in the self-signed certificate is
  // taken away.
  test::set_env("CURL_CA_BUNDLE", std::nullopt);
  EXPECT_THAT(test::error_of(download(offer(digest))), StartsWith("the download failed ("));
  EXPECT_FALSE(platform::path_exists(folder));
}

TEST_F(Download, NeedsACopyThatWasInstalled) {
  std::filesystem::remove(program_folder / "uninstall.sh");
  EXPECT_EQ(test::error_of(download(offer(digest))), "this copy can't update itself");
  EXPECT_FALSE(platform::path_exists(folder));
  // The copy is checked before the network is used, so a copy that can't be replaced causes no
  // download.
  EXPECT_TRUE(site.requests().empty());
}

TEST(UpdateRecord, TellsAtTheNextStartWhetherTheUpdateTookEffect) {
  const test::RegisteredApp app({.id = "inkharbour", .version = "0.1.61"});
  const Path record = *platform::local_data_folder() / "tovelund/updates/inkharbour.txt";
  EXPECT_EQ(update_record_path(), record);

  // The first filled line is the version the update aimed at, the next one the reason it failed.
  // Running 0.1.61, a record for 0.1.61 or older needs no message, even with a reason in it. One
  // for 0.1.62 means the update didn't happen: its reason is told, or a general sentence if there
  // is none. Blank lines and outer blanks are skipped.
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases{
      {"0.1.61\n", std::nullopt},
      {"0.1.60\nthe setup stopped with code 2\n", std::nullopt},
      {"nonsense\nthe setup stopped with code 2\n", std::nullopt},
      {"0.1.62\nthe setup stopped with code 2\n", "the setup stopped with code 2"},
      {"\n  0.1.62  \r\n\n  couldn't unpack the update \n", "couldn't unpack the update"},
      {"0.1.62\n", "the update didn't finish after the app quit"},
      {"", std::nullopt},
  };
  for (const auto& [text, failure] : cases) {
    test::write(record, text);
    EXPECT_EQ(check_pending_update(), failure) << text;
    // The record goes even when it can't be understood, or the same failure would be told at every
    // start.
    EXPECT_FALSE(platform::path_exists(record)) << "read once: " << text;
  }
  EXPECT_EQ(check_pending_update(), std::nullopt);
}

TEST(Sha256OfFile, ReadsTheWholeFileInPieces) {
  // 24,581 bytes: three blocks of 8192 and a rest of 5, so a reader that dropped the incomplete
  // last piece would get another digest.
  const std::string bytes(3 * 8192 + 5, 'q');
  test::write(test::sandbox() / "big", bytes);
  EXPECT_EQ(test::must(sha256_of_file(test::sandbox() / "big")), base::hex_encode(base::sha256(bytes)));
  EXPECT_FALSE(sha256_of_file(test::sandbox() / "missing"));
}

}  // namespace
}  // namespace hearthframe
