/*
 * Draws one calendar line and turns mouse input on it into changes of the shared CalendarState.
 * look_of picks the caption, classes, mark and media label by the entry's type, and tooltip and
 * line_text build the texts around the title. The handlers write cells or start opening an entry;
 * a press only records what is dragged and from where, and the move itself is not made here.
 */
#include "src/screens/planning/calendar_item.h"

#include <fmt/core.h>

#include <memory>

#include "base/overloaded.h"
#include "hearthframe/src/apps.h"
#include "hearthframe/src/ui/library_open.h"
#include "src/program/hearth.h"
#include "src/screens/planning/calendar_edit.h"
#include "src/screens/post_labels.h"
#include "src/screens/select_post.h"
#include "webui/webui.h"

namespace inkharbour {
namespace {

using namespace webui;
namespace library = hearthframe::library;

constexpr auto kNetworkMarks = base::enum_names<Network>("in", "𝕏", "ig", "♪");

/// What sets the kinds of entry apart on the page.
struct Look {
  std::string caption;  ///< What stands before the title in the tooltip.
  std::string classes;
  Node mark;
  std::optional<std::string> media_label;
};

// A blog post has no mark, class or media label of its own, so those members keep their defaults.
Look look_of(const Post&, bool scheduled) { return {.caption = scheduled ? "Scheduled" : "Published"}; }

Look look_of(const NetworkPost& post, bool scheduled) {
  const std::string_view name = kNetworkLabels[post.network];
  return {.caption = scheduled ? fmt::format("{}, planned", name) : fmt::format("Posted on {}", name),
          .classes = std::string(kNetworkNames[post.network]),
          .mark = span(cls("calendar-in", kNetworkNames[post.network]), kNetworkMarks[post.network]),
          .media_label = media_count_label(post.media)};
}

Look look_of(const library::Item& item, bool) {
  return {
      .caption = fmt::format("{} in {}, {}", library::kKindLabels[item.kind],
                             hearthframe::app_display_name(item.app), library::kStatusLabels[item.status]),
      .classes = fmt::format("media hearth-status-{}", library::kStatusNames[item.status])};
}

// A published blog post "Hello" reads "Published: Hello — drag it to another day to move it". A
// media label follows the title in brackets.
std::string tooltip(const Look& look, const CalendarEntry& entry) {
  return fmt::format("{}: {}{} — drag it to another day to move it", look.caption, entry_title(entry),
                     look.media_label ? fmt::format(" ({})", *look.media_label) : "");
}

// With show_lang and no time, the post "Hello" in "en" reads "en · Hello"; a time goes in front of
// that.
std::string line_text(const DayEntry& day_entry, bool show_lang) {
  std::string text;
  if (day_entry.time) text += base::format_time(*day_entry.time) + " ";
  if (show_lang) text += entry_lang(day_entry.entry) + " · ";
  return text + entry_title(day_entry.entry);
}

void open_calendar_entry(const CalendarState& state, const CalendarEntry& entry) {
  std::visit(
      base::Overloaded{[&](const Post& post) { open_blog_post(state.workspace, post); },
                       [&](const NetworkPost& post) { open_network_post(state.workspace.app, post); },
                       // Our own items are not on the calendar, so there is nothing for a handler to open.
                       [&](const library::Item& item) {
                         // Both lambdas hold copies, because `item` is a reference into the entry
                         // and the work may still run after this call has returned. A failure ends
                         // up in the error line.
                         hearthframe::open_in_background(
                             [item] { return hearthframe::open_item(kAppId, item, {}); },
                             [state](const Result<>& opened) { report_outcome(state, opened); });
                       }},
      entry);
}

}  // namespace

Node calendar_item(const CalendarState& state, const DayEntry& day_entry, bool show_lang) {
  const Look look =
      std::visit([&](const auto& record) { return look_of(record, day_entry.scheduled); }, day_entry.entry);
  const auto& dragged = state.dragged.read();
  // Compared by content, since `dragged` holds a copy of the entry and not the one drawn here.
  const bool held = dragged && dragged->entry == day_entry.entry;

  // One copy for all the handlers: a post carries its whole text.
  const auto shared = std::make_shared<const DayEntry>(day_entry);
  const auto start_drag = [state, shared](Event& event) {
    // Other buttons must not start a drag: the right one opens the edit form.
    if (event.button != MouseButton::primary) return;
    // Set before `dragged`, so the offset is already in place when the drag becomes visible to its
    // readers.
    state.grab_offset.set(event.element);
    state.dragged.set(*shared);
  };
  const auto edit = [state, shared](Event& event) {
    // Without this, a click on the pen would go on to the item's own click handler and open the
    // entry as well.
    event.stop_propagation();
    open_calendar_edit(state, *shared);
  };

  // The pen stops its mousedown too, which would otherwise reach start_drag on the item. The
  // handlers own `shared` together, so the entry outlives this call and the caller's reference.
  return div(cls("calendar-item", held ? "held" : "", day_entry.scheduled ? "scheduled" : "", look.classes),
             title(tooltip(look, day_entry.entry)), on_mousedown(start_drag),
             // A drag selects no text on the way, wherever the pointer goes.
             prevent_default(EventType::mousedown),
             prevent_default(EventType::contextmenu), on_contextmenu(edit),
             on_click([state, shared] { open_calendar_entry(state, shared->entry); }),
             day_entry.scheduled ? "⏱ " : "", look.mark, line_text(day_entry, show_lang),
             look.media_label ? span(cls("calendar-media"), " " + *look.media_label) : nothing,
             span(cls("calendar-pen"), title("Change its date"), stop_propagation(EventType::mousedown),
                  on_click(edit), "✎"));
}

}  // namespace inkharbour
