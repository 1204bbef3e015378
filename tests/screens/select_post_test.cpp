/*
 * Looks posts up by a path as someone might type it, and checks which post ends up selected. Each
 * table row holds the path asked for, the path expected, and the tab that should open. An empty
 * expected path means the lookup fails and the library tab stays. Every row gets a new workspace,
 * so no selection carries over from the row before.
 */
#include "src/screens/select_post.h"

#include "tests/screens/fixture.h"

namespace inkharbour {
namespace {

TEST(SelectPost, FindsAPostByItsPathOrAfterItMoved) {
  const Path site = test::copy_fixture("field_notes");
  test::write(site / "content/fr/queue/tides.md", "Same name.");
  test::write(site / "content/en/queue/trip/index.md", "A bundle.");
  test::write(site / "content/en/queue/walks.md", "Named like the X post.");
  test::write(site / "../other/queue/tides.md", "Another site's.");
  // A second name for the site itself, so the row that goes through `../../link` must still find
  // the site's own French post.
  create_directory_symlink(site, site / "../link");
  const struct {
    std::string asked, shown;
    Tab tab;
  } cases[] = {
      {"fr/queue/tides.md", "fr/queue/tides.md", Tab::blog},
      {"fr//./queue\\tides.md", "fr/queue/tides.md", Tab::blog},
      {"en/queue/terns.md", "en/blog/terns.md", Tab::blog},
      {"en/queue/trip/index.md", "en/queue/trip/index.md", Tab::blog},
      {"en/x/queue/walks.md", "en/x/queue/walks.md", Tab::x},
      {"en/x/published/walks.md", "en/x/queue/walks.md", Tab::x},
      {"en/queue/walks.md", "en/queue/walks.md", Tab::blog},
      {"en/tiktok/queue/gone.md", "", Tab::library},
      {"../../other/queue/tides.md", "", Tab::library},
      {"../../link/content/fr/queue/tides.md", "fr/queue/tides.md", Tab::blog},
      {"en/blog/trip/index.md", "", Tab::library},
      {"..", "", Tab::library},
  };
  for (const auto& [asked, shown, tab] : cases) {
    SCOPED_TRACE(asked);
    const auto [app, layout] = Workspace{};
    app.posts.set(load_site_posts(site));
    app.tab.set(Tab::library);

    EXPECT_EQ(select_post_by_path({app, layout}, (site / "content" / asked).string()), !shown.empty());
    const auto& post = app.selected_post.peek();
    const auto& network_post = app.selected_network_post.peek();
    // With nothing selected this is `content/`, which equals `site / "content" / ""`, because
    // joining an empty path adds only the trailing separator.
    const Path selected = post ? post->path : network_post ? network_post->path : site / "content/";
    EXPECT_EQ(selected, site / "content" / shown);
    EXPECT_EQ(app.tab.peek(), tab);
    EXPECT_EQ(app.editing.peek(), tab == Tab::blog);
    EXPECT_EQ(layout.lang.peek(), post ? post->lang : "");
  }
}

}  // namespace
}  // namespace inkharbour
