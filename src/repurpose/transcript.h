#pragma once

// Recordings and their transcripts: SRT, WebVTT or plain text.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "platform/paths.h"

namespace inkharbour {

/// A timed passage; times are seconds from the start of the recording.
struct Cue {
  std::string text;
  double start = 0;
  double end = 0;

  bool operator==(const Cue&) const = default;
};

/// Either cues or, when the text has no usable timestamps, the plain text.
struct Transcript {
  std::vector<Cue> cues;
  std::string text;

  bool is_timed() const { return !cues.empty(); }
  bool is_empty() const { return cues.empty() && text.empty(); }
  bool operator==(const Transcript&) const = default;
};

/// The video kinds, then the audio kinds.
inline constexpr auto kRecordingExtensions = std::to_array<std::string_view>(
    {"mp4", "mov", "m4v", "webm", "mkv", "mp3", "wav", "m4a", "aac", "flac", "ogg"});
/// Most useful first.
inline constexpr auto kTranscriptExtensions = std::to_array<std::string_view>({"srt", "vtt", "txt", "md"});
/// What a transcript named by its path may be.
inline constexpr auto kTranscriptFileExtensions = std::span(kTranscriptExtensions).first<3>();

// Both go by the name alone, without regard to case.
bool is_recording_file(const platform::Path& path);
bool is_video_recording(const platform::Path& path);

/// An existing transcript file with the recording's name.
std::optional<platform::Path> find_transcript_beside(const platform::Path& recording);
/// Whether the path leads to a regular file, a link to one included, whose real name has one of these
/// extensions: a link named like a transcript may lead to any file.
bool is_transcript_file(const platform::Path& path, std::span<const std::string_view> extensions);

Result<Transcript> read_transcript_file(const platform::Path& path);
/// Blocks that are no well-formed cue are skipped.
Transcript parse_transcript_cues(std::string_view text);
/// The line without its markup tags; an unclosed tag takes the rest of the line with it.
std::string strip_cue_tags(std::string_view line);

/// To the nearest second: 1:05, or 1:02:03 from an hour on.
std::string format_cue_time(double seconds);
/// One line per cue, as in "[1:05] Welcome back".
std::vector<std::string> format_transcript_lines(const std::vector<Cue>& cues);

}  // namespace inkharbour
