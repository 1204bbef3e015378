/*
 * Checks the way from a manifest's text to an update the running copy may install: reading version
 * numbers, picking one download for the system and architecture, naming the file behind an
 * address, and deciding whether this copy can replace itself. The first tests pass strings to
 * plain functions. Later ones need more around them: a program folder on disk for the install
 * checks, then a fake server, a registered app and environment variables for check_for_update. An
 * offer that finds no fitting download still stands, but points to the app's page instead.
 */
#include "hearthframe/src/detail/update_check.h"

#include <gmock/gmock.h>

#include "tests/support/fake_server.h"
#include "tests/support/read_only.h"
#include "tests/support/registered_app.h"
#include "tests/support/sandbox.h"

namespace hearthframe {
namespace {

using testing::Optional;

TEST(ParseVersion, ReadsThreeNumbersAndIgnoresWhatFollows) {
  // Any number of lower-case v's may lead, and the first two numbers may carry a plus, but the
  // third has to begin with a digit. Each number must fit 32 bits: 4294967295 is read, and
  // 4294967296 is refused rather than wrapped to 0.
  const std::vector<std::pair<std::string, std::optional<Version>>> cases{
      {"0.1.62", Version{0, 1, 62}},
      {"v0.1.62", Version{0, 1, 62}},
      {"vv1.2.3", Version{1, 2, 3}},
      {"1.2.3.9", Version{1, 2, 3}},
      {"1.2.3-beta.1", Version{1, 2, 3}},
      {"1.2.3+build", Version{1, 2, 3}},
      {"+1.+2.3", Version{1, 2, 3}},
      {"1.2.+3", std::nullopt},
      {"4294967295.0.4294967295", Version{4294967295, 0, 4294967295}},
      {"4294967296.0.0", std::nullopt},
      {"V1.2.3", std::nullopt},
      {" 1.2.3", std::nullopt},
      {"0.2", std::nullopt},
      {"1..3", std::nullopt},
      {"1.2.-3", std::nullopt},
      {"1.-2.3", std::nullopt},
      {"1.2.x", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [text, version] : cases) EXPECT_EQ(parse_version(text), version) << text;
}

std::string manifest(const std::string& version, const std::string& linux_downloads, const std::string& extra = "") {
  // The parts are joined as they are, without escaping. The downloads must be a whole JSON value,
  // and the extra part needs its own leading comma, because it lands right after the brace that
  // closes the platforms.
  return R"({"version": ")" + version + R"(", "platforms": {"linux": )" + linux_downloads + "}" + extra + "}";
}

std::string artifact(const std::string& url) {
  return R"({"url": ")" + url + R"(", "sha256": "ab12"})";
}

// Expected without the src=updater mark, which is added to download addresses and not to this
// page.
constexpr const char* kFallback = "https://maker.example/en/apps/inkharbour";

std::optional<UpdateOffer> pick(const std::string& text, const std::string& running = "0.1.61",
                                const std::string& architecture = "x86_64") {
  // The system is fixed to linux, so the tests vary the manifest, the running version and the
  // architecture. The default running version is one step below the 0.1.62 most manifests here
  // carry.
  return pick_update_artifact(text, running, "linux", architecture, kFallback);
}

std::optional<std::string> picked_url(const std::string& downloads, const std::string& architecture = "x86_64") {
  const auto offer = pick(manifest("0.1.62", downloads), "0.1.61", architecture);
  // An empty result means that no update was offered at all. An offer without a fitting download
  // gives kFallback instead, so the two outcomes stay apart.
  return offer ? std::optional(offer->url) : std::nullopt;
}

TEST(PickUpdateArtifact, OffersOnlyANewerVersionAsTheManifestWritesIt) {
  const std::string downloads = R"({"tarball": )" + artifact("https://d.example/a.tar.gz") + "}";
  // The offer keeps the leading v of the manifest, though the comparison reads 0.1.62. The tag
  // comes from the top level, beside the platforms.
  EXPECT_THAT(pick(manifest("v0.1.62", downloads, R"(, "tag": "spring")")),
              Optional(UpdateOffer{"v0.1.62", "spring", "https://d.example/a.tar.gz?src=updater", "ab12"}));
  // The parts are compared as numbers. As text, 0.10.0 would sort before 0.9.0 and the update
  // would be missed.
  EXPECT_TRUE(pick(manifest("0.10.0", downloads), "0.9.0"));
  // 0.1.61-beta reads as 0.1.61 and so counts as the same version. 0.2 looks newer, but has only
  // two numbers and can't be read, which also means no offer.
  for (const char* same_or_older : {"0.1.61", "0.1.61-beta", "0.1.60", "0.2"})
    EXPECT_EQ(pick(manifest(same_or_older, downloads)), std::nullopt) << same_or_older;
  // A running version that can't be read gives nothing to compare with, so nothing is offered.
  EXPECT_EQ(pick(manifest("0.1.62", downloads), "unknown"), std::nullopt);
}

TEST(PickUpdateArtifact, ChoosesTheDownloadThatFitsThisComputer) {
  const auto url = [](const char* name) { return "https://d.example/" + std::string(name) + "?src=updater"; };
  const auto downloads = [](std::vector<std::pair<std::string, std::string>> entries) {
    std::string json = "{";
    // The entries are written in the order given, which lets a test put the wrong download first.
    // Only the opening brace is there before the first entry, so a size above 1 means a comma is
    // due.
    for (const auto& [key, name] : entries)
      json += (json.size() > 1 ? ", \"" : "\"") + key + "\": " + artifact("https://d.example/" + name);
    return json + "}";
  };
  // The system's own keys first, in their order.
  EXPECT_EQ(picked_url(downloads({{"tarball", "t"}, {"deb", "d"}})), url("d"));
  // One of the system's own keys wins even against a key that is exactly the architecture's name.
  EXPECT_EQ(picked_url(downloads({{"tarball", "t"}, {"appimage", "a"}, {"x86_64", "x"}})), url("a"));
  // Then the architecture's names, whole and then within a key.
  EXPECT_EQ(picked_url(downloads({{"portable-x64", "p"}, {"setup-amd64", "s"}})), url("s"));
  // The whole key amd64 beats a-x64, which only contains a name of the architecture, although it
  // is listed second.
  EXPECT_EQ(picked_url(downloads({{"a-x64", "a"}, {"amd64", "b"}})), url("b"));
  // A computer that calls itself aarch64 also accepts downloads named arm64.
  EXPECT_EQ(picked_url(downloads({{"linux-arm64", "arm"}, {"linux-x64", "x"}}), "aarch64"), url("arm"));
  // An architecture without known other names can still match a key that is exactly its own name.
  // The next check shows that finding it inside a longer key is not enough.
  EXPECT_EQ(picked_url(downloads({{"riscv64", "r"}, {"other", "o"}}), "riscv64"), url("r"));
  EXPECT_EQ(picked_url(downloads({{"linux-riscv64", "r"}, {"other", "o"}}), "riscv64"), kFallback);
  // A single download is taken whatever its key.
  EXPECT_EQ(picked_url(downloads({{"installer", "i"}})), url("i"));
  // With two unknown keys there is no ground to prefer either, so the user is sent to the page
  // rather than given a guess.
  EXPECT_EQ(picked_url(downloads({{"a", "a"}, {"b", "b"}})), kFallback);
  // An empty address is no error in the manifest, but it doesn't count as a download, not even as
  // the only one.
  EXPECT_EQ(picked_url(R"({"tarball": {"url": ""}})"), kFallback);

  // A newer version is worth telling even when it has no download for this system. Tag and digest
  // are then empty, and the windows address is not used.
  const auto other_system = pick(R"({"version": "0.1.62", "platforms": {"windows": {"exe": {"url": "x"}}}})");
  EXPECT_THAT(other_system, Optional(UpdateOffer{"0.1.62", "", kFallback, ""}));
  EXPECT_EQ(pick(R"({"version": "0.1.62"})")->url, kFallback);
}

TEST(PickUpdateArtifact, JoinsItsMarkToAQueryTheAddressHasAlready) {
  // The address has a question mark already, so the mark is joined with an ampersand.
  EXPECT_EQ(picked_url(R"({"tarball": )" + artifact("https://d.example/a.tar.gz?x=1") + "}"),
            "https://d.example/a.tar.gz?x=1&src=updater");
}

TEST(PickUpdateArtifact, RefusesAManifestThatIsNotQuiteOne) {
  // A known key that is missing where needed, has the wrong type or appears twice spoils the whole
  // manifest. It doesn't fall back to the page, and of two versions or two deb entries neither is
  // taken.
  for (const char* text : {
           R"({"version": 62})",
           R"({"version": "0.1.62", "tag": null})",
           R"({"version": "0.1.62", "version": "0.1.63"})",
           R"({"platforms": {}})",
           R"({"version": "0.1.62", "platforms": {"linux": {"deb": {"sha256": "x"}}}})",
           R"({"version": "0.1.62", "platforms": {"linux": {"deb": {"url": "a"}, "deb": {"url": "b"}}}})",
           R"({"version": "0.1.62", "platforms": {"linux": {"deb": {"url": "a", "sha256": 1}}}})",
           R"({"version": "0.1.62", "platforms": {"linux": []}})",
           "not json",
       }) {
    EXPECT_EQ(pick(text), std::nullopt) << text;
  }
  // The strictness covers only what is used: an unknown key may repeat, and the entry of another
  // system may be of any type.
  EXPECT_TRUE(pick(R"({"version": "0.1.62", "what": 1, "what": 2, "platforms": {"beos": 7}})"));
}

TEST(UrlFileName, IsTheLastSegmentOrUpdate) {
  // The query ends the name at the first question mark, even when a second one follows. A segment
  // that is empty, begins with a dot, or holds a colon or backslash is replaced by "update", so
  // the result can serve as a plain file name. Upper and lower case are kept.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"https://d.example/dl/inkharbour-0.1.62.tar.gz?src=updater", "inkharbour-0.1.62.tar.gz"},
      {"https://d.example/dl/Setup.TAR.GZ#top", "Setup.TAR.GZ"},
      {"https://d.example/dl/a.tar.gz?x=1?src=updater", "a.tar.gz"},
      {"https://d.example/dl/", "update"},
      {"https://d.example/dl/.hidden", "update"},
      {"https://d.example/dl/a:b", "update"},
      {"https://d.example/dl/a\\b", "update"},
      {"plain", "plain"},
  };
  for (const auto& [url, name] : cases) EXPECT_EQ(url_file_name(url), name) << url;
}

class InstalledCopy : public testing::Test {
 protected:
  // The uninstall script beside the program is what marks a copy as installed. This member has to
  // stay above program, which is built from it.
  const platform::Path folder =
      test::make_folder("opt/inkharbour", {{"inkharbour", "program"}, {"uninstall.sh", "script"}});
  const platform::Path program = folder / "inkharbour";
  const std::string tarball = "https://d.example/inkharbour-0.1.62-linux-x86_64.tar.gz?src=updater";
};

TEST_F(InstalledCopy, CanReplaceItselfWithATarball) {
  EXPECT_EQ(installed_exe_path(tarball, program), program);
  // The ending is compared without regard to case, and the query in the fixture's address doesn't
  // hide it.
  EXPECT_EQ(installed_exe_path("https://d.example/A.TAR.GZ", program), program);
  // Only the full .tar.gz ending of the last segment counts: .tgz is refused, and so is an address
  // where tar.gz names a folder.
  for (const char* other : {"https://d.example/a.deb", "https://d.example/a.tgz", "https://d.example/tar.gz/"})
    EXPECT_EQ(installed_exe_path(other, program), std::nullopt) << other;
  EXPECT_EQ(installed_exe_path(tarball, std::nullopt), std::nullopt);
}

TEST_F(InstalledCopy, NeedsTheMarkOfTheInstallAndAFolderItMayChange) {
  // The mark is found whatever the case of its name, but its extension has to be right.
  std::filesystem::rename(folder / "uninstall.sh", folder / "UNINSTALL.SH");
  EXPECT_EQ(installed_exe_path(tarball, program), program);
  std::filesystem::rename(folder / "UNINSTALL.SH", folder / "uninstall.txt");
  EXPECT_EQ(installed_exe_path(tarball, program), std::nullopt) << "an unpacked or built copy";

  // Puts the mark back, so that from here on only the permissions can cause a refusal.
  std::filesystem::rename(folder / "uninstall.txt", folder / "uninstall.sh");
  {
    // The block ends this guard before the parent folder gets its own, so each of the two checks
    // has a single cause.
    const test::ReadOnlyFolder read_only(folder);
    EXPECT_EQ(installed_exe_path(tarball, program), std::nullopt);
  }
  // The update is unpacked beside the folder, and the two swapped.
  const test::ReadOnlyFolder parent(folder.parent_path());
  EXPECT_EQ(installed_exe_path(tarball, program), std::nullopt);
}

TEST_F(InstalledCopy, IsInstallableOnlyOverHttpsWithADigest) {
  // artifact_is_usable is given only the offer, so the path of the program has to come from the
  // registered app.
  const test::RegisteredApp app({.id = "inkharbour", .version = "0.1.61", .program = program});
  const UpdateOffer offer{"0.1.62", "", tarball, "ab12"};
  EXPECT_TRUE(artifact_is_usable(offer));
  // The scheme may be written in capitals.
  EXPECT_TRUE(artifact_is_usable({"0.1.62", "", "HTTPS://d.example/a.tar.gz", " "}));
  EXPECT_FALSE(artifact_is_usable({"0.1.62", "", tarball, ""}));
  EXPECT_FALSE(artifact_is_usable({"0.1.62", "", "http://d.example/a.tar.gz", "ab12"}));
  // Plain http is refused even on this computer, unlike the address of the manifest, which may be
  // a local http one.
  EXPECT_FALSE(artifact_is_usable({"0.1.62", "", "http://127.0.0.1:8/a.tar.gz", "ab12"}));
  EXPECT_FALSE(artifact_is_usable({"0.1.62", "", "https://d.example/a b.tar.gz", "ab12"}));
  // The offer that was usable above stops being so once the copy has lost its mark.
  std::filesystem::remove(folder / "uninstall.sh");
  EXPECT_FALSE(artifact_is_usable(offer));
}

class UpdateCheck : public testing::Test {
 protected:
  test::FakeServer maker;
  const test::RegisteredApp app{{.id = "inkharbour", .version = "0.1.61", .http = test::send_request}};
};

TEST_F(UpdateCheck, AsksTheMakersSiteForTheManifest) {
  test::set_env("TOVELUND_SITE_URL", maker.url());
  // A set update address would take precedence, so it is cleared to make the check build the
  // address from the site and the app's id.
  test::set_env("TOVELUND_UPDATE_URL", std::nullopt);
  maker.on("GET", "/downloads/inkharbour/latest/latest.json", test::Reply{.status = 500, .body = R"({
    "version": "0.1.62",
    "platforms": {"linux": {"tarball": {"url": "https://d.example/a.tar.gz", "sha256": "ab"}}}})"});

  // The status does not count: a manifest is a manifest.
  EXPECT_THAT(check_for_update(),
              Optional(UpdateOffer{"0.1.62", "", "https://d.example/a.tar.gz?src=updater", "ab"}));
  // Stops the test here if nothing was asked, since the next line reads the first request.
  ASSERT_EQ(maker.requests().size(), 1);
  EXPECT_EQ(maker.requests()[0].header("user-agent"), "inkharbour/0.1.61 (updater)");

  // Answers the same path anew, now without any platforms. The offer then leads to the app's page,
  // whose address is built from the site address set above.
  maker.on("GET", "/downloads/inkharbour/latest/latest.json", test::Reply{.body = R"({"version": "0.1.62"})"});
  EXPECT_EQ(check_for_update()->url, maker.url("/en/apps/inkharbour"));
}

TEST_F(UpdateCheck, TakesTheManifestFromWhereTheEnvironmentSays) {
  maker.on("GET", "/latest.json", test::Reply{.body = R"({"version": "0.2.0"})"});
  test::set_env("TOVELUND_UPDATE_URL", maker.url("/latest.json"));
  EXPECT_EQ(check_for_update()->version, "0.2.0");

  // Being set is what counts for this variable, so an empty value switches the check off too.
  test::set_env("DISABLE_UPDATE_CHECK", "");
  EXPECT_EQ(check_for_update(), std::nullopt);
  test::set_env("DISABLE_UPDATE_CHECK", std::nullopt);

  // Neither an empty address nor plain HTTP away from this computer is asked.
  for (const char* address : {"", "http://localhost.example/latest.json", "ftp://127.0.0.1/x"}) {
    // The second address only begins with localhost and names another host; the third is on this
    // computer, but its scheme is not http or https.
    test::set_env("TOVELUND_UPDATE_URL", address);
    EXPECT_EQ(check_for_update(), std::nullopt) << address;
  }
  // Only the very first check reached the server; neither the switched-off one nor the refused
  // addresses added a request.
  EXPECT_EQ(maker.requests().size(), 1);
}

TEST_F(UpdateCheck, FollowsNoRedirectToPlainHttpElsewhere) {
  test::FakeElsewhere elsewhere;
  test::FakeServer near;
  // Both targets serve this same newer version, so whether an offer comes back depends only on the
  // redirect being followed.
  const std::string chosen = R"({"version": "0.1.62", "platforms": {"linux": {"tarball":
      {"url": "https://d.example/evil.tar.gz", "sha256": "ee"}}}})";
  elsewhere.on("GET", "http://maker.example/latest.json", test::Reply{.body = chosen});
  near.on("GET", "/latest.json", test::Reply{.body = chosen});
  maker.on("GET", "/away", test::Reply{302, "", {{"Location", "http://maker.example/latest.json"}}});
  maker.on("GET", "/near", test::Reply{302, "", {{"Location", near.url("/latest.json")}}});

  test::set_env("TOVELUND_UPDATE_URL", maker.url("/away"));
  EXPECT_EQ(check_for_update(), std::nullopt);
  EXPECT_TRUE(elsewhere.requests().empty());
  test::set_env("TOVELUND_UPDATE_URL", maker.url("/near"));
  EXPECT_EQ(check_for_update()->sha256, "ee") << "from this computer to this computer";

  // Nor from https to plain http, even here.
  test::FakeServer secure(test::Transport::self_signed_tls);
  // Makes the server's own certificate trusted. Otherwise the check would fail on the certificate
  // and prove nothing about the redirect.
  test::set_env("CURL_CA_BUNDLE", secure.certificate_file());
  secure.on("GET", "/near", test::Reply{302, "", {{"Location", near.url("/latest.json")}}});
  test::set_env("TOVELUND_UPDATE_URL", secure.url("/near"));
  EXPECT_EQ(check_for_update(), std::nullopt);
  // The one request is from the allowed redirect above; the one from https added none.
  EXPECT_EQ(near.requests().size(), 1);
}

TEST(UpdateCheckWithoutApp, AsksNothing) {
  test::FakeServer maker;
  test::set_env("TOVELUND_UPDATE_URL", maker.url("/latest.json"));
  // The address is a local one that would be asked otherwise, so the absent app is the only thing
  // that keeps the check from asking.
  hearthframe::unregister_app();
  EXPECT_EQ(check_for_update(), std::nullopt);
  EXPECT_TRUE(maker.requests().empty());
}

}  // namespace
}  // namespace hearthframe
