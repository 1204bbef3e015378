/*
 * Checks how repurpose turns a recording's transcript into drafts: clips, a carousel, a post for
 * each network and a blog post. One model reply carries them all, so most tests load a reply, call
 * the tool and compare the answer's rows, the files written below content/en and the prompt sent.
 * The rest show that faulty arguments are refused in a fixed order before the gateway is asked,
 * and that an unusable reply writes nothing.
 */
#include "base/text.h"
#include "src/mcp/repurpose.h"
#include "tests/mcp/site_test.h"
#include "tests/support/fake_gateway.h"

namespace test {
namespace {

using base::Json;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using Texts = std::map<std::string, std::string>;

// Deliberately untidy, as a model's reply can be: a sentence before the JSON, a line break in the
// title, times as text and as numbers, an end far past the recording's, an empty slide, and a post
// that is an object for one network and a bare string for others.
constexpr auto kReply = R"(Here you are:
{"title": "Why tides\nturn", "summary": "The moon.",
 "clips": [{"start": "0:12", "end": 48.25, "quote": "So the first thing to know about the tides is this",
            "hook": " The moon did it ", "caption": "Blame the moon #tides"},
           {"start": 100, "end": 999, "quote": "Twice a day", "hook": "Twice", "caption": "Two tides"}],
 "slides": [" One ", "", "Two"], "linkedin": {"text": "Long take", "hashtags": ["sea"]},
 "x": "Short take", "instagram": "Swipe", "blog": {"title": "Turning", "body": "## Moon\n"}})";

// Sets up a site, a gateway loaded with kReply and a folder of recordings. A later reply_with
// replaces that reply rather than queuing behind it, which the tests with replies of their own
// depend on.
class Repurpose : public McpSiteTest {
 protected:
  Repurpose() { gateway.reply_with({kReply}); }

  Result<Json> repurpose(std::string_view arguments) const {
    auto all = json(arguments);
    // Adds the recording only if the test gave no media of its own, as emplace leaves an existing
    // key alone.
    all.emplace("media", recording);
    return site.call("repurpose", all);
  }

  /// The files that were not in the fixture, below content/en.
  Texts new_drafts() const {
    // Goes by file name, so a change to a file that was there from the start would not show up
    // here.
    Texts drafts;
    for (const auto& [name, text] : snapshot()) {
      if (!fixture.contains(name)) drafts[base::replace_all(name, "content/en/", "")] = undated(text);
    }
    return drafts;
  }

  // Builds the front matter the network drafts share. The caller's extra keys go in last, and each
  // must end with its own line break.
  std::string network_draft(std::string topic, std::string more_keys, std::string text) const {
    return "---\ntopic: \"" + topic + "\"\nlang: \"en\"\nstatus: \"draft\"\nrepurposed_from: \"" + recording +
           "\"\n" + more_keys + "---\n\n" + text;
  }

  FakeGateway gateway;
  // Taken while the members are being set up, after the base class has made the site and before a
  // test body can write to it.
  const Texts fixture = snapshot();
  // The transcript beside talk.MP4 is found by its name, and the capital extension still counts as
  // video. It ends at 2:00, which caps the clip times; alone.wav has no transcript beside it.
  const std::string in =
      make_folder("in", {{"talk.MP4", ""},
                         {"talk.vtt", "WEBVTT\n\n00:12.000 --> 02:00.000\nThe moon pulls\n"},
                         {"alone.wav", ""},
                         {"blank.txt", " \n"},
                         {"slides.pdf", ""}});
  // Uses the folder above, so it has to stay declared after it.
  const std::string recording = in + "/talk.MP4";
  const std::string home_key = make_folder("home/.ssh", {{"id_rsa", "PRIVATE KEY"}}) / "id_rsa";
};

// The network named twice gets one draft. Rows come in a fixed order, not the order asked for:
// clips, carousel, posts, blog. The title given goes into the prompt, while the file names come
// from the title in the reply.
TEST_F(Repurpose, WritesEveryDraftOfATimedTranscript) {
  const auto answer =
      must(repurpose(R"({"networks":["x","x","instagram","linkedin","tiktok"],"title":"Tides"})"));
  // The digits in a clip's name are its start and end: 0:12 and 0:48 give 012048, 1:40 and 2:00
  // give 140200. The second clip's end of 999 is cut to 120, where the transcript ends.
  EXPECT_EQ(answer, json(R"({"drafts": [
      {"kind": "tiktok", "filename": "clip-1-012048-the-moon-did-it.md",
       "topic": "Clip 1 · 0:12–0:48 · The moon did it", "clip": {"start": 12, "end": 48.25}},
      {"kind": "tiktok", "filename": "clip-2-140200-twice.md", "topic": "Clip 2 · 1:40–2:00 · Twice",
       "clip": {"start": 100, "end": 120}},
      {"kind": "instagram", "filename": "carousel-why-tides-turn.md", "topic": "Carousel · Why tides turn",
       "clip": null},
      {"kind": "linkedin", "filename": "why-tides-turn.md", "topic": "Why tides turn", "clip": null},
      {"kind": "x", "filename": "why-tides-turn.md", "topic": "Why tides turn", "clip": null},
      {"kind": "blog", "filename": "turning.md", "topic": "Turning", "clip": null}],
    "lang": "en", "slides": ["One", "Two"], "title": "Why tides\nturn",
    "note": "only 2 usable clips came back: the recording may be short, or the transcript thin"})"));
  // The comparison above takes 120 and 120.0 as equal, so the text is checked to see that times
  // are written as decimals.
  EXPECT_EQ(answer["drafts"][1]["clip"].dump(), R"({"end":120.0,"start":100.0})");

  // Front matter keeps one decimal, so the end of 48.25 is stored as 48.2 while the answer has it
  // in full. Hashtags go on a line of their own below the post.
  const Texts drafts = {
      {"tiktok/queue/clip-1-012048-the-moon-did-it.md",
       network_draft("Clip 1 · 0:12–0:48 · The moon did it",
                     "hook: \"The moon did it\"\nclip_start: \"12.0\"\nclip_end: \"48.2\"\n",
                     "Blame the moon #tides")},
      {"tiktok/queue/clip-2-140200-twice.md",
       network_draft("Clip 2 · 1:40–2:00 · Twice",
                     "hook: \"Twice\"\nclip_start: \"100.0\"\nclip_end: \"120.0\"\n", "Two tides")},
      {"instagram/queue/carousel-why-tides-turn.md",
       network_draft("Carousel · Why tides turn", "slides: [\"One\", \"Two\"]\n", "Swipe")},
      {"linkedin/queue/why-tides-turn.md", network_draft("Why tides turn", "", "Long take\n#sea")},
      {"x/queue/why-tides-turn.md", network_draft("Why tides turn", "", "Short take")},
      {"queue/turning.md",
       "---\ntitle: \"Turning\"\ndescription: \"The moon.\"\nauthor: \"Mara\"\ntags: [\"sea\"]\nlang: \"en\"\n"
       "status: \"draft\"\n---\n\n# Turning\n\n## Moon"},
  };
  EXPECT_EQ(new_drafts(), drafts);

  // One request covers all six drafts. With no count given, five clips are asked for.
  ASSERT_EQ(gateway.prompts().size(), 1);
  EXPECT_THAT(gateway.prompts()[0].user,
              AllOf(HasSubstr("a video.\nIt is about: Tides\n"), HasSubstr("\"clips\": 5 moments"),
                    testing::EndsWith(":\n[0:12] The moon pulls")));
}

// Text passed as transcript wins over transcript_file and over the .vtt beside the recording.
// Without timestamps a clip can only be placed by the words it starts on, so a quote takes the
// place of the times.
TEST_F(Repurpose, PlainTextGivesQuotedClipsOnTheSitesOwnNetworks) {
  const auto answer =
      must(repurpose(R"({"transcript":"Just words","transcript_file":"ignored","clips":8,"blog":"none"})"));
  // Two clips, the carousel and the posts for LinkedIn and X. No networks were given, so the
  // site's own are used; TikTok is not among them and the clips go to Instagram.
  EXPECT_EQ(answer["drafts"].size(), 5);
  EXPECT_EQ(answer["drafts"][1], json(R"({"kind": "instagram", "filename": "clip-2-twice-a-day-twice.md",
      "topic": "Clip 2 · “Twice a day” · Twice", "clip": {"quote": "Twice a day"}})"));
  EXPECT_THAT(
      answer["note"].get<std::string>(),
      testing::EndsWith(
          "thin; the transcript has no timestamps: each clip gives the words it starts on, not its times"));
  // The topic shortens a long quote, but clip_quote keeps it whole so that the passage can be
  // found in the recording.
  EXPECT_EQ(
      new_drafts().at("instagram/queue/" + answer["drafts"][0]["filename"].get<std::string>()),
      network_draft(
          "Clip 1 · “So the first thing to know about the…” · The moon did it",
          "hook: \"The moon did it\"\nclip_quote: \"So the first thing to know about the tides is this\"\n",
          "Blame the moon #tides"));
  EXPECT_THAT(gateway.prompts().at(0).user, HasSubstr("\"clips\": 8 passages"));
}

TEST_F(Repurpose, AFolderOfSocialPostsGetsNoBlogDraft) {
  add_settings("blog: false\n");
  EXPECT_EQ(error_of(repurpose(R"({"blog":"outline"})")),
            "this folder keeps social posts only: pass blog: none");

  gateway.reply_with({R"({"blog":"Unasked for"})"});
  // With no networks no clips are wanted, so the count of -2 is not checked. A blog value that is
  // no string counts as not given, which here means none, and the blog text the model sent unasked
  // is dropped.
  EXPECT_EQ(must(repurpose(R"({"networks":[],"clips":-2,"blog":7})")),
            json(R"({"drafts":[],"lang":"en","slides":null,"title":""})"));
  EXPECT_THAT(gateway.prompts().at(0).user, Not(HasSubstr("- \"blog\"")));
}

TEST_F(Repurpose, ArgumentsAreCheckedInOrderBeforeTheKey) {
  // Creating the gateway supplied a key. It is taken away so that the missing key is the last
  // thing left to complain about.
  set_env("ZURO_API_KEY", std::nullopt);
  // The link has a transcript's extension but its target has none; the target's name must decide.
  std::filesystem::create_symlink(home_key, in + "/key.srt");
  // Some rows hold two faults, and the one reported shows which check comes first: the transcript
  // before clips, clips before blog, blog before networks. A network that is no string is shown as
  // empty, hence the message that ends in "not ".
  const std::pair<Json, std::string> refusals[] = {
      {{{"media", " "}}, "media is required"},
      {{{"media", "in/talk.MP4"}}, "in/talk.MP4 is not a file (an absolute path)"},
      {{{"media", in}}, in + " is not a file (an absolute path)"},
      {{{"media", in + "/slides.pdf"}},
       in +
           "/slides.pdf is not a video or audio file (mp4, mov, m4v, webm, mkv, mp3, wav, m4a, aac, flac, ogg)"},
      {{{"media", in + "/alone.wav"}, {"transcript", " "}},
       "repurpose needs the recording's transcript: pass transcript (its text) or transcript_file, or put " +
           in + "/alone.srt beside it. Inkharbour doesn't transcribe recordings"},
      {{{"transcript_file", in + "/gone.srt"}}, in + "/gone.srt is not a file (an absolute path)"},
      {{{"transcript_file", in + "/slides.pdf"}},
       in + "/slides.pdf is not a transcript (.srt, .vtt or .txt)"},
      {{{"transcript_file", home_key}}, home_key + " is not a transcript (.srt, .vtt or .txt)"},
      {{{"transcript_file", in + "/key.srt"}}, in + "/key.srt is not a transcript (.srt, .vtt or .txt)"},
      {{{"transcript_file", in + "/blank.txt"}, {"clips", 2}}, "the transcript is empty"},
      {{{"clips", 2}, {"blog", "Draft"}}, "clips is 3 to 8, not 2"},
      {{{"clips", 9}}, "clips is 3 to 8, not 9"},
      {{{"blog", "Draft"}, {"networks", {7}}}, "blog is draft, outline or none, not Draft"},
      {{{"networks", {"x", "LinkedIn"}}}, "networks are linkedin, x, instagram or tiktok, not LinkedIn"},
      {{{"networks", {7}}}, "networks are linkedin, x, instagram or tiktok, not "},
  };
  for (const auto& [arguments, error] : refusals) EXPECT_EQ(error_of(repurpose(arguments.dump())), error);
  // Three is the lowest count allowed, so all arguments pass and only the key is missing.
  EXPECT_THAT(error_of(repurpose(R"({"clips":3})")), HasSubstr("ZURO_API_KEY"));
  EXPECT_THAT(gateway.requests(), IsEmpty());
}

TEST_F(Repurpose, AnUnreadableReplyLeavesTheSiteAlone) {
  // The X post alone would be usable, but clips of the wrong type spoil the whole reply; no part
  // of it is saved.
  gateway.reply_with({R"({"x": "Short take", "clips": null})"});
  EXPECT_THAT(error_of(repurpose("{}")),
              testing::StartsWith("the model's reply wasn't the JSON asked for: "));
  // This is valid JSON but holds nothing that was asked for, so it gets a different error, one
  // that shows what the model said.
  gateway.reply_with({R"({"answer": "I can't help with that"})"});
  EXPECT_EQ(error_of(repurpose("{}")),
            R"(the model's reply wasn't the plan asked for: it held {"answer": "I can't help with that"})");
  EXPECT_THAT(new_drafts(), IsEmpty());
}

TEST(RepurposeDraftRows, AClipPastTheListIsNull) {
  using inkharbour::Clip;
  using inkharbour::RepurposedDraft;
  // A draft refers to its clip by position in the list. There is one clip, so position 0 finds it
  // and position 1 is past the end; that row must get null instead of reading beyond the list.
  const std::vector<RepurposedDraft> drafts{{.clip = 0, .file = "/q/a.md"}, {.clip = 1, .file = "/q/b.md"}};
  const auto rows = inkharbour::mcp::repurpose_draft_rows(drafts, {Clip{.start = 1, .end = 2}});
  EXPECT_EQ(rows[0]["clip"], Json({{"start", 1.0}, {"end", 2.0}}));
  EXPECT_EQ(rows[1]["clip"], Json());
}

}  // namespace
}  // namespace test
