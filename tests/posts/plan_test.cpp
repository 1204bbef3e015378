/*
 * Checks the plan file through its whole life: how changes are written and read back, what a
 * missing, odd or broken file does, which entries are due, and which file an entry points to.
 * Changes go through functions that read the file, alter it and save it, so the tests look at the
 * bytes on disk as well as at the loaded plan. The two tests on due entries and keys work on
 * values alone and save no plan.
 */
#include "src/posts/plan.h"

#include <fmt/format.h>

#include "tests/support/at_once.h"
#include "tests/support/sites.h"

namespace inkharbour {
namespace {

using test::must;
using testing::ElementsAre;
using testing::IsEmpty;

TEST(Plan, IsWrittenInItsFixedFormAndReadBack) {
  const Path site = test::make_folder("site");
  // Written first but expected last: drafts lead the file whatever the order of the calls, and
  // networks without entries are left out.
  must(plan_schedule_network_post(site, Network::tiktok, "en", "t.md", "2026-11-03T10:00"));
  must(plan_schedule_draft(site, "fr", "été.md", "2026-11-02T09:00"));
  // The nullopt leaves the time set in the line above alone, as the expected text shows; it does
  // not clear it.
  must(plan_set_draft_entry(site, "fr", "été.md", Stage::review, std::nullopt));
  must(plan_mark_idea(site, "en", "trip/index.md"));

  EXPECT_EQ(test::read(site / ".inkharbour/plan.json"), R"({
  "drafts": {
    "en/trip/index.md": {
      "stage": "idea"
    },
    "fr/été.md": {
      "stage": "review",
      "publish_at": "2026-11-02T09:00"
    }
  },
  "tiktok": {
    "en/t.md": {
      "publish_at": "2026-11-03T10:00"
    }
  }
})");
  EXPECT_EQ(plan_draft_entry(load_plan(site), "fr", "été.md"), (Entry{Stage::review, "2026-11-02T09:00"}));
  EXPECT_EQ(load_network_publish_at(site, Network::tiktok, "en", "t.md"), "2026-11-03T10:00");
}

TEST(Plan, KeepsNoEntryThatSaysNothingAndCreatesNoEmptyFile) {
  const Path site = test::make_folder("site");
  // A draft at the draft stage without a time is what a missing entry means too, so nothing is
  // saved, not even the folder.
  must(plan_set_draft_entry(site, "en", "a.md", Stage::draft, PublishTimeChange{}));
  must(plan_schedule_network_post(site, Network::x, "en", "a.md", std::nullopt));
  EXPECT_FALSE(exists(site / ".inkharbour"));

  must(plan_schedule_draft(site, "en", "a.md", "2026-11-02T09:00"));
  must(plan_schedule_network_post(site, Network::x, "en", "a.md", "2026-11-02T09:00"));
  must(plan_unschedule_draft(site, "en", "a.md"));
  must(plan_schedule_network_post(site, Network::x, "en", "a.md", std::nullopt));
  // Once a file exists it is kept when its last entry goes. The emptied drafts section stays, the
  // network's section does not.
  EXPECT_EQ(test::read(plan_path(site)), "{\n  \"drafts\": {}\n}");
}

TEST(Plan, ReadingForgivesWhatIsMissingOrUnknown) {
  // The key en/a.md comes twice and the later one counts, so the stage is review. A null time is
  // no time, and unknown keys are passed over.
  const Path site = test::make_folder("site", {{".inkharbour/plan.json", R"({"later": 1, "drafts": {
      "en/a.md": {"stage": "idea"}, "en/a.md": {"publish_at": null, "colour": "red", "stage": "review"}}})"}});
  EXPECT_EQ(load_plan(site), (Plan{.drafts = {{"en/a.md", {Stage::review}}}}));

  // An empty file must not block a change, unlike the broken ones in the next test.
  test::write(plan_path(site), "");
  must(plan_mark_idea(site, "en", "b.md"));
}

TEST(Plan, ABrokenFileLoadsEmptyAndIsNeverOverwrittenByAChange) {
  for (const std::string broken :
       {R"({"drafts": {"en/a.md": {"stage": "Review"}}})", R"({"drafts": {"en/a.md": {"publish_at": 5}}})",
        R"({"x": {}, "x": {}})", R"({"drafts": {"en/a.md": {})", "\xff"}) {
    SCOPED_TRACE(broken);
    const Path site = test::make_folder("site", {{".inkharbour/plan.json", broken}});

    EXPECT_EQ(load_plan(site), Plan{});
    // The error begins with the file's path, so that the user knows which file to mend.
    EXPECT_THAT(test::error_of(plan_mark_idea(site, "en", "a.md")),
                testing::StartsWith(plan_path(site).string()));
    // Clearing a time that was not there would change nothing, yet it fails too, because the file
    // has to be read first.
    EXPECT_FALSE(plan_schedule_network_post(site, Network::x, "en", "a.md", std::nullopt));
    // Reports nothing to the caller, so the unchanged bytes below are the proof that it kept its
    // hands off.
    plan_forget_draft(site, "en", "a.md");
    EXPECT_EQ(test::read(plan_path(site)), broken);
  }
}

TEST(Plan, DueEntriesComeEarliestFirst) {
  const auto at = [](std::string time) { return Entry{.publish_at = time}; };
  // Three entries share 09:00 to test ties, and a date alone counts from midnight. The entries
  // with an unreadable time, without a language or without a time are never due.
  const PlanEntries drafts{{"fr/b.md", at("2026-11-02T09:00")},
                           {"en/z.md", at("2026-11-02T09:00")},
                           {"en-GB/a.md", at("2026-11-02T09:00")},
                           {"fr/trip/index.md", at("2026-11-02")},
                           {"en/soon.md", at("soon")},
                           {"no-slash.md", at("2020-01-01")},
                           {"en/idea.md", {Stage::idea}}};
  const auto due = [&](std::string_view now) {
    return due_plan_entries(drafts, *parse_local_date_time(now));
  };

  EXPECT_THAT(due("2026-11-01T23:59:59"), IsEmpty());
  EXPECT_THAT(due("2026-11-02T08:59:59"), ElementsAre(PlanKey{"fr", "trip/index.md"}));
  // An entry is due at its very second. Ties go by language, then name: en comes before en-GB,
  // although as plain text en-GB/a.md sorts before en/z.md, the hyphen being lower than the slash.
  EXPECT_THAT(due("2026-11-02T09:00:00"), ElementsAre(PlanKey{"fr", "trip/index.md"}, PlanKey{"en", "z.md"},
                                                      PlanKey{"en-GB", "a.md"}, PlanKey{"fr", "b.md"}));
}

TEST(Plan, AKeyNamesOnlyAPostInTheQueueOfOneOfTheSitesLanguages) {
  const Path site = test::make_folder("site", {{"content/en/queue/trip/index.md", ""},
                                               {"content/en/queue/notes.txt", ""},
                                               {"content/en/blog/a.md", ""},
                                               {"content/de/queue/a.md", ""}});
  EXPECT_EQ(planned_draft_path({}, site, {"en", "trip/index.md"}), site / "content/en/queue/trip/index.md");
  // Apart from gone.md, each key leads to a file that exists, so it is refused for its language,
  // its extension or its place. The last is an absolute path, which would replace the queue folder
  // when joined to it.
  for (const PlanKey& stale : std::vector<PlanKey>{{"en", "gone.md"},
                                                   {"de", "a.md"},
                                                   {"en", "notes.txt"},
                                                   {"en", "../blog/a.md"},
                                                   {"en", site / "content/en/blog/a.md"}}) {
    EXPECT_EQ(planned_draft_path({}, site, stale), std::nullopt) << stale.filename;
  }
}

TEST(Plan, WritersAtOnceKeepEachOthersChanges) {
  const Path site = test::make_folder("site");
  must(plan_schedule_draft(site, "en", "first.md", "2026-11-02T09:00"));
  // Each change reads the whole plan and writes it back, so writers that overlapped would drop one
  // another's entries. The total is the first entry plus 4 * 25, which makes 101.
  test::at_once(4, [&](int writer) {
    for (int i = 0; i < 25; ++i) must(plan_mark_idea(site, "en", fmt::format("{}-{}.md", writer, i)));
  });
  EXPECT_EQ(load_plan(site).drafts.size(), 101u);
}

}  // namespace
}  // namespace inkharbour
