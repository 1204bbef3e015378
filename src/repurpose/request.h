#pragma once

// What one repurposing asks for, and the prompts that ask the model for it.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/names.h"
#include "src/site/project_config.h"
#include "src/repurpose/transcript.h"
#include "src/site/site_folders.h"

namespace inkharbour {

/// What to write for the blog. An outline is filed as an idea.
enum class BlogMode { draft, outline, none };
inline constexpr auto kBlogModeNames = base::enum_names<BlogMode>("draft", "outline", "none");

inline std::optional<BlogMode> parse_repurpose_blog_mode(std::string_view name) {
  return kBlogModeNames.parse(name);
}

// How many clips one may ask for.
inline constexpr size_t kFewestClips = 3;
inline constexpr size_t kDefaultClips = 5;
inline constexpr size_t kMostClips = 8;

/// The characters of a transcript that the model gets to read.
inline constexpr size_t kTranscriptLimit = 60000;

struct RepurposeRequest {
  Path media;
  Transcript transcript;
  std::string lang;
  std::string title;  ///< What the recording is about, in the user's words; may be empty.
  std::vector<Network> networks;
  size_t clips = kDefaultClips;
  BlogMode blog = BlogMode::draft;

  bool wants(Network network) const { return std::ranges::count(networks, network) > 0; }
  /// Where the clips go: TikTok, else Instagram; none when neither is wanted.
  std::optional<Network> clip_network() const;
};

struct RepurposePrompt {
  std::string system;
  std::string user;
  bool transcript_cut = false;  ///< Only the first kTranscriptLimit characters are in `user`.
};

RepurposePrompt build_repurpose_prompt(const RepurposeRequest& request, const ProjectConfig& config);

}  // namespace inkharbour
