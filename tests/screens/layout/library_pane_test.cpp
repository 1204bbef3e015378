/*
 * Follows a library item's links from the Library tab: one to a post of the open site selects it
 * on the Blog tab, one to a path elsewhere only raises a notice.
 */
#include "tests/screens/fixture.h"
#include "tests/support/library_items.h"

namespace inkharbour {
namespace {

using LibraryTab = ScreenTest;

TEST_F(LibraryTab, OpensThisSitesPostsAndSaysWhenOneBelongsToAnother) {
  const Path site = test::copy_fixture("field_notes");
  test::Item take = test::recording("take");
  take.links = {{"inkharbour", "Here", site / "content/en/queue/tides.md"},
                {"inkharbour", "Elsewhere", "/other/post.md"}};
  test::put_items({take});
  launch_on(site);
  page->find_text("Library", ".hearth-tab").click();

  // The foreign link goes first, because the other one leaves the Library tab.
  page->find_text("→ Elsewhere").click();
  EXPECT_EQ(page->find(".floating-notice span").text(),
            "/other/post.md isn't among this site's posts: open its site first.");

  page->find_text("→ Here").click();
  EXPECT_EQ(app.tab.peek(), Tab::blog);
  EXPECT_EQ(app.selected_post.peek().value().filename, "tides.md");
}

}  // namespace
}  // namespace inkharbour
