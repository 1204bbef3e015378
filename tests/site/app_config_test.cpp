/*
 * Checks how the app's settings are read from and saved to one JSON file, how account secrets stay
 * out of it in plain form, and how the list of recent sites is kept. Tests write raw text or save
 * an AppConfig, then load it and mostly compare whole structs, so that a field lost on the way
 * shows. Two guards protect settings that couldn't be read: a save is refused while the file on
 * disk is unreadable, and also when the config being saved is marked load_failed. Changes made by
 * several windows go through update_app_config.
 */
#include "src/site/app_config.h"

#include <fmt/format.h>

#include "base/json.h"
#include "base/text.h"
#include "platform/files.h"
#include "tests/support/at_once.h"
#include "tests/support/fake_keyring.h"
#include "tests/support/results.h"
#include "tests/support/sandbox.h"

namespace inkharbour {
namespace {

using test::must;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// Replaces the settings file with exactly these bytes and loads it, so a test can start from text
// that no save would produce.
AppConfig load_from(std::string_view text) {
  test::write(app_config_path(), text);
  return load_app_config();
}

// Reads an account's value as it stands in the file, which lets a test tell the stored form from
// what loading gives back.
std::string stored_account(std::string_view key) {
  const auto json = must(base::parse_json(test::read(app_config_path())));
  return base::text_member(base::member(json, "crosspost"), key).value();
}

TEST(AppConfig, LivesInTheRoamingFolderOrElseTheCurrentOne) {
  test::set_env("XDG_CONFIG_HOME", "/roaming");
  EXPECT_EQ(app_config_path(), "/roaming/tovelund/vellum-quire/config/config.json");
  for (const auto* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) test::set_env(name, std::nullopt);
  EXPECT_EQ(app_config_path(), "./config.json");
}

TEST(AppConfig, IsTheDefaultsWithoutAFile) {
  EXPECT_EQ(load_app_config(), AppConfig{});
  EXPECT_FALSE(platform::path_exists(app_config_path()));
}

TEST(AppConfig, IsWrittenInItsFixedLayout) {
  test::FakeKeyring keyring;
  const AppConfig config{
      .project_path = "C:\\sites\\é\t",
      .provider = {"europe"},
      .crosspost = {.devto_key = "dev-secret", .wordpress_user = " ann ", .as_draft = false},
      .recent_projects = {"/a", "/b"},
      .left_panel_width = 300};
  must(save_app_config(config));
  // The stored form of the key is whatever the protection yields, so it is looked up in the file
  // and swapped for a marker before the rest is compared byte for byte. Unset accounts are written
  // as empty strings, the width 300 as 300.0 and an unset last_tab as null.
  EXPECT_EQ(base::replace_all(test::read(app_config_path()), stored_account("devto_key"), "<token>"), R"({
  "project_path": "C:\\sites\\é\t",
  "provider": {
    "Zuro": {
      "region": "europe"
    }
  },
  "crosspost": {
    "devto_key": "<token>",
    "hashnode_token": "",
    "hashnode_publication": "",
    "wordpress_url": "",
    "wordpress_user": " ann ",
    "wordpress_password": "",
    "ghost_url": "",
    "ghost_key": "",
    "as_draft": false,
    "bluesky_handle": "",
    "bluesky_password": "",
    "bluesky_service": "",
    "mastodon_instance": "",
    "mastodon_token": ""
  },
  "recent_projects": [
    "/a",
    "/b"
  ],
  "left_panel_width": 300.0,
  "last_tab": null
})");
  EXPECT_EQ(load_app_config(), config);

  // JSON has no infinity, so an infinite width is written as null and the file stays valid JSON.
  must(save_app_config({.left_panel_width = std::numeric_limits<double>::infinity(), .last_tab = "blog"}));
  EXPECT_THAT(test::read(app_config_path()),
              testing::EndsWith(
                  "\"recent_projects\": [],\n  \"left_panel_width\": null,\n  \"last_tab\": \"blog\"\n}"));
}

TEST(AppConfig, ReadsWhatIsThereAndSkipsTheUnknown) {
  EXPECT_EQ(load_from(R"({"theme": {"a": 1}, "left_panel_width": 300, "last_tab": null,
                          "crosspost": {"ghost_url": "g", "other": 1}} )"),
            (AppConfig{.crosspost = {.ghost_url = "g"}, .left_panel_width = 300}));
  // An array stands for a struct, matched by position in the order of the written layout: "/site"
  // is project_path, null leaves the provider at its default, and the third item is crosspost,
  // whose own third item is hashnode_publication. Members beyond the end of an array keep their
  // defaults.
  EXPECT_EQ(load_from(R"(["/site", null, ["", "", "publication"]])"),
            (AppConfig{.project_path = "/site", .crosspost = {.hashnode_publication = "publication"}}));
}

TEST(AppConfig, AnOddProviderCostsOnlyTheRegion) {
  // A provider is read when it is one "Zuro" entry holding a region, either by name or as a
  // one-item array. An unknown region such as "mars" is kept as written and an extra member is
  // ignored. A second provider, a repeated or missing region, or another shape gives "china",
  // while last_tab still loads as "x".
  const std::pair<std::string, const char*> cases[] = {
      {R"({"Zuro": {"region": "mars", "extra": 1}})", "mars"},
      {R"({"Zuro": ["usa"]})", "usa"},
      {R"({"Zuro": ["usa", "europe"]})", "china"},
      {R"({"Zuro": {"region": "usa", "region": "usa"}})", "china"},
      {R"({"Zuro": {"region": "usa"}, "Other": {}})", "china"},
      {R"({"Other": {"region": "usa"}})", "china"},
      {R"({"Zuro": {}})", "china"},
      {R"("Zuro")", "china"},
  };
  for (const auto& [provider, region] : cases) {
    EXPECT_EQ(load_from(R"({"last_tab": "x", "provider": )" + provider + "}"),
              (AppConfig{.provider = {region}, .last_tab = "x"}))
        << provider;
  }
}

TEST(AppConfig, AnUnusableFileGivesTheDefaultsAndIsNeverOverwritten) {
  // Each text carries last_tab "x", so a partial read would show up against the plain defaults.
  // The cases are null for a list and for a string, a string for a boolean, a repeated key, broken
  // JSON inside a member that would be skipped, text after the end, a byte order mark and a byte
  // that isn't UTF-8.
  for (const auto* text : {
           R"({"last_tab": "x", "recent_projects": null})",
           R"({"last_tab": "x", "crosspost": {"devto_key": null}})",
           R"({"last_tab": "x", "crosspost": {"as_draft": "true"}})",
           R"({"last_tab": "x", "last_tab": "x"})",
           R"({"last_tab": "x", "other": tru})",
           R"({"last_tab": "x"} x)",
           "\xef\xbb\xbf{\"last_tab\": \"x\"}",
           "{\"last_tab\": \"\xff\"}",
       }) {
    EXPECT_EQ(load_from(text), AppConfig{.load_failed = true}) << text;
    // The config saved here carries no load_failed mark, so the refusal comes from the state of
    // the file itself.
    EXPECT_THAT(test::error_of(save_app_config({})), HasSubstr(app_config_path().native()));
    EXPECT_EQ(test::read(app_config_path()), text);
  }
}

TEST(AppConfig, TheStandInDefaultsDoNotReplaceAMendedFile) {
  const auto defaults = load_from(R"({"last_tab": "x",})");
  test::write(app_config_path(), R"({"last_tab": "x"})");
  // By now the file reads well, so it is the load_failed mark carried in defaults that stops the
  // save. Without it, the mended last_tab would be replaced by an empty one.
  EXPECT_THAT(test::error_of(save_app_config(defaults)), HasSubstr(app_config_path().native()));
  EXPECT_EQ(load_app_config().last_tab, "x");
}

TEST(AppConfig, NoSecretIsStoredInTheClear) {
  // The last value looks as if it were already protected. It has to be treated as plain text like
  // the others and come back with its prefix intact.
  const AppConfig config{.crosspost = {.devto_key = "secret 1",
                                       .hashnode_token = "secret 2",
                                       .wordpress_password = "secret 3",
                                       .ghost_key = "secret 4",
                                       .bluesky_password = "secret 5",
                                       .mastodon_token = "protected:file:secret 6"}};
  must(save_app_config(config));
  const auto text = test::read(app_config_path());
  EXPECT_THAT(text, Not(HasSubstr("secret ")));
  EXPECT_EQ(load_app_config(), config);

  // Saving unchanged secrets a second time must give the same bytes, not a new stored form for
  // each save.
  must(save_app_config(config));
  EXPECT_EQ(test::read(app_config_path()), text);
}

TEST(AppConfig, ASecretTypedIntoTheFileIsProtectedByTheNextSave) {
  const auto config = load_from(R"({"crosspost": {"ghost_key": "by hand"}})");
  EXPECT_EQ(config.crosspost.ghost_key, "by hand");
  must(save_app_config(config));
  EXPECT_THAT(stored_account("ghost_key"), Not(HasSubstr("by hand")));
  EXPECT_EQ(load_app_config(), config);
}

TEST(AppConfig, NothingIsWrittenWhenASecretCannotBeProtected) {
  // The data folder now points at a plain file, so nothing can be created below it and protecting
  // the key fails. The save has to find this out before it writes the settings.
  test::write(test::sandbox() / "a-file", "");
  test::set_env("XDG_DATA_HOME", (test::sandbox() / "a-file").native());
  EXPECT_THAT(test::error_of(save_app_config({.crosspost = {.devto_key = "k"}})),
              HasSubstr("couldn't protect"));
  EXPECT_FALSE(platform::path_exists(app_config_path()));
}

TEST(AppConfig, SecretsOutliveSavesThatCouldNotReadThem) {
  test::FakeKeyring keyring;
  must(save_app_config({.crosspost = {.devto_key = "dev", .ghost_key = "ghost"}}));

  // A locked keyring makes the secrets load as empty. The config has to remember that they were
  // not read, as opposed to cleared, and must still know it at the second save, after the keyring
  // is unlocked.
  keyring.locked = true;
  auto config = load_app_config();
  EXPECT_EQ(config.crosspost, Accounts{});
  must(save_app_config(config));
  keyring.locked = false;
  must(save_app_config(config));
  EXPECT_EQ(load_app_config().crosspost, (Accounts{.devto_key = "dev", .ghost_key = "ghost"}));

  // A value the user sets or clears is a real change and is stored. Clearing devto_key after it
  // was replaced removes it, while ghost_key, still empty in this config because it was never
  // read, survives.
  config.crosspost.devto_key = "replaced";
  must(save_app_config(config));
  EXPECT_EQ(load_app_config().crosspost.devto_key, "replaced");
  config.crosspost.devto_key.clear();
  must(save_app_config(config));
  EXPECT_EQ(load_app_config().crosspost, Accounts{.ghost_key = "ghost"});
}

TEST(AppConfig, TheSitesAndTheRegionAloneNeedNoKeyring) {
  test::FakeKeyring keyring;
  must(save_app_config({.project_path = "/sites/a", .provider = {.region = "china"},
                        .crosspost = {.devto_key = "dev"}, .recent_projects = {"/sites/b"}}));
  // Counted after the save, so that searches made by saving don't blur the check that this load
  // makes none.
  const int searches = keyring.searches;
  auto config = load_app_config_without_secrets();
  EXPECT_EQ(keyring.searches, searches);
  EXPECT_EQ(config.project_path, "/sites/a");
  EXPECT_EQ(config.provider.region, "china");
  EXPECT_THAT(config.recent_projects, ElementsAre("/sites/b"));
  EXPECT_EQ(config.crosspost.devto_key, "");
  // Saved as it is, it keeps the secret it did not read.
  must(save_app_config(config));
  EXPECT_EQ(load_app_config().crosspost.devto_key, "dev");
}

TEST(RecentProjects, TheNewSiteComesFirstThenTheOneOpenBefore) {
  AppConfig config;
  remember_recent_project(config, "a");
  remember_recent_project(config, "a");
  EXPECT_THAT(config.recent_projects, ElementsAre("a"));

  // The site open before is put behind the new one even though it wasn't in the list, and the list
  // is cut at 12 entries: "new", "open" and 1 to 10 stay, 11 and 12 drop out. Remembering "3" then
  // moves it to the front without adding a second copy.
  config = {.project_path = "open",
            .recent_projects = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}};
  remember_recent_project(config, "new");
  EXPECT_EQ(base::join(config.recent_projects, " "), "new open 1 2 3 4 5 6 7 8 9 10");
  remember_recent_project(config, "3");
  EXPECT_EQ(base::join(config.recent_projects, " "), "3 new open 1 2 4 5 6 7 8 9 10");
  EXPECT_EQ(config.project_path, "3");
}

TEST(RecentProjects, OnlyFoldersThatExistAreKnownOrOpened) {
  const std::string a = test::make_folder("a", {{"file", ""}}), b = test::make_folder("b");
  // The open site comes first although the list has it later. The missing folder and the plain
  // file are left out, and the path with a trailing slash counts as a again.
  AppConfig config{.project_path = b, .recent_projects = {a + "/gone", a + "/file", a, b, a + "/"}};
  EXPECT_THAT(known_projects(config), ElementsAre(b, a));

  // Forgetting the open site opens the next one that exists, here a. Once a is forgotten too, the
  // entries left are no folders, so no site is open, yet they stay in the list.
  forget_recent_project(config, b);
  EXPECT_EQ(config.project_path, a);
  forget_recent_project(config, a + "/");
  EXPECT_EQ(config.project_path, std::nullopt);
  EXPECT_THAT(config.recent_projects, ElementsAre(a + "/gone", a + "/file"));
}

TEST(RecentProjects, ASiteReachedThroughALinkOrDotsIsKnownOnce) {
  const std::string site = test::make_folder("site"), link = test::sandbox() / "link";
  std::filesystem::create_symlink(site, link);
  // Three spellings of one folder: they are compared by where they lead, and the resolved path is
  // the one given back.
  AppConfig config{.recent_projects = {link, site + "/../site", site}};
  EXPECT_THAT(known_projects(config), ElementsAre(site));

  remember_recent_project(config, site);
  EXPECT_THAT(config.recent_projects, ElementsAre(site));
  // Remembered through the link and forgotten by its real path, the site must vanish from the list
  // and no longer be the open one.
  remember_recent_project(config, link);
  forget_recent_project(config, site);
  EXPECT_THAT(config.recent_projects, IsEmpty());
  EXPECT_EQ(config.project_path, std::nullopt);
}

TEST(AppConfig, WindowsChangingItAtOnceKeepEachOthersChanges) {
  const platform::Path folder = test::make_folder("sites");
  // Two windows add six sites each, which makes 12, just what the list can hold. A change
  // overwritten by the other window would therefore show as a smaller size, and none is lost to
  // the limit.
  test::at_once(2, [&](int window) {
    for (int i = 0; i < 6; ++i) {
      const auto site = (folder / fmt::format("{}-{}", window, i)).string();
      // The load, the change and the save must act as one step: a window that loaded earlier would
      // otherwise write back a list without the site the other has just added.
      must(update_app_config([&](AppConfig& config) { remember_recent_project(config, site); }));
    }
  });
  EXPECT_EQ(load_app_config().recent_projects.size(), 12u);
}

}  // namespace
}  // namespace inkharbour
