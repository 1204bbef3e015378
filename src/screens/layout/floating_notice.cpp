#include "src/screens/layout/floating_notice.h"

#include "webui/webui.h"

namespace inkharbour {

using namespace webui;

Node FloatingNotice(const Signal<std::string>& notice) {
  const auto shown = use_signal<std::string>();
  // What the notice said before was shown where it was written.
  const auto already_seen = use_signal(notice.peek());
  use_effect([=] {
    const std::string seen = already_seen.take();
    shown.set(notice.read() == seen ? "" : notice.peek());
  });

  if (shown.read().empty()) return nothing;
  return div(cls("floating-notice"), attr("role", "status"), span(shown.read()),
             button(cls("modal-close"), title("Close"), on_click([=] { shown.set(""); }), "×"));
}

}  // namespace inkharbour
