/*
 * Shows a notice in a closable box, keeping its own copy of the text so that closing leaves the
 * caller's signal as it was.
 */
#include "src/screens/floating_notice.h"

#include "webui/webui.h"

namespace inkharbour {

using namespace webui;

Node notice_box(std::string_view classes, const std::string& text, Callback<> close) {
  return div(cls(classes), attr("role", "status"), span(cls("notice-text"), text),
             button(cls("notice-close"), title("Dismiss"), on_click(close), "×"));
}

Node FloatingNotice(const Signal<std::string>& notice) {
  const auto shown = use_signal<std::string>();
  // What the notice said before was shown where it was written.
  const auto already_seen = use_signal(notice.peek());
  use_effect([=] {
    // Taking the value empties it, so only the first run hides the old notice; the same words
    // written again later do show.
    const std::string seen = already_seen.take();
    shown.set(notice.read() == seen ? "" : notice.peek());
  });

  if (shown.read().empty()) return nothing;
  return notice_box("floating-notice", shown.read(), [=] { shown.set(""); });
}

}  // namespace inkharbour
