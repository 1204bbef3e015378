#include "src/repurpose/handoff.h"

#include "base/json.h"
#include "hearthframe/src/handoff.h"
#include "platform/files.h"
#include "src/repurpose/transcript.h"

namespace inkharbour {
namespace {

constexpr std::string_view kReceiver = "inkharbour";
constexpr std::string_view kAction = "repurpose";

std::optional<platform::Path> absolute_path_member(const base::Json& handoff, std::string_view key) {
  platform::Path path = base::text_member(handoff, key).value_or("");
  if (!path.is_absolute()) return std::nullopt;
  return path;
}

}  // namespace

std::optional<RepurposePrefill> read_repurpose_handoff() {
  // A file that is not text yet may be one that another application is still writing.
  const auto file = hearthframe::handoff_path(kReceiver, kAction);
  if (!file || !platform::read_text(*file)) return std::nullopt;

  const auto handoff = hearthframe::handoff_take(kReceiver, kAction);
  if (!handoff) return std::nullopt;
  auto media = absolute_path_member(*handoff, "media");
  if (!media || !is_recording_file(*media)) return std::nullopt;
  return RepurposePrefill{.media = *std::move(media),
                          .title = base::text_member(*handoff, "title").value_or(""),
                          .transcript = absolute_path_member(*handoff, "transcript")};
}

}  // namespace inkharbour
