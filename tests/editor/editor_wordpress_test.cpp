// The editor's cross-post row against a real WordPress.

#include "src/crosspost/record.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/live_wordpress.h"

namespace inkharbour {
namespace {

using test::LiveWordPress;
using test::must;
using testing::HasSubstr;
using testing::StartsWith;

class EditorToWordPress : public EditorTest {
 protected:
  // The configuration is saved before the launch so that the editor starts with the site's
  // address, which links and the closing note need. With as_draft off, the post is expected to be
  // public at once.
  EditorToWordPress() {
    must(save_project_config({.site_url = "https://reef.example/", .preset = Preset::inkharbour}, site));
    launch({.project_path = site,
            .crosspost = {.wordpress_url = wordpress.url(),
                          .wordpress_user = LiveWordPress::kUser,
                          .wordpress_password = wordpress.application_password(),
                          .as_draft = false}});
    open("Reefs");
  }

  // Reads the record from the site's folder on each call, so it shows what was really saved.
  Copy recorded() const {
    return post_copies(load_crossposts(site), "en", "reefs.md").at(CrosspostTarget::wordpress);
  }
  // WordPress gives the raw title and content only in the edit context, which needs a signed-in
  // user.
  base::Json copy_on_wordpress() const {
    return wordpress.get("/wp/v2/posts/" + recorded().id + "?context=edit");
  }

  LiveWordPress wordpress;
};

TEST_F(EditorToWordPress, SendsThePostAndThenUpdatesItsCopy) {
  body().fill("Coral grows near [the tides](/en/blog/tides).");
  page->find_text("WordPress").click();

  // Kept for the second half of the test, where the record must still be equal to it.
  const auto copy = recorded();
  EXPECT_EQ(status(), "On WordPress: " + copy.url);
  const auto on_wordpress = copy_on_wordpress();
  EXPECT_EQ(on_wordpress["link"], copy.url);
  EXPECT_EQ(on_wordpress["status"], "publish");
  EXPECT_EQ(on_wordpress["title"]["raw"], "Reefs");
  const auto content = on_wordpress["content"]["raw"].get<std::string>();
  // The link was written relative to the site and must arrive with the site's address in front, or
  // it would point into WordPress.
  EXPECT_THAT(content, StartsWith(R"(<p>Coral grows near <a href="https://reef.example/en/blog/tides">)"));
  EXPECT_THAT(content, HasSubstr(R"(<p><em>First published at <a href="https://reef.example/)"));

  body().fill("Coral grows slowly.");
  page->find_text("↻ WordPress").click();
  EXPECT_EQ(status(), "On WordPress: " + copy.url);
  EXPECT_EQ(recorded(), copy);
  EXPECT_THAT(copy_on_wordpress()["content"]["raw"].get<std::string>(), StartsWith("<p>Coral grows slowly.</p>"));
  // The search covers posts of any status, so a second copy would be counted even if it were a
  // draft.
  EXPECT_EQ(wordpress.get("/wp/v2/posts?context=edit&status=any&search=Reefs").size(), 1);
}

}  // namespace
}  // namespace inkharbour
