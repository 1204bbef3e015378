/*
 * Shows where a repurposed post comes from: the recording, the passage to cut, the words on screen
 * and the slides. Parts without data are left out. Opening the recording and copying the slides
 * both report into one status signal, shown at the foot.
 */
#include "src/screens/channels/origin.h"

#include <fmt/core.h>

#include <cmath>

#include "base/text.h"
#include "src/repurpose/transcript.h"
#include "src/screens/channels/by_hand.h"
#include "src/screens/status_line.h"
#include "webui/webui.h"

namespace inkharbour {
namespace {

using namespace webui;

/// The site may have been written on Windows.
std::string path_display_name(const std::string& path) {
  // Backslashes become slashes first, so "C:\talks\may.mp4" gives "may.mp4" on any system.
  const std::string name = platform::file_name_of(base::replace_all(path, "\\", "/"));
  return name.empty() ? path : name;
}

// Clip times win over the quote. The quote serves when there are no times or their length is not
// finite, and with neither there is no line.
std::optional<std::string> cut_line(const RepurposeOrigin& origin) {
  if (origin.clip_times) {
    // For a clip from 12.4 to 47.1 the difference is 34.7, shown as "(35 s)".
    const auto [start, end] = *origin.clip_times;
    // Adding zero turns -0 into 0.
    if (const double length = std::round(end - start) + 0.0; std::isfinite(length))
      return fmt::format("Cut {} → {} ({:.0f} s)", format_cue_time(start), format_cue_time(end), length);
  }
  if (origin.clip_quote.empty()) return std::nullopt;
  return fmt::format("Cut the passage starting “{}”", origin.clip_quote);
}

Node slide_list(const std::vector<std::string>& slides, const Signal<bool>& copied,
                const Signal<std::string>& status) {
  if (slides.empty()) return nothing;
  // The result of the copy is stored as it is, so a later copy that fails also takes the "Copied
  // ✓" away.
  const auto copy = [=] { copied.set(report_in(status, copy_for_pasting(base::join(slides, "\n\n")))); };
  return fragment(
      ol(cls("repurpose-slides"), each(slides, [](const std::string& slide) { return li(slide); })),
      button(cls("btn-micro"), on_click(copy), copied.read() ? "Copied ✓" : "Copy the slides"));
}

}  // namespace

Node Origin(const RepurposeOrigin& origin) {
  const auto copied = use_signal(false);
  const auto status = use_signal<std::string>();

  const std::string& recording = origin.repurposed_from;
  const auto cut = cut_line(origin);
  return div(cls("repurpose-origin"),
             div(cls("repurpose-origin-head"), span("From "),
                 button(cls("btn-link"), title(recording),
                        on_click([=] { open_with_shell(recording, status); }),
                        path_display_name(recording))),
             cut ? p(cls("repurpose-cut"), *cut) : nothing,
             origin.hook.empty() ? nothing : p(cls("repurpose-hook"), "On screen: “" + origin.hook + "”"),
             slide_list(origin.slides, copied, status), status_line(status));
}

}  // namespace inkharbour
