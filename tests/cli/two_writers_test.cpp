// publish-due and two assistants' servers change one site's plan at the same moment, round after round:
// none may undo what another did.

#include <fmt/format.h>

#include "base/json.h"
#include "platform/process.h"
#include "src/posts/plan.h"
#include "tests/support/program.h"
#include "tests/support/results.h"
#include "tests/support/sandbox.h"

namespace inkharbour {
namespace {

using test::must;

// Whether the writers collide depends on timing, so one round that passes proves little.
constexpr int kRounds = 3;
constexpr int kDrafts = 20;

std::string draft(int number) { return fmt::format("---\ntitle: Draft {}\n---\n\nSome text.\n", number); }

TEST(TwoWriters, PublishDueAndAssistantsLoseNothingOfEachOther) {
  for (int round = 0; round < kRounds; ++round) {
    // A new site for each round, so no plan or post of an earlier round can hide a loss.
    const Path site =
        test::make_folder(fmt::format("site-{}", round), {{"inkharbour.yaml", "preset: inkharbour\n"}});
    std::string calls[2];
    for (int i = 0; i < kDrafts; ++i) {
      test::write(site / fmt::format("content/en/queue/due-{}.md", i), draft(i));
      test::write(site / fmt::format("content/en/queue/later-{}.md", i), draft(i));
      // The due drafts are in the plan before the race, for publish-due to take out; the later
      // ones get their entries during the race, from the servers.
      must(plan_schedule_draft(site, "en", fmt::format("due-{}.md", i), "2020-01-01T09:00"));
      const base::Json arguments = {{"project", site.string()},
                                    {"lang", "en"},
                                    {"filename", fmt::format("later-{}.md", i)},
                                    {"publish_at", "2999-01-01T09:00"}};
      // Even numbers go to the first server and odd ones to the second, ten calls each. The two
      // thus share no draft, but they do share the plan.
      calls[i % 2] +=
          base::compact_json(base::Json{{"jsonrpc", "2.0"},
                                        {"id", i},
                                        {"method", "tools/call"},
                                        {"params", {{"name", "schedule_post"}, {"arguments", arguments}}}}) +
          "\n";
    }
    test::write(test::sandbox() / "calls-0", calls[0]);
    test::write(test::sandbox() / "calls-1", calls[1]);

    // $0 is the program. All three run in the background at once; `wait %1` fetches the exit code
    // of publish-due, and the bare `wait` holds the shell until the servers are done, so the plan
    // is final when it is read. The script runs in the sandbox, where the names calls-0, calls-1
    // and out belong.
    const auto run = must(platform::run_program(
        {"/bin/sh", "-c",
         fmt::format(
             R"("$0" publish-due {} >out 2>&1 & "$0" mcp <calls-0 >/dev/null & "$0" mcp <calls-1 >/dev/null;)"
             R"( wait %1; code=$?; wait; exit $code)",
             platform::shell_quoted(site.string())),
         test::program_path()},
        test::sandbox()));
    ASSERT_EQ(run.exit_code, 0) << test::read(test::sandbox() / "out");

    const Plan plan = load_plan(site);
    for (int i = 0; i < kDrafts; ++i) {
      const auto due = fmt::format("en/due-{}.md", i);
      const auto later = fmt::format("en/later-{}.md", i);
      EXPECT_TRUE(exists(site / "content/en/blog" / fmt::format("due-{}.md", i))) << due;
      // A server that saved a plan it had read before the publication would put this entry back.
      EXPECT_FALSE(plan.drafts.contains(due))
          << "round " << round << ": the entry of " << due << " came back";
      // The opposite loss: a writer with an older plan would save it without this schedule.
      EXPECT_EQ(plan_draft_entry(plan, "en", fmt::format("later-{}.md", i)).publish_at, "2999-01-01T09:00")
          << "round " << round << ": the schedule of " << later << " was lost";
    }
    // Stops at the first round that fails, while its site is the last one made.
    if (testing::Test::HasFailure()) return;
  }
}

}  // namespace
}  // namespace inkharbour
