/*
 * Parses SRT and WebVTT into cues with times in seconds, falls back to plain text where no cue is
 * found, and formats cues as lines for reading. Further tests read transcripts from disk, look for
 * one beside a recording, and sort files by extension. Files and links are made in temporary
 * folders, since what a path leads to matters as much as its name.
 */
#include "src/repurpose/transcript.h"

#include "tests/support/results.h"
#include "tests/support/sandbox.h"

namespace inkharbour {

// GoogleTest finds this by the namespace of its argument, so it can't move into the unnamed
// namespace below.
void PrintTo(const Cue& cue, std::ostream* out) { *out << cue.start << ".." << cue.end << " " << cue.text; }

namespace {

using testing::ElementsAre;

TEST(Transcript, ReadsSrt) {
  // Repeated byte order marks are skipped, tags removed and lines joined with one blank, while a
  // lone ">" stays. A cue may last no time at all. The second arrow line follows no blank line, so
  // it belongs to the text above it.
  const auto transcript = parse_transcript_cues(
      "\uFEFF\uFEFF1\r\n00:01:05,500 --> 00:01:09,000\r\n<i>Hello</i>\r\n  a > b \r\n\r\n\r\n"
      "2\r\n00:00:01,000 --> 00:00:01,000\r\nEarlier\r\n0:02 --> 0:03\r\n");
  EXPECT_THAT(transcript.cues, ElementsAre(Cue{"Hello a > b", 65.5, 69}, Cue{"Earlier 0:02 --> 0:03", 1, 1}));
  EXPECT_EQ(transcript.text, "");
}

TEST(Transcript, ReadsWebVtt) {
  // The note, the cue's name and the settings after the end time are left out. An unclosed tag
  // runs to the end of its line, and the blank before it plus the one that joins the lines make
  // two.
  EXPECT_THAT(parse_transcript_cues("WEBVTT\n\nNOTE by hand\n\nintro\n00:01.000 --> 00:04.000 align:start\n"
                                    "<v Anna>Hi\nthere <unclosed\nyou")
                  .cues,
              ElementsAre(Cue{"Hi there  you", 1, 4}));
}

TEST(Transcript, SkipsBrokenCues) {
  // The good cue after each of these shows that just the broken block is lost. They fail on an end
  // before the start, too many parts, a missing end, text that is empty once tags are gone, or a
  // time that isn't finite.
  for (const std::string broken :
       {"0:09 --> 0:05\nx", "1:2:3:4 --> 9:00\nx", "0:01 -->\nx", "0:01 --> 0:02\n<b></b>", "0:01 --> 0:02",
        "0:nan --> 0:02\nx", "0:01 --> 0:inf\nx"}) {
    EXPECT_THAT(parse_transcript_cues(broken + "\n\n0:10 --> 0:20\nGood").cues,
                ElementsAre(Cue{"Good", 10, 20}))
        << broken;
  }
}

TEST(Transcript, WithoutCuesItIsPlainText) {
  // An arrow without times makes no cue. The ends are trimmed, the line breaks within are kept as
  // they were.
  EXPECT_EQ(parse_transcript_cues("\uFEFF one\r\n\r\na --> b\n"), (Transcript{.text = "one\r\n\r\na --> b"}));
  EXPECT_TRUE(parse_transcript_cues(" \n\n ").is_empty());
  EXPECT_TRUE(parse_transcript_cues("").is_empty());
}

TEST(Transcript, LinesStartAtTheNearestSecond) {
  // Rounding comes before the split into hours and minutes: 3599.5 becomes 3600 and so 1:00:00,
  // never 59:60. Times below zero show as 0:00.
  EXPECT_THAT(format_transcript_lines({{"a", -4}, {"b", 59.5}, {"c", 3599.4}, {"d", 3599.5}, {"e", 3723}}),
              ElementsAre("[0:00] a", "[1:00] b", "[59:59] c", "[1:00:00] d", "[1:02:03] e"));
}

TEST(Transcript, AFileMustBeText) {
  // The byte e9 on its own is Latin-1, not valid UTF-8.
  const auto folder = test::make_folder("in", {{"good.txt", "Hi\n"}, {"bad.txt", "caf\xe9"}});
  EXPECT_EQ(test::must(read_transcript_file(folder / "good.txt")).text, "Hi");
  for (const auto& path : {folder / "bad.txt", folder / "missing.txt", folder}) {
    EXPECT_THAT(test::error_of(read_transcript_file(path)),
                testing::StartsWith("couldn't read the transcript " + path.string() + ": "));
  }
}

TEST(Transcript, IsFoundBesideTheRecording) {
  // Just the last extension is replaced, so a.1.mp4 leads to a.1.vtt, which is preferred to the
  // .txt. The folder b.srt is passed over for b.md.
  const auto folder =
      test::make_folder("in", {{"a.1.vtt", ""}, {"a.1.txt", ""}, {"b.srt/", ""}, {"b.md", ""}});
  EXPECT_EQ(find_transcript_beside(folder / "a.1.mp4"), folder / "a.1.vtt");
  EXPECT_EQ(find_transcript_beside(folder / "b"), folder / "b.md");
  // A file is not offered as its own transcript.
  EXPECT_EQ(find_transcript_beside(folder / "b.md"), std::nullopt);
}

TEST(Transcript, ALinkNamedLikeATranscriptCountsByWhatItLeadsTo) {
  const auto folder = test::make_folder("in", {{"key", "secret"}, {"talk.SRT", ""}});
  // The link's name looks right but its target has no transcript extension, so it must not be
  // read. The link to talk.SRT counts, and its own path is returned.
  std::filesystem::create_symlink(folder / "key", folder / "c.srt");
  std::filesystem::create_symlink(folder / "talk.SRT", folder / "d.vtt");
  EXPECT_EQ(find_transcript_beside(folder / "c.mp4"), std::nullopt);
  EXPECT_EQ(find_transcript_beside(folder / "d.mp4"), folder / "d.vtt");
  EXPECT_TRUE(is_transcript_file(folder / "talk.SRT", kTranscriptFileExtensions));
  for (const auto* name : {"key", "c.srt", "missing.srt", "."})
    EXPECT_FALSE(is_transcript_file(folder / name, kTranscriptFileExtensions)) << name;
}

TEST(Transcript, RecordingsAreKnownByTheirExtension) {
  for (const auto* name : {"CLIP.MOV", "a.b/talk.ogg"}) EXPECT_TRUE(is_recording_file(name)) << name;
  // A bare "mp4" and a name that starts with the dot have no extension, and one in a folder's name
  // doesn't count.
  for (const auto* name : {"clip.mpg", "mp4", ".mp4", "a.mp4/notes", ""})
    EXPECT_FALSE(is_recording_file(name)) << name;
  EXPECT_TRUE(is_video_recording("talk.MKV"));
  EXPECT_FALSE(is_video_recording("talk.mp3"));
}

}  // namespace
}  // namespace inkharbour
