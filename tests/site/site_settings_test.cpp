/*
 * Exercises the life of a site's settings file on real folders: loading, first-time recognition of
 * the generator, saving, creating and reading the name alone. A load may itself write
 * inkharbour.yaml, so the tests compare the returned config with what the file holds afterwards.
 * Text that a user wrote has to survive, whether it parses or not.
 */
#include "src/site/site_settings.h"

#include "platform/files.h"
#include "platform/process.h"
#include "src/site/preset_defaults.h"
#include "tests/support/results.h"
#include "tests/support/sandbox.h"

namespace inkharbour {
namespace {

using test::must;
using testing::ElementsAre;
using testing::HasSubstr;

// Parses the file directly rather than through load_project_config, which could itself fill in or
// write the file and so hide what was stored.
ProjectConfig stored(const Path& file) { return must(parse_project_config_yaml(test::read(file))); }
/// What the generator's configuration says is read at each load, never stored.
ProjectConfig as_stored(ProjectConfig config) {
  // A loaded config carries generator values that the parsed file lacks, so they are reset before
  // the two are compared.
  config.generator = {};
  return config;
}

TEST(SiteSettings, ASiteMadeByHugoIsRecognisedOnce) {
  const Path site = test::sandbox() / "notes";
  ASSERT_TRUE(must(platform::run_program({"hugo", "new", "site", site})).succeeded());

  const auto config = load_project_config(site);
  EXPECT_EQ(config.preset, Preset::hugo);
  EXPECT_EQ(config.site_name, "notes");
  EXPECT_EQ(config.drafts, Drafts::flag);
  EXPECT_EQ(config.front_matter, Format::toml);
  EXPECT_EQ(config.content_paths.value().langs.at("en").blog, "content/posts");
  EXPECT_EQ(stored(site / "inkharbour.yaml"), as_stored(config));

  // The extra comment and key would vanish if a second load rewrote the file, and zola.toml would
  // change the preset if recognition ran again. Equal config and identical text rule out both.
  const auto edited = test::read(site / "inkharbour.yaml") + "# mine\ntheme: dark\n";
  test::write(site / "inkharbour.yaml", edited);
  test::write(site / "zola.toml", "");
  EXPECT_EQ(load_project_config(site), config);
  EXPECT_EQ(test::read(site / "inkharbour.yaml"), edited);
}

TEST(SiteSettings, AnUnrecognisedFolderGetsNoFile) {
  const auto site = test::make_folder("plain");
  // Joining an empty path adds a trailing slash, which leaves the path's own filename empty; the
  // name must still come out as "plain".
  EXPECT_EQ(load_project_config(site / ""), ProjectConfig{.site_name = "plain"});
  EXPECT_THAT(test::files_in(site), ElementsAre());
}

TEST(SiteSettings, AnEmptyFileIsFilledInButNotNamed) {
  const auto site = test::make_folder("site", {{"hugo.toml", ""}, {"inkharbour.yaml", ""}});
  const auto config = load_project_config(site);
  EXPECT_EQ(config.preset, Preset::hugo);
  // The folder is called "site", yet the name stays empty because a settings file was already
  // there, even though it held nothing.
  EXPECT_EQ(config.site_name, "");
  EXPECT_EQ(stored(site / "inkharbour.yaml"), as_stored(config));
}

TEST(SiteSettings, OwnFoldersWithoutAPresetAreKept) {
  // hugo.toml alone would give the hugo preset, but the file's own content_paths keep recognition
  // from replacing the folders q and b.
  const auto site = test::make_folder(
      "site", {{"hugo.toml", ""}, {"inkharbour.yaml", "content_paths: {langs: {fr: {queue: q, blog: b}}}"}});
  const auto config = load_project_config(site);
  EXPECT_EQ(config.preset, Preset::inkharbour);
  EXPECT_EQ(config.content_paths, (ContentPaths{{{"fr", {"q", "b"}}}}));
  EXPECT_EQ(stored(site / "inkharbour.yaml"), as_stored(config));
}

TEST(SiteSettings, AnUnusableFileIsNeverOverwritten) {
  const auto site = test::make_folder("site", {{"hugo.toml", ""}});
  const Path file = site / "inkharbour.yaml";
  // Three ways to be unusable: broken YAML, a byte that isn't valid UTF-8, and a value that
  // bundles doesn't accept. The load then works from hugo.toml and the folder's name in memory,
  // while a save fails with the file's path in its message.
  for (const auto* text : {"site_name: [", "author: \xff", "bundles: yes"}) {
    test::write(file, text);
    const auto config = load_project_config(site);
    EXPECT_EQ(config.preset, Preset::hugo);
    EXPECT_EQ(config.site_name, "site");
    EXPECT_THAT(test::error_of(save_project_config(config, site)), HasSubstr(file.native()));
    EXPECT_EQ(test::read(file), text);
  }
}

TEST(SiteSettings, TheFormerFileNameServesWhileItIsAlone) {
  const auto site = test::make_folder("site", {{"vellum-quire.yaml", "preset: astro"}});
  auto config = load_project_config(site);
  EXPECT_EQ(config.preset, Preset::astro);
  config.author = "Ann";
  must(save_project_config(config, site));
  EXPECT_THAT(test::files_in(site), ElementsAre("vellum-quire.yaml"));

  // With both names present, inkharbour.yaml is the one read and saved. The save of an empty
  // config therefore leaves the older file holding "Ann".
  test::write(site / "inkharbour.yaml", "preset: zola");
  EXPECT_EQ(load_project_config(site).preset, Preset::zola);
  must(save_project_config({}, site));
  EXPECT_EQ(stored(site / "vellum-quire.yaml"), config);
}

TEST(SiteSettings, SavingDoesNotCreateTheSite) {
  const Path gone = test::sandbox() / "gone";
  EXPECT_THAT(test::error_of(save_project_config({}, gone)), HasSubstr("gone/inkharbour.yaml"));
  EXPECT_FALSE(platform::path_exists(gone));
}

TEST(SiteSettings, CreatesASiteOfSocialPosts) {
  const Path folder = test::sandbox() / "notes" / "social";
  const Path file = folder / "inkharbour.yaml";
  must(create_site_config(folder));
  EXPECT_EQ(stored(file), (ProjectConfig{.site_name = "social",
                                         .content_paths = default_content_paths(),
                                         .preset = Preset::inkharbour,
                                         .linkedin_dir = "linkedin",
                                         .blog = false}));
  // A second creation must succeed without touching what is there.
  test::write(file, "# mine");
  must(create_site_config(folder));
  EXPECT_EQ(test::read(file), "# mine");
  // A folder can't be made below a regular file, so this has to report failure.
  EXPECT_FALSE(create_site_config(file / "below-a-file"));
}

TEST(SiteSettings, TheNameFallsBackToTheFolders) {
  const auto site = test::make_folder("folder");
  EXPECT_EQ(read_site_name(site), "folder");
  // The name is trimmed and read even where another setting is invalid, as "maybe" is for bundles.
  // A blank name, a list or broken YAML gives the folder's name.
  const std::pair<const char*, const char*> cases[] = {{"site_name: ' Notes '\nbundles: maybe", "Notes"},
                                                       {"site_name: '  '", "folder"},
                                                       {"site_name: [a]", "folder"},
                                                       {"site_name: [", "folder"}};
  for (const auto& [text, name] : cases) {
    test::write(site / "inkharbour.yaml", text);
    EXPECT_EQ(read_site_name(site), name) << text;
  }
  // The root has no last part to serve as a name, so the path itself is used.
  EXPECT_EQ(read_site_name("/"), "/");
}

}  // namespace
}  // namespace inkharbour
