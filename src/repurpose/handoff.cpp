#include "src/repurpose/handoff.h"

#include "base/json.h"
#include "base/unicode.h"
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

/// Read every two seconds, it would be read for ever; beside it, the user can still look at it.
void set_aside(const platform::Path& file) {
  platform::Path aside = file;
  (void)platform::rename_path(file, aside.concat(".unreadable"));
}

}  // namespace

std::optional<RepurposePrefill> read_repurpose_handoff() {
  const auto file = hearthframe::handoff_path(kReceiver, kAction);
  // Missing, or locked by the application that writes it: there may be something next time.
  const auto bytes = file ? platform::read_bytes(*file) : Result<std::string>(fail("no hand-off folder"));
  if (!bytes) return std::nullopt;
  if (!base::is_valid_utf8(*bytes)) {
    set_aside(*file);
    return std::nullopt;
  }

  const auto handoff = hearthframe::handoff_take(kReceiver, kAction);
  if (!handoff) return std::nullopt;
  auto media = absolute_path_member(*handoff, "media");
  if (!media || !is_recording_file(*media)) return std::nullopt;
  return RepurposePrefill{.media = *std::move(media),
                          .title = base::text_member(*handoff, "title").value_or(""),
                          .transcript = absolute_path_member(*handoff, "transcript")};
}

}  // namespace inkharbour
