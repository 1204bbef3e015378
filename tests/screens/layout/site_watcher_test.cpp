/*
 * Checks the task that scans the open site every two seconds, reloads changed posts, mirrors them
 * to the library and takes in handed-over requests. One test uses the whole layout; the others run
 * the task in an otherwise empty component and watch the app and layout state. Tests change files
 * or write a handoff, then advance the page by a round.
 */
#include "src/screens/layout/site_watcher.h"

#include "base/json.h"
#include "hearthframe/src/handoff.h"
#include "hearthframe/src/library/item_files.h"
#include "src/screens/open_site.h"
#include "tests/screens/fixture.h"
#include "webui/hooks.h"

namespace inkharbour {
namespace {

using namespace std::chrono_literals;
using test::must;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

// Reads the library from its files on each call, so it shows what the watcher has really written.
std::vector<std::string> library_titles() {
  std::vector<std::string> titles;
  for (const auto& item : hearthframe::library::load_library_items()) titles.push_back(item.title);
  return titles;
}

// Returns the path of the handoff file, whose disappearance tells a test that the request was
// taken.
Path hand_off(std::string_view action, base::Json fields) {
  return must(hearthframe::handoff_write("inkharbour", action, "recorder", std::move(fields)));
}

class SiteWatcher : public ScreenTest {
 protected:
  /// The watcher alone, so that the main layout's cells are the test's.
  SiteWatcher() {
    // The site is opened before the task is mounted, so the first scan already has a site to read.
    open_site(app, site);
    page.emplace(webui::Function<webui::Node()>([this] {
      webui::use_task(open_post_from_handoff_task, {app, layout});
      return webui::Node();
    }));
  }

  Path add_draft(const std::string& title) {
    const Path path = site / "content/en/queue" / (title + ".md");
    test::write(path, "---\ntitle: " + title + "\n---\nText.\n");
    return path;
  }

  const Path site = test::copy_fixture("field_notes");
  const LayoutState layout;
};

TEST_F(SiteWatcher, TheMainLayoutFollowsChangesMadeOutsideIt) {
  launch_on(site);
  add_draft("Early");
  // The first scan comes at exactly two seconds: nothing is mirrored after 1999 ms, and one more
  // millisecond sets it off.
  page->advance(1999ms);
  EXPECT_THAT(library_titles(), IsEmpty());
  page->advance(1ms);
  EXPECT_THAT(loaded_drafts(), Contains("Early"));
  EXPECT_THAT(library_titles(), Contains("Reading a tide table"));

  std::filesystem::remove(site / "content/en/queue/tides.md");
  add_draft("Late");
  page->advance(2s);
  EXPECT_THAT(loaded_drafts(), ElementsAre("Early", "Late", "Lichens of the sea wall"));
  EXPECT_THAT(library_titles(), Contains("Late"));
  EXPECT_THAT(library_titles(), Not(Contains("Reading a tide table")));
}

TEST_F(SiteWatcher, AnUnchangedSiteIsNeitherReadNorMirroredAgain) {
  page->advance(2s);
  // Both results of the first scan are wiped behind the watcher's back. As the site's files are
  // unchanged, five more rounds must not bring either of them back.
  app.posts.set({});
  std::filesystem::remove_all(*hearthframe::library::library_folder());

  page->advance(10s);
  EXPECT_THAT(loaded_drafts(), IsEmpty());
  EXPECT_THAT(library_titles(), IsEmpty());
}

TEST_F(SiteWatcher, DropsAScanOfASiteThatIsNoLongerOpen) {
  const Path other = test::make_folder("other", {{"content/en/queue/a.md", "---\ntitle: Elsewhere\n---\n"}});
  // The scan is started but held, and the site is changed before its result arrives. That result
  // must neither replace the new site's posts nor reach the library.
  page->hold_jobs();
  page->advance(2s);
  open_site(app, other);
  page->release_jobs();
  EXPECT_THAT(loaded_drafts(), ElementsAre("Elsewhere"));
  EXPECT_THAT(library_titles(), IsEmpty());

  page->advance(2s);
  EXPECT_THAT(library_titles(), ElementsAre("Elsewhere"));
}

TEST_F(SiteWatcher, ShowsAHandedOverPostAlsoWhenItIsNew) {
  page->advance(2s);
  // The draft is written after the last scan, so the loaded posts don't contain it yet. The round
  // must read them again before it looks for the handed-over path.
  const Path post = add_draft("Fresh");
  const Path handoff = hand_off("open", {{"open", post.string()}});
  page->advance(2s);
  EXPECT_EQ(app.selected_post.peek().value().path, post);
  EXPECT_FALSE(exists(handoff));
}

TEST_F(SiteWatcher, SaysWhenAHandedOverPostIsNotHere) {
  // A number where a path is expected makes the request unusable: it is removed without a notice,
  // so that it isn't met again in every round.
  const Path malformed = hand_off("open", {{"open", 7}});
  page->advance(2s);
  EXPECT_EQ(layout.notice.peek(), "");
  EXPECT_FALSE(exists(malformed));

  hand_off("open", {{"open", "/elsewhere/post.md"}});
  page->advance(2s);
  EXPECT_EQ(layout.notice.peek(), "/elsewhere/post.md isn't among this site's posts: open its site first.");
  EXPECT_FALSE(app.selected_post.peek());
}

TEST_F(SiteWatcher, ARecordingWaitsUntilTheRepurposeWindowIsClosed) {
  const Path recording = test::make_folder("videos", {{"talk.mp4", "video"}}) / "talk.mp4";
  const Path handoff = hand_off("repurpose", {{"media", recording.string()}, {"title", "Talk"}});
  layout.repurpose_open.set(true);
  // Two rounds pass while the window is open, and the file has to stay, as taking it would lose
  // the request or disturb the work in the window.
  page->advance(4s);
  EXPECT_TRUE(exists(handoff));

  // The waiting request is taken in the next round, which opens the window again, filled with the
  // recording and its title.
  layout.repurpose_open.set(false);
  page->advance(2s);
  EXPECT_TRUE(layout.repurpose_open.peek());
  EXPECT_EQ(layout.repurpose_request.peek(), (RepurposePrefill{recording, "Talk"}));
}

}  // namespace
}  // namespace inkharbour
