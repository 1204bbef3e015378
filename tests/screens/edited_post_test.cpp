#include "src/screens/edited_post.h"

#include <gmock/gmock.h>

#include "tests/support/sites.h"

namespace inkharbour {
namespace {

/// The page runs ahead of the program: its input may come from a text without the program's last change.
TEST(EditedPost, KeysTypedIntoTextThatThePageHadNotUpdatedYetAreMergedIntoTheProgramsText) {
  const Path site = make_site({{"content/en/queue/tides.md", yaml_post("title: Tides", "High water.")}});
  const auto posts = load_site_posts(site);
  EditedPost edited = start_editing(site, blog_posts_for_lang(posts, "en").queue.at(0));

  take_typed(edited, EditorInput::body, "High water. L", "High water.");
  EXPECT_EQ(edited.inputs.body, "High water. L");
  take_typed(edited, EditorInput::body, "other", std::nullopt);
  EXPECT_EQ(edited.inputs.body, "other") << "a page that does not say takes its own value";

  // A change from elsewhere that the page has not shown yet.
  edited.inputs.body = "Spring tide.\n\nHigh water. L";
  take_typed(edited, EditorInput::body, "High water. Lo", "High water. L");
  EXPECT_EQ(edited.inputs.body, "Spring tide.\n\nHigh water. Lo");
  // Once the page shows it, its input counts as it is.
  take_typed(edited, EditorInput::body, "Spring tide.\n\nHigh water. Low", "Spring tide.\n\nHigh water. Lo");
  EXPECT_EQ(edited.inputs.body, "Spring tide.\n\nHigh water. Low");
  EXPECT_FALSE(edited.set_aside);

  // Keys where the change is: the program's text stays, and the page's is set aside.
  edited.inputs.body = "Spring tide.\n\nLow water.";
  edited.edit_count = 1;
  take_typed(edited, EditorInput::body, "Spring tide.\n\nHigh water. Lowe", "Spring tide.\n\nHigh water. Low");
  EXPECT_EQ(edited.inputs.body, "Spring tide.\n\nLow water.");
  EXPECT_EQ(edited.set_aside, yaml_post("title: Tides", "Spring tide.\n\nHigh water. Lowe"));
}

}  // namespace
}  // namespace inkharbour
