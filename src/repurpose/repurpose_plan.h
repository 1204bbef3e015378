#pragma once

// The model's answer to a repurposing request. Models bend the form they were asked for, so every
// key may be missing and nearly any value is turned into its field's type.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace inkharbour {

/// A passage of the recording that stands on its own as a short vertical video.
struct Clip {
  std::optional<double> start;  ///< In seconds, as is `end`.
  std::optional<double> end;
  std::string quote;  ///< The passage's first words.
  std::string hook;   ///< Shown on screen in its first seconds.
  std::string caption;

  bool operator==(const Clip&) const = default;
};

struct BlogDraft {
  std::string title;
  std::string summary;
  std::string body;  ///< A full Markdown draft or an outline.

  bool operator==(const BlogDraft&) const = default;
};

struct RepurposePlan {
  std::string title;
  std::string summary;
  std::vector<Clip> clips;
  std::vector<std::string> slides;
  std::string linkedin;
  std::string x;
  std::string instagram;
  std::optional<BlogDraft> blog;

  bool operator==(const RepurposePlan&) const = default;
};

/// Refuses only malformed JSON, a repeated key, and `clips` that is no list of clips.
Result<RepurposePlan> read_repurpose_plan_json(std::string_view text);

}  // namespace inkharbour
