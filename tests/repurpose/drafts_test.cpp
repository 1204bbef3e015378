/*
 * Turns a ready RepurposePlan into draft files in a temporary site and checks which drafts come
 * out, in what order, and what their front matter says. The fixture holds the site, the config and
 * a plan with text for every kind of draft; a test changes these first and then calls write, which
 * passes them on as they stand. Failures are provoked by putting a file where a queue folder
 * belongs. The last test covers the word-wise shortening on its own.
 */
#include "src/repurpose/drafts.h"

#include "base/json.h"
#include "src/posts/plan.h"
#include "src/site/frontmatter.h"
#include "tests/support/results.h"
#include "tests/support/sandbox.h"

namespace inkharbour {
namespace {

using enum Network;
using test::must;
using testing::ElementsAre;
using testing::Field;
using testing::IsEmpty;
using testing::StartsWith;

class RepurposedDrafts : public testing::Test {
 protected:
  Result<std::vector<RepurposedDraft>> write(std::vector<Network> networks, BlogMode blog = BlogMode::draft) {
    return write_repurpose_drafts(
        site, config, {.media = "/in/talk.mp4", .lang = "en", .networks = std::move(networks), .blog = blog},
        plan);
  }

  // A draft with no network is the blog draft, so is_for(std::nullopt) matches that one.
  static auto is_for(std::optional<Network> network) { return Field(&RepurposedDraft::network, network); }

  Path site = test::make_folder("site");
  ProjectConfig config;
  RepurposePlan plan{.title = " Tides ",
                     .summary = " Why they turn ",
                     .clips = {{.start = 3600.4, .end = 3625, .hook = "Hook", .caption = "Caption"}},
                     .slides = {"One"},
                     .linkedin = "L",
                     .x = "X",
                     .instagram = "I",
                     .blog = BlogDraft{.body = "Body"}};
};

TEST_F(RepurposedDrafts, WithoutTikTokTheClipsGoToInstagram) {
  // The order of the drafts is fixed and not that of the request: X is asked for first but comes
  // after both Instagram drafts, the clip and the post. The blog draft is last.
  const auto drafts = must(write({x, instagram}));
  ASSERT_THAT(drafts, ElementsAre(is_for(instagram), is_for(instagram), is_for(x), is_for(std::nullopt)));
  // The topic shows whole seconds, 3600.4 as 1:00:00, while the front matter keeps the fraction so
  // that the clip can still be cut exactly.
  EXPECT_EQ(drafts[0].topic, "Clip 1 · 1:00:00–1:00:25 · Hook");
  const auto clip = parse_front_matter(test::read(drafts[0].file));
  EXPECT_EQ(clip.at("clip_start"), "3600.4");
  EXPECT_EQ(clip.at("clip_end"), "3625.0");
}

TEST_F(RepurposedDrafts, SkipsWhatHasNoTextOrNoPlace) {
  plan.clips.clear();
  // The plan still has a slide, but without Instagram text it makes no draft. TikTok gets nothing
  // because the clips are gone, and the config turns the blog off.
  plan.linkedin = plan.instagram = " ";
  config.blog = false;
  EXPECT_THAT(must(write({linkedin, instagram, tiktok})), IsEmpty());
  EXPECT_THAT(test::files_in(site), IsEmpty());
}

TEST_F(RepurposedDrafts, AnOutlineIsFiledAsAnIdea) {
  // With bundles on, the post is a folder with an index.md, which is why the plan entry is looked
  // up as tides/index.md.
  config.bundles = true;
  const auto drafts = must(write({}, BlogMode::outline));
  ASSERT_THAT(drafts, ElementsAre(is_for(std::nullopt)));
  EXPECT_EQ(drafts[0].topic, "Tides");
  EXPECT_EQ(parse_front_matter(test::read(drafts[0].file)).at("description"), "Why they turn");
  EXPECT_EQ(plan_draft_entry(load_plan(site), "en", "tides/index.md").stage, Stage::idea);
}

TEST_F(RepurposedDrafts, AFailureSaysHowManyDraftsStay) {
  const Path queue = language_folders(config, site, "en").queue;
  test::write(queue, "a file where the folder belongs");
  const std::string blog_failure = "the blog draft from talk.mp4: " + (queue / "tides.md").string() + ": ";
  EXPECT_THAT(test::error_of(write({})), StartsWith(blog_failure));
  // The blog comes last, so the LinkedIn draft is already on disk when it fails. The count is put
  // before the error; with nothing written, as in the line above, there is no such prefix.
  EXPECT_THAT(test::error_of(write({linkedin})), StartsWith("1 draft was queued before this: " + blog_failure));

  const Path x_queue = network_folders(config, site, x, "en").queue;
  test::write(x_queue, "likewise");
  const auto files_before = test::files_in(site).size();
  // The clip and the LinkedIn draft are written, then X fails and the run ends there. Two more
  // files means that nothing is rolled back, and that the second LinkedIn draft didn't overwrite
  // the one from the earlier call.
  EXPECT_THAT(test::error_of(write({tiktok, linkedin, x})),
              StartsWith("2 drafts were queued before this: " + x_queue.string() + "/"));
  EXPECT_EQ(test::files_in(site).size(), files_before + 2);
}

TEST(ShortenAtWord, CutsAtABlankPastTheFirstThird) {
  // The limit is 9 characters with the ellipsis, which leaves 8 for text. "four mor" has its blank
  // after 4 characters, past a third of 9, so the cut goes there. In "ééé éééé" the blank comes
  // after just 3, so the word is cut instead. Runs of blanks become one before anything is
  // measured.
  const std::pair<std::string, std::string> cases[] = {
      {" one\n\ttwo  é ", "one two é"},
      {"four more words", "four…"},
      {"ééé ééééééé", "ééé éééé…"},
      {"unbreakable", "unbreaka…"},
  };
  for (const auto& [text, shortened] : cases) EXPECT_EQ(shorten_at_word(text, 9), shortened);
}

}  // namespace
}  // namespace inkharbour
