/*
 * Checks that keep_inkharbour_out_of_build changes a site's own generator settings so that
 * Inkharbour's files stay out of the built site: exclude in _config.yml for Jekyll,
 * .eleventyignore for Eleventy. The function returns notes for the user, and the tests compare
 * these with the file on disk. An edit gives one note, a site that needs nothing gives none, and a
 * file that can't be edited reliably stays as it is and gives a note asking the user to do it.
 */
#include "src/site/build_rules.h"

#include <gmock/gmock.h>

#include "base/text.h"
#include "platform/files.h"
#include "tests/support/sandbox.h"

namespace inkharbour {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

const ProjectConfig kJekyll{.preset = Preset::jekyll};
/// A list where the site had none keeps Jekyll's defaults, which Jekyll 3 would drop for it.
const std::string kNewList =
    "# Inkharbour's settings stay out of the built site. Jekyll 3 (as on GitHub Pages) takes a list of\n"
    "# the site's own in place of its defaults, so they are listed too.\nexclude:\n  - inkharbour.yaml\n"
    "  - Gemfile\n  - Gemfile.lock\n  - gemfiles\n  - node_modules\n  - vendor/bundle/\n  - vendor/cache/\n"
    "  - vendor/gems/\n  - vendor/ruby/\n";
const ProjectConfig kEleventy{.preset = Preset::eleventy};

// The added inkharbour.yaml is what makes the site count as one that Inkharbour has settings in;
// without it nothing would be changed. The preset written in it doesn't decide the outcome, since
// each test passes its own ProjectConfig.
Path site_with(const test::Files& files) {
  auto all = files;
  all.emplace_back("inkharbour.yaml", "preset: jekyll\n");
  return test::make_folder("site", all);
}

TEST(BuildRules, JekyllIsToldToLeaveTheSettingsOutOnceAndEachWayOfWritingTheListIsKept) {
  // Each pair is the file before and after. An existing list gets the new item at its end in the
  // list's own style, with its indentation, brackets, comments and following blank line kept. A
  // file without a list gets kNewList after one blank line, also when its last line has no line
  // break.
  const std::pair<std::string, std::string> cases[] = {
      {"title: Log\n", "title: Log\n\n" + kNewList},
      {"title: Log", "title: Log\n\n" + kNewList},
      {"exclude:\n  - Gemfile\n  - vendor  # bundled\nurl: x\n",
       "exclude:\n  - Gemfile\n  - vendor  # bundled\n  - inkharbour.yaml\nurl: x\n"},
      {"exclude:\n- Gemfile\n\nurl: x\n", "exclude:\n- Gemfile\n- inkharbour.yaml\n\nurl: x\n"},
      {"exclude: [Gemfile, \"vendor\"]  # kept\n",
       "exclude: [Gemfile, \"vendor\", inkharbour.yaml]  # kept\n"},
      {"exclude: []\n", "exclude: [inkharbour.yaml]\n"},
      // Written in the file's own line endings.
      {"title: Log\r\nexclude:\r\n  - Gemfile\r\nurl: x\r\n",
       "title: Log\r\nexclude:\r\n  - Gemfile\r\n  - inkharbour.yaml\r\nurl: x\r\n"},
      {"title: Log\r\n", "title: Log\r\n\r\n" + base::replace_all(kNewList, "\n", "\r\n")},
  };
  for (const auto& [before, after] : cases) {
    const Path site = site_with({{"_config.yml", before}});
    EXPECT_THAT(keep_inkharbour_out_of_build(site, kJekyll),
                ElementsAre("Added inkharbour.yaml to exclude in " + (site / "_config.yml").string() +
                            ", so that Jekyll does not publish Inkharbour's settings."))
        << before;
    EXPECT_EQ(test::read(site / "_config.yml"), after);
    // The second run must recognise its own entry, or the list would grow with each call.
    EXPECT_THAT(keep_inkharbour_out_of_build(site, kJekyll), IsEmpty()) << "once";
    (void)platform::remove_folder(site);
  }
}

TEST(BuildRules, JekyllSettingsThatExcludeItAlreadyOrCannotBeChangedSoundlyAreLeftAsTheyAre) {
  // A pattern that matches the file and a path with a leading slash both cover inkharbour.yaml, so
  // there is nothing to add and nothing to say.
  for (const std::string text : {"exclude: ['*.yaml']\n", "exclude:\n  - /inkharbour.yaml\n"}) {
    const Path site = site_with({{"_config.yml", text}});
    EXPECT_THAT(keep_inkharbour_out_of_build(site, kJekyll), IsEmpty()) << text;
    EXPECT_EQ(test::read(site / "_config.yml"), text);
    (void)platform::remove_folder(site);
  }
  // A single value where a list is expected, YAML that doesn't parse, and a list shared through an
  // anchor, where an added item would also change the key other.
  for (const std::string text :
       {"exclude: Gemfile\n", "title: [broken\n", "exclude: &list\n  - a\nother: *list\n"}) {
    const Path site = site_with({{"_config.yml", text}});
    const auto notes = keep_inkharbour_out_of_build(site, kJekyll);
    ASSERT_EQ(notes.size(), 1u) << text;
    EXPECT_THAT(notes[0], testing::StartsWith("Jekyll would publish inkharbour.yaml with the site: add it to "
                                              "exclude in " +
                                              (site / "_config.yml").string() + " yourself"));
    EXPECT_EQ(test::read(site / "_config.yml"), text);
    (void)platform::remove_folder(site);
  }
}

TEST(BuildRules, NothingIsWrittenBeforeInkharbourHasSettingsInTheSiteNorForOtherGenerators) {
  // The site has no inkharbour.yaml yet, so there is nothing to keep out of the build.
  const Path site = test::make_folder("site", {{"_config.yml", "title: Log\n"}});
  EXPECT_THAT(keep_inkharbour_out_of_build(site, kJekyll), IsEmpty());
  test::write(site / "inkharbour.yaml", "preset: hugo\n");
  EXPECT_THAT(keep_inkharbour_out_of_build(site, {.preset = Preset::hugo}), IsEmpty());
  EXPECT_EQ(test::read(site / "_config.yml"), "title: Log\n");
}

TEST(BuildRules, EleventyWhoseInputIsTheSiteIgnoresInkharboursFolder) {
  // This config names no input folder, so Eleventy reads the whole site, .inkharbour/ included.
  const Path site = site_with({{"eleventy.config.js", "export default function (config) {}\n"}});
  EXPECT_THAT(
      keep_inkharbour_out_of_build(site, kEleventy),
      ElementsAre("Added .inkharbour/ to " + (site / ".eleventyignore").string() +
                  ", so that Eleventy does not build Inkharbour's drafts and teasers into the site."));
  EXPECT_EQ(test::read(site / ".eleventyignore"), ".inkharbour/\n");
  EXPECT_THAT(keep_inkharbour_out_of_build(site, kEleventy), IsEmpty());

  // The ignore file ends without a line break; one has to be added first, or the new entry would
  // run on as "README.md.inkharbour/". The input "./" in the config below counts as the site's
  // root just like no input at all.
  test::write(site / ".eleventyignore", "README.md");
  test::write(site / "eleventy.config.js", "export const config = { dir: { input: \"./\" } };\n");
  keep_inkharbour_out_of_build(site, kEleventy);
  EXPECT_EQ(test::read(site / ".eleventyignore"), "README.md\n.inkharbour/\n");
}

TEST(BuildRules, EleventyWithAnInputFolderOfItsOwnIsLeftAlone) {
  // With src as input, the .inkharbour/ folder at the site's root lies outside what Eleventy
  // reads. The config also has its older file name here, which must be looked at as well.
  const Path site =
      site_with({{".eleventy.js", "module.exports = () => ({ dir: { input: 'src', output: '_site' } });\n"}});
  EXPECT_THAT(keep_inkharbour_out_of_build(site, kEleventy), IsEmpty());
  EXPECT_FALSE(platform::path_exists(site / ".eleventyignore"));
}

}  // namespace
}  // namespace inkharbour
