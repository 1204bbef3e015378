/*
 * Builds the listeners that make an element a drop target: a drag over it raises the flag, and
 * leaving or dropping lowers it before the files are passed on.
 */
#include "hearthframe/src/ui/detail/drop_target.h"

#include "webui/html.h"

namespace hearthframe {

using namespace webui;

std::vector<Attr> file_drop_target(const Signal<bool>& drag_over,
                                   const Callback<std::vector<platform::Path>>& on_files) {
  const auto enter = [=] {
    if (!drag_over.peek()) drag_over.set(true);  // The event repeats for as long as the drag lasts.
  };
  const auto drop = [=](Event& event) {
    drag_over.set(false);
    on_files(event.files);
  };
  // A page refuses drops unless dragover's default is prevented.
  return {prevent_default(EventType::dragover), prevent_default(EventType::drop), on_dragover(enter),
          on_dragleave([=] { drag_over.set(false); }), on_drop(drop)};
}

}  // namespace hearthframe
