/*
 * Runs the blog post and caption tasks against a fake model gateway and checks what they leave in
 * the status line, the site's folder, the drafts and the caption text. Each test scripts the
 * gateway's answer first, then starts a task, which is spawned by a button click and held at its
 * model call, and then calls finish(), which releases it and reads the status. Between the two
 * calls a test can look at the interim status or change the app under the running task.
 */
#include "src/screens/writing_tasks.h"

#include "tests/screens/fixture.h"
#include "tests/support/fake_gateway.h"
#include "webui/webui.h"

namespace inkharbour {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

class WritingTasks : public ScreenTest {
 protected:
  WritingTasks() { app.config.set({.project_path = site}); }

  /// Starts the task and leaves it waiting for the model.
  void start(std::function<webui::Task<>()> task) {
    // Jobs are held before the click that spawns the task; held any later, the answer could arrive
    // before a test has seen the interim state.
    page.emplace([task] { return webui::button(webui::on_click([task] { webui::spawn(task()); })); });
    page->hold_jobs();
    page->find("button").click();
    EXPECT_TRUE(cells.busy.peek());
  }
  void start_post() {
    start([this] { return generate_post_task(site, {}, {"Tides", "Why they turn", "en"}, cells, app); });
  }
  void start_caption() {
    start([this] {
      return write_caption_task(site, {}, {Network::linkedin, "en", "Tides", "", "L"}, cells, text);
    });
  }

  /// Lets the model answer, and gives the status line.
  std::string finish() {
    page->release_jobs();
    page->settle();
    EXPECT_FALSE(cells.busy.peek());
    return cells.status.peek();
  }

  test::FakeGateway gateway;
  Path site =
      test::make_folder("site", {{"inkharbour.yaml", "preset: inkharbour\nsystem_prompt: Be brief.\n"}});
  WritingCells cells;
  webui::Signal<std::string> text{"Mine"};
};

TEST_F(WritingTasks, AGeneratedPostIsQueuedAndListed) {
  gateway.reply_with({"\nThe moon.\n"});
  start_post();
  EXPECT_EQ(cells.status.peek(), "Generating blog post…");
  EXPECT_EQ(finish(), "Saved: tides.md");
  EXPECT_EQ(gateway.prompts().at(0).system, "Be brief. Write entirely in English.");
  EXPECT_THAT(test::read(site / "content/en/queue/tides.md"), testing::EndsWith("# Tides\n\n\nThe moon.\n"));
  EXPECT_THAT(loaded_drafts(), ElementsAre("Tides"));
}

TEST_F(WritingTasks, APostStaysWithItsSiteWhenAnotherIsOpenedMeanwhile) {
  gateway.reply_with({"The moon."});
  start_post();
  // The task got its site's path when it started, so the post still lands there, while the drafts
  // loaded afterwards are those of the newly opened, empty site.
  app.config.set({.project_path = test::make_folder("other")});
  EXPECT_EQ(finish(), "Saved: tides.md");
  EXPECT_THAT(test::files_in(site / "content"), ElementsAre("en/queue/tides.md"));
  EXPECT_THAT(loaded_drafts(), IsEmpty());
}

TEST_F(WritingTasks, APostThatCannotBeSaved) {
  gateway.reply_with({"The moon."});
  // With a plain file at content, the path content/en/queue/tides.md can't be created, so the save
  // fails although the model has answered.
  test::write(site / "content", "a file where the folder belongs");
  start_post();
  EXPECT_THAT(finish(), StartsWith("Save error: "));
}

TEST_F(WritingTasks, ACaptionReplacesTheText) {
  gateway.reply_with({" The moon. "});
  start_caption();
  EXPECT_EQ(cells.status.peek(), "Writing the LinkedIn post…");
  EXPECT_EQ(finish(), "Written: change what you like, then save it.");
  // The answer is trimmed before it replaces "Mine", and the "L" handed to the task follows after
  // a blank line.
  EXPECT_EQ(text.peek(), "The moon.\n\nL");
}

TEST_F(WritingTasks, AFailedCallChangesNothingAndShowsNoCauses) {
  // The status code reports success but the body is HTML, so the call fails at parsing.
  gateway.fail_with(200, "<html>");
  start_post();
  EXPECT_EQ(finish(), "Error: China parse failed");
  start_caption();
  EXPECT_EQ(finish(), "Error: China parse failed");
  EXPECT_EQ(text.peek(), "Mine");
  EXPECT_THAT(test::files_in(site), ElementsAre("inkharbour.yaml"));
}

}  // namespace
}  // namespace inkharbour
