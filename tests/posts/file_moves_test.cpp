/*
 * Runs lists of file steps that take effect as a whole or not at all. A step that fails undoes the
 * ones before it, while a run that was cut off leaves a JSON record in .inkharbour/moves, from
 * which finish_file_moves completes it or takes it back. In both cases no record may remain
 * afterwards.
 */
#include "src/posts/file_moves.h"

#include <fmt/format.h>

#include "base/json.h"
#include "src/posts/plan.h"
#include "tests/support/sites.h"

namespace inkharbour {
namespace {

using test::error_of;
using test::files_in;
using test::must;
using testing::ElementsAre;
using testing::IsEmpty;

TEST(FileMoves, AStepThatFailsUndoesTheStepsBeforeIt) {
  const Path site = test::make_folder("site", {{"q/a.md", "draft"}, {"q/a.social.json", "teasers"}});
  // The last step cannot succeed, as q/gone.png was never made, so two moves and a rewrite have to
  // be taken back.
  const FileMoves moves{"publishing en/a.md",
                        {move_step(site / "q/a.md", site / "b/a.md"), rewrite_step(site / "b/a.md", "draft", "out"),
                         move_step(site / "q/a.social.json", site / "b/a.social.json", false),
                         move_step(site / "q/gone.png", site / "b/gone.png")}};

  EXPECT_EQ(error_of(run_file_moves(site, moves)), (site / "q/gone.png").string() + " is gone");
  // The old text shows that the rewrite was undone as well as the move.
  EXPECT_EQ(test::read(site / "q/a.md"), "draft");
  EXPECT_THAT(files_in(site / "q"), ElementsAre("a.md", "a.social.json"));
  EXPECT_THAT(files_in(site / "b"), IsEmpty());
  EXPECT_THAT(files_in(site / ".inkharbour/moves"), IsEmpty());
}

/// What a process leaves that is cut off after it moved q/a.md to b/a.md, and before it rewrote it.
void leave_half_done_publish(const Path& site) {
  // Paths in a record are relative to the site. The forget step drops the schedule entry made
  // below, and comes after the rewrite so that an undone publish keeps its schedule.
  const base::Json steps = base::Json::array(
      {{{"kind", "move"}, {"required", true}, {"path", "q/a.md"}, {"to", "b/a.md"}},
       {{"kind", "rewrite"}, {"required", true}, {"path", "b/a.md"}, {"before", "draft"}, {"after", "out"}},
       {{"kind", "forget"}, {"required", false}, {"network", nullptr}, {"lang", "en"}, {"filename", "a.md"}}});
  test::write(site / ".inkharbour/moves/1-1-0.json",
              base::compact_json(base::Json{{"what", "publishing en/a.md"}, {"steps", steps}}));
  // This is no record: it is not reported among the finished moves, but is cleared away with the
  // real one.
  test::write(site / ".inkharbour/moves/2-1-0.json", "not one of ours");
  must(plan_schedule_draft(site, "en", "a.md", "2020-01-01T09:00"));
}

TEST(FileMoves, WhatAProcessLeftHalfDoneIsFinishedOrElseUndone) {
  // The rewrite expects "draft". Where b/a.md still says so, it becomes "out" and the publish is
  // completed. Where it was edited, rewriting would lose the edit, so the file goes back to q/a.md
  // with its new text.
  const struct {
    std::string found;  ///< What b/a.md holds when the next run comes.
    std::string place, text;  ///< Where the post is in the end, and what it says.
    std::string said;
  } cases[] = {
      {"draft", "b/a.md", "out", "Finished publishing en/a.md, which was cut off."},
      {"edited meanwhile", "q/a.md", "edited meanwhile",
       "Couldn't finish publishing en/a.md, which was cut off: so it was undone: {}/b/a.md was changed meanwhile"},
  };
  for (const auto& [found, place, text, said] : cases) {
    const Path site = test::make_folder("site", {{"b/a.md", found}});
    leave_half_done_publish(site);

    const auto finished = finish_file_moves(site);
    ASSERT_EQ(finished.size(), 1u);
    // The format comes from the table at run time, hence fmt::runtime; the message without a {}
    // ignores the extra argument.
    EXPECT_EQ(describe_finished_moves(finished[0]), fmt::format(fmt::runtime(said), site.string()));
    EXPECT_THAT(files_in(site), ElementsAre(".inkharbour/plan.json", ".inkharbour/plan.lock",
                                            ".inkharbour/posts.lock", place));
    EXPECT_EQ(test::read(site / place), text);
    EXPECT_THAT(files_in(site / ".inkharbour/moves"), IsEmpty());
    EXPECT_EQ(load_plan(site).drafts.empty(), found == "draft");
    EXPECT_EQ(finish_file_moves(site), std::vector<FinishedMoves>());
    // The next case builds its site under the same name and must not find these files.
    std::filesystem::remove_all(site);
  }
}

}  // namespace
}  // namespace inkharbour
