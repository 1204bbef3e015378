/*
 * Checks that a plan reads the same whichever way it is read. The direct reader takes the plain
 * forms and gives up on the rest, which parse_plan leaves to the strict reader, so both results
 * and error texts are compared with the strict reader's. A large saved plan then shows that
 * written files take the direct way. The last test follows the shared plan, which is kept in
 * memory until its file changes.
 */
#include "src/posts/plan_reading.h"

#include <fmt/format.h>

#include "base/json_record.h"
#include "tests/support/fake_disk.h"
#include "tests/support/sites.h"

namespace inkharbour {
namespace {

using test::error_of;
using test::must;

/// The plan as the strict reader alone reads it: what parse_plan must give in every case.
Result<Plan> strictly(std::string_view text) { return base::parse_record<Plan>(text); }

TEST(PlanReading, TheDirectReadGivesWhatTheStrictReaderGives) {
  struct Case {
    std::string text;
    bool direct;  ///< Whether the direct read takes it, rather than leaving it to the strict reader.
  };
  const Case cases[] = {
      // The forms save_plan writes, and JSON's other spellings of them.
      {"{}", true},
      {R"({"drafts": {}})", true},
      {" \t\r\n{\r\n \"drafts\" :{ } }\n\n", true},
      {R"({"drafts": {"en/a.md": {"stage": "idea"}, "fr/été.md": {"stage": "review", "publish_at": "2026-11-02T09:00"}},
           "tiktok": {"en/t.md": {"publish_at": "2026-11-03T10:00"}}, "linkedin": {}, "x": {}, "instagram": {}})",
       true},
      {R"({"drafts":{"en/a.md":{"publish_at":null,"stage":"draft"},"en/b.md":{}}})", true},
      {R"({"drafts": {"en/q\"uote\\d\/.md": {"publish_at": "\b\f\n\r\t"}}})", true},
      {R"({"drafts": {"en/😀.md": {"publish_at": "ü\\é"}}})", true},
      // Of a repeated key the last counts, in any order.
      {R"({"drafts": {"en/b.md": {"stage": "idea"}, "en/a.md": {}, "en/b.md": {"publish_at": "soon"}}})", true},
      // Read strictly: other keys, escapes, forms and types, which it forgives or words.
      {R"({"later": 1, "drafts": {"en/a.md": {"colour": "red", "stage": "review"}}})", false},
      {R"({"drafts": {"en/a.md": {"stage": "idea"}}, "later": [1e400]})", false},
      {R"({"later": 123456789012345678901234567890, "drafts": {}})", false},
      {R"({"drafts": {"en/\u00e9\ud83d\ude00.md": {"stage": "idea"}}})", false},
      {R"({"drafts": {"en/a.md": ["review", "2030-01-01T09:00"]}})", false},
      {R"([{"en/a.md": {"stage": "idea"}}])", false},
      {R"({"drafts": {"en/a.md": {"stage": "Review"}}})", false},
      {R"({"drafts": {"en/a.md": {"stage": null}}})", false},
      {R"({"drafts": {"en/a.md": {"publish_at": 5}}})", false},
      {R"({"drafts": {"en/a.md": {"publish_at": "a", "publish_at": "b"}}})", false},
      {R"({"drafts": {}, "drafts": {}})", false},
      {R"({"x": {}, "x": {}})", false},
      {R"({"drafts": []})", false},
      {R"({"drafts": null})", false},
      {"null", false},
      {"", false},
      {R"({"drafts": {"en/a.md": {})", false},
      {R"({"drafts": {"en/a.md": {"stage": "idea"},}})", false},
      {R"({"drafts": {}} {})", false},
      {R"({"drafts": {"en/a.md": {"publish_at": nul}}})", false},
      {R"({"drafts": {"en/a.md": {"publish_at": nullx}}})", false},
      {"{\"drafts\": {\"en/a\tb.md\": {}}}", false},
      {"{\"drafts\": {\"en/\xff.md\": {}}}", false},
      {"{\"drafts\": {\"en/\xc0\xaf.md\": {}}}", false},
      {"{\"drafts\": {\"en/\xed\xa0\x80.md\": {}}}", false},
      {"{\"drafts\": {\"en/\xf4\x90\x80\x80.md\": {}}}", false},
      {"\xEF\xBB\xBF{}", false},
      {std::string("{\"drafts\": {\"en/a.md\": {\"publish_at\": \"a\0b\"}}}", 41), false},
      {R"({"drafts": {"en/a.md": {"publish_at": "\x"}}})", false},
  };
  for (const auto& [text, direct] : cases) {
    SCOPED_TRACE(text);
    const auto plain = read_plain_plan(text);
    const auto strict = strictly(text);
    // Without this check a direct reader that gave up on everything would still pass, as the
    // strict reader would cover for it.
    EXPECT_EQ(plain.has_value(), direct);
    if (plain) {
      EXPECT_EQ(*plain, must(strictly(text)));
    }
    const auto read = parse_plan(text);
    // An assertion that ends the test, because the lines below look into both results and need
    // them to agree on success or failure.
    ASSERT_EQ(read.has_value(), strict.has_value()) << error_of(read) << " / " << error_of(strict);
    if (read) {
      EXPECT_EQ(*read, *strict);
    } else {
      // Even the wording must match, so that nobody can tell from an error which reader came
      // first.
      EXPECT_EQ(read.error().full(), strict.error().full());
    }
  }
}

TEST(PlanReading, AWrittenPlanOfThousandsOfEntriesReadsBackDirectly) {
  const Path site = test::make_folder("site");
  Plan plan;
  // The remainders mix the forms an entry can take: post 0 is an idea without a time, 3 an idea
  // with one, 5 in review without and 7 in review with one. Posts 0 and 7 also add an entry for
  // the network.
  for (int i = 0; i < 3000; ++i) {
    plan_store_draft_entry(plan, i % 2 ? "en" : "de", fmt::format("post-{}.md", i),
                           {i % 3 ? Stage::review : Stage::idea, i % 5 ? std::optional<std::string>("2030-01-01T09:00")
                                                                       : std::nullopt});
    if (i % 7 == 0) plan.of(Network::x)[fmt::format("en/x-{}.md", i)] = {.publish_at = "2030-01-02T10:00"};
  }
  must(save_plan(plan, site));

  const auto text = test::read(plan_path(site));
  // Asks the direct reader itself, since load_plan would give the same plan through the strict
  // one. An empty result does not equal the plan and so fails.
  EXPECT_EQ(read_plain_plan(text), plan);
  EXPECT_EQ(load_plan(site), plan);
}

TEST(PlanReading, TheSharedPlanIsTheOneReadWhileItsFileStays) {
  test::PassingTime time;
  const Path site = test::make_folder("site");
  // A site without a plan file gives an empty plan, not an error.
  EXPECT_EQ(*load_shared_plan(site), Plan{});
  must(plan_mark_idea(site, "en", "a.md"));
  time.pass(std::chrono::seconds(3));  // A file this new is read again at each look.

  const auto first = load_shared_plan(site);
  EXPECT_EQ(first->drafts.at("en/a.md"), Entry{Stage::idea});
  // Compares addresses, not content: the second call must hand out the very same object.
  EXPECT_EQ(load_shared_plan(site).get(), first.get());

  // No time passes after this change, and the next call must see it all the same.
  must(plan_mark_idea(site, "en", "b.md"));
  EXPECT_EQ(load_shared_plan(site)->drafts.size(), 2u);
  EXPECT_EQ(first->drafts.size(), 1u);  // What was handed out stays as it was.

  // The stage is spelled with a capital, which makes the file unreadable. The plan kept from
  // before must give way to an empty one.
  test::write(plan_path(site), R"({"drafts": {"en/a.md": {"stage": "Review"}}})");
  EXPECT_EQ(*load_shared_plan(site), Plan{});
}

}  // namespace
}  // namespace inkharbour
