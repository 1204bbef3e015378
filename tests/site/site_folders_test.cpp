/*
 * Checks how a site's settings turn into folder paths for each language and network, and how
 * language codes are tested, named and renamed. Nothing here touches the disk: each case passes a
 * config and the made-up root "/s" and compares the paths that come back. Settings that try to
 * climb out with ".." still have to give a path below that root.
 */
#include "src/site/site_folders.h"

#include <gmock/gmock.h>

namespace inkharbour {
namespace {

using testing::ElementsAre;

TEST(SiteFolders, LanguagesUseTheirEntryOrTheDefaultLayout) {
  const ProjectConfig config{.content_paths =
                                 ContentPaths{{{"fr", {"../../drafts", "/posts\\fr"}}, {"de", {}}}}};
  EXPECT_THAT(site_languages(config.content_paths), ElementsAre("de", "fr"));
  EXPECT_THAT(site_languages(ContentPaths{}), ElementsAre("en"));
  // Leading ".." parts and the leading slash are dropped, and the backslash counts as a separator.
  EXPECT_EQ(language_folders(config, "/s", "fr"), (PostFolders{"/s/drafts", "/s/posts/fr"}));
  // Codes match by exact case, so "FR" misses the "fr" entry and gets the default layout.
  EXPECT_EQ(language_folders(config, "/s", "FR"), (PostFolders{"/s/content/FR/queue", "/s/content/FR/blog"}));
  EXPECT_EQ(language_folders(config, "/s", "../../x").queue, "/s/content/x/queue");
}

TEST(SiteFolders, NetworksLieBesideLinkedInAndInsideTheSite) {
  // Other networks replace the last part of linkedin_dir: "social/li/" gives "social/x" for x.
  const std::tuple<const char*, Network, const char*, Path> cases[] = {
      {"", Network::tiktok, "fr", "/s/content/fr/tiktok"},
      {"social/li/", Network::linkedin, "fr", "/s/social/li/fr"},
      {"social/li/", Network::x, "fr", "/s/social/x/fr"},
      {"/", Network::x, "en", "/s/x/en"},
      {"../li", Network::linkedin, "en", "/s/li/en"},
      {"li", Network::instagram, "../../..", "/s/instagram"},
  };
  for (const auto& [linkedin_dir, network, lang, folder] : cases) {
    EXPECT_EQ(network_folders({.linkedin_dir = linkedin_dir}, "/s", network, lang),
              (PostFolders{folder / "queue", folder / "published"}))
        << folder;
  }
}

TEST(SiteFolders, LanguageCodesAndNames) {
  for (auto code : {"en", "eng", "pt-BR", "zh-Hant", "es-419"}) EXPECT_TRUE(is_language_code(code)) << code;
  for (auto text : {"", "EN", "e", "en-", "en_US", "en-US-x", "en-abcde"})
    EXPECT_FALSE(is_language_code(text)) << text;
  EXPECT_EQ(language_name("EN-GB"), "English");
  EXPECT_EQ(language_name("pt_BR"), "Portuguese");
  for (auto unknown : {"eng", "xx-YY", "", "-x"}) EXPECT_EQ(language_name(unknown), unknown);
}

TEST(SiteFolders, RenamingALanguageKeepsItsFolders) {
  const ContentPaths both{{{"en", {"eq", "eb"}}, {"fr", {"fq", "fb"}}}};
  std::optional paths = both;
  rename_site_language(paths, "en", " EN ");
  rename_site_language(paths, "en", " ");
  rename_site_language(paths, "de", "fr");
  EXPECT_EQ(paths, both);
  // The new code is lowercased, and the entry "fr" already had gives way to en's folders.
  rename_site_language(paths, "en", "FR");
  EXPECT_EQ(paths, (ContentPaths{{{"fr", {"eq", "eb"}}}}));
}

}  // namespace
}  // namespace inkharbour
