/*
 * Finds the transcript that belongs to a recording, reads it into cues or plain text, and writes
 * cues out again as timestamped lines. Parsing splits the text into blocks at empty lines and
 * tries each as a cue; only when none succeeds is the whole text kept as plain text.
 */
#include "src/repurpose/transcript.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <span>

#include "base/text.h"
#include "base/unicode.h"
#include "platform/files.h"
#include "src/repurpose/cue_time.h"

namespace inkharbour {
namespace {

using platform::Path;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kArrow = "-->";
// Relies on the order of kRecordingExtensions: its first five, mp4 to mkv, are the video kinds. A
// video kind added there needs a larger count here.
constexpr auto kVideoExtensions = std::span(kRecordingExtensions).first<5>();

bool has_extension_among(const Path& path, std::span<const std::string_view> extensions) {
  return std::ranges::count(extensions, base::to_lower(platform::extension_of(path))) > 0;
}

// A line that held only tags leaves an empty piece, so "<b>" followed by "Hello" joins to "
// Hello"; the outer trim removes that space.
std::string cue_text(std::span<const std::string_view> lines) {
  std::vector<std::string> texts;
  for (const auto line : lines) {
    if (!base::is_blank(line)) texts.push_back(strip_cue_tags(base::trim(line)));
  }
  return std::string(base::trim(base::join(texts, " ")));
}

// Lines above the one with the arrow, such as an SRT number or a WebVTT identifier, are dropped;
// those below it are the text.
std::optional<Cue> parse_cue(std::span<const std::string_view> block) {
  const auto time_line = std::ranges::find_if(block, [](auto line) { return line.contains(kArrow); });
  if (time_line == block.end()) return std::nullopt;
  const auto [before_arrow, after_arrow] = *base::split_once(*time_line, kArrow);
  // WebVTT puts a cue's settings after its end time.
  const auto end_and_settings = base::words(after_arrow);
  if (end_and_settings.empty()) return std::nullopt;

  const auto start = parse_cue_time(base::trim(before_arrow));
  const auto end = parse_cue_time(end_and_settings.front());
  // Written as a negated `<=` so that a NaN is refused as well. A cue that ends when it starts is
  // kept.
  if (!start || !end || !(*start <= *end) || !std::isfinite(*end)) return std::nullopt;
  auto text = cue_text({time_line + 1, block.end()});
  if (text.empty()) return std::nullopt;
  return Cue{std::move(text), *start, *end};
}

}  // namespace

bool is_recording_file(const Path& path) { return has_extension_among(path, kRecordingExtensions); }

bool is_video_recording(const Path& path) { return has_extension_among(path, kVideoExtensions); }

std::optional<Path> find_transcript_beside(const Path& recording) {
  for (const auto extension : kTranscriptExtensions) {
    const auto candidate = Path(recording).replace_extension(extension);
    // A recording whose own extension is on the list must not be taken for its own transcript.
    if (candidate != recording && is_transcript_file(candidate, kTranscriptExtensions)) return candidate;
  }
  return std::nullopt;
}

bool is_transcript_file(const Path& path, std::span<const std::string_view> extensions) {
  return platform::is_file(path) && has_extension_among(platform::real_path(path), extensions);
}

Result<Transcript> read_transcript_file(const Path& path) {
  const auto text = TRY(
      with_context(platform::read_text(path), "couldn't read the transcript " + platform::path_text(path)));
  return parse_transcript_cues(text);
}

Transcript parse_transcript_cues(std::string_view text) {
  while (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());

  Transcript transcript;
  const auto lines = base::lines(text);
  // Each later block begins at the empty line that ended the one before. Searching from `block +
  // 1` steps over that line, so the loop moves on even through several empty lines in a row.
  for (auto block = lines.begin(); block != lines.end();) {
    const auto block_end = std::find(block + 1, lines.end(), "");
    if (auto cue = parse_cue({block, block_end})) transcript.cues.push_back(*std::move(cue));
    block = block_end;
  }
  if (!transcript.is_timed()) transcript.text = base::trim(text);
  return transcript;
}

// "<v Ann>Hi <b>there" becomes "Hi there", while "a < b" becomes "a ".
std::string strip_cue_tags(std::string_view line) {
  std::string text;
  while (const auto tag = base::split_once(line, "<")) {
    text += tag->first;
    const auto closed = base::split_once(tag->second, ">");
    line = closed ? closed->second : "";
  }
  return text.append(line);
}

std::string format_cue_time(double seconds) {
  // The upper bound only keeps an absurd timestamp within the integer's range.
  const auto total = std::llround(std::clamp(seconds, 0.0, 1e18));
  // The hour is tested after rounding, so 3599.6 gives 1:00:00 and not 60:00.
  if (total < 3600) return fmt::format("{}:{:02}", total / 60, total % 60);
  return fmt::format("{}:{:02}:{:02}", total / 3600, total / 60 % 60, total % 60);
}

std::vector<std::string> format_transcript_lines(const std::vector<Cue>& cues) {
  std::vector<std::string> lines;
  lines.reserve(cues.size());
  for (const auto& cue : cues) lines.push_back(fmt::format("[{}] {}", format_cue_time(cue.start), cue.text));
  return lines;
}

}  // namespace inkharbour
