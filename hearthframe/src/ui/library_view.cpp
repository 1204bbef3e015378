/*
 * Builds the library pane from one set of cells, held in a Pane that the bar, the plan form and
 * the drop zone share. LibraryView reads the items, filters and search text, and hands the
 * filtered rows to DropZone as ready content. Drops and submitted plans go to the library first,
 * then reload the items cell; failures go to the shared error cell, shown above the list. The form
 * and the drop zone are components of their own, so their frequent changes stay out of the list's
 * rendering.
 */
#include "hearthframe/src/ui/library_view.h"

#include <fmt/core.h>

#include <algorithm>

#include "base/text.h"
#include "hearthframe/src/library/search.h"
#include "hearthframe/src/library/store.h"
#include "hearthframe/src/ui/detail/drop_target.h"
#include "hearthframe/src/ui/detail/library_labels.h"
#include "hearthframe/src/ui/detail/library_row.h"
#include "hearthframe/src/ui/styles.h"
#include "platform/clock.h"
#include "webui/webui.h"

namespace hearthframe {
namespace {

using namespace webui;
using namespace library;

// The menu's entries in their order. The first one is also what parse_library_filter falls back
// to, and Pane starts with the same value, so keep the two in step.
constexpr auto kFilters =
    std::to_array<KindFilter>({KindGroup::media_and_ideas, KindGroup::everything, Kind::video, Kind::audio,
                               Kind::image, Kind::blog, Kind::social});
constexpr auto kGroupValues = base::enum_names<KindGroup>("media", "all");
constexpr auto kGroupLabels =
    base::enum_names<KindGroup>("Recordings, pictures, ideas", "Everything, posts too");
constexpr std::array kPlannedKinds{Kind::video, Kind::audio, Kind::blog, Kind::social};

struct PlanDraft {
  std::string title;
  // Evaluated for each new draft, so a form opened after midnight starts with the new day.
  std::string date = platform::today_text();
  Kind kind = Kind::video;
  std::string notes;
};

/// The cells of one view.
struct Pane {
  // LibraryView puts the caller's cell here at each render, so writes through the pane reach the
  // caller.
  LibraryItems items;
  Signal<std::string> search;
  Signal<KindFilter> filter{KindGroup::media_and_ideas};
  Signal<std::optional<Status>> status_chip;
  LibraryError error;
  Signal<std::optional<PlanDraft>> plan;  ///< None while the form is closed.

  bool operator==(const Pane&) const = default;
};

void show_added_items(const Pane& pane) {
  pane.error.set(std::nullopt);
  // Reloads the whole list instead of appending, so the new rows come in the order that
  // load_library_items gives, without waiting for the next poll.
  pane.items.set(load_library_items());
}

void on_library_drop(const Pane& pane, const std::vector<Path>& paths) {
  const auto added = add_media_files(paths);
  if (!added) return pane.error.set("Couldn't add them: " + added.error().full());
  // Success with an empty result means that none of the dropped files was added. A drop without
  // paths is let through and just reloads the list.
  if (added->empty() && !paths.empty()) {
    return pane.error.set("Nothing added: drop videos, audio or pictures that aren't in the library yet.");
  }
  show_added_items(pane);
}

// The bar

std::string_view library_filter_value(KindFilter filter) {
  const auto* kind = std::get_if<Kind>(&filter);
  return kind ? media_kind_label(*kind) : kGroupValues[std::get<KindGroup>(filter)];
}

std::string_view library_filter_label(KindFilter filter) {
  const auto* kind = std::get_if<Kind>(&filter);
  return kind ? kKindLabels[*kind] : kGroupLabels[std::get<KindGroup>(filter)];
}

KindFilter parse_library_filter(std::string_view text) {
  // Compares the text with each filter's own menu value, so the option values and this parser
  // cannot drift apart; an unknown text gives the first filter.
  const auto found = std::ranges::find(kFilters, text, library_filter_value);
  return found == kFilters.end() ? kFilters.front() : *found;
}

Node library_kind_filter(const Signal<KindFilter>& filter) {
  const auto filter_option = [&](KindFilter choice) {
    return option(value(library_filter_value(choice)), selected(choice == filter.read()),
                  library_filter_label(choice));
  };
  return select(cls("hearth-lib-select"),
                on_change([=](Event& event) { filter.set(parse_library_filter(event.value)); }),
                each(kFilters, filter_option));
}

Node status_chips(const Signal<std::optional<Status>>& chosen) {
  const auto chip = [&](std::optional<Status> status) {
    // A second click on the active chip clears the choice: with planned chosen, a click on planned
    // sets none, which is All. A click on All gives none in either case.
    return button(cls("hearth-chip", chosen.read() == status ? "hearth-on" : ""),
                  on_click([=] { chosen.set(chosen.peek() == status ? std::nullopt : status); }),
                  status ? span(cls("hearth-dot", status_class(*status))) : nothing,
                  status ? kStatusLabels[*status] : "All");
  };
  return div(cls("hearth-lib-chips"), chip(std::nullopt), each(kStatuses, chip));
}

Node library_bar(const Pane& pane, size_t visible) {
  const auto toggle_plan = [plan = pane.plan] {
    // Closing throws the draft away; opening starts a fresh one.
    plan.set(plan.peek() ? std::nullopt : std::optional(PlanDraft{}));
  };
  return div(cls("hearth-lib-bar"),
             input(cls("hearth-lib-search"), type("search"), placeholder("Search titles, tags, files…"),
                   bind_value(pane.search)),
             library_kind_filter(pane.filter), status_chips(pane.status_chip),
             span(cls("hearth-lib-count"), fmt::format("{} of {}", visible, pane.items.read().size())),
             button(cls("hearth-chip"), title("Put a video, audio or post you mean to make on the calendar"),
                    on_click(toggle_plan), "Plan…"));
}

// The plan form

void on_plan_submit(const Pane& pane) {
  const std::optional<PlanDraft> draft = pane.plan.peek();
  if (!draft) return;
  const auto idea = plan_media_item(draft->kind, draft->title, draft->date, draft->notes, {});
  // On failure the form stays open with its draft, so the user can correct it and submit again.
  if (!idea) return pane.error.set("Couldn't plan it: " + idea.error().full());
  pane.plan.set(std::nullopt);
  show_added_items(pane);
}

template <class Field>
void edit_plan(const Signal<std::optional<PlanDraft>>& plan, Field PlanDraft::*field, Field typed) {
  plan.with_mut([&](std::optional<PlanDraft>& draft) {
    // An edit that arrives after the form has closed is dropped instead of reopening it.
    if (draft) (*draft).*field = std::move(typed);
  });
}

Node plan_kind_select(const Signal<std::optional<PlanDraft>>& plan, Kind current) {
  const auto choose = [=](Event& event) {
    // media_kind_label writes the option values below and is matched here, so a choice finds its
    // own kind; a text that fits none becomes a video.
    const auto kind = std::ranges::find(kKinds, event.value, media_kind_label);
    edit_plan(plan, &PlanDraft::kind, kind == kKinds.end() ? Kind::video : *kind);
  };
  return select(cls("hearth-lib-select"), on_change(choose), each(kPlannedKinds, [&](Kind kind) {
                  return option(value(media_kind_label(kind)), selected(kind == current), kKindLabels[kind]);
                }));
}

/// A component of its own, so that typing does not render the list.
Node PlanForm(const Pane& pane) {
  // The draft is read for rendering only here. The bar just peeks at it inside its click listener,
  // which keeps the list apart from each typed letter.
  const auto& draft = pane.plan.read();
  if (!draft) return nothing;
  const auto bind_field = [&](std::string PlanDraft::*field) {
    return std::vector{value((*draft).*field), on_input([plan = pane.plan, field](Event& event) {
                         edit_plan(plan, field, event.value);
                       })};
  };
  return div(
      cls("hearth-lib-plan"),
      input(cls("hearth-lib-search"), type("text"), placeholder("What you'll make"), autofocus(),
            bind_field(&PlanDraft::title)),
      // Without a maximum the field takes years of six digits, which no calendar would show.
      input(cls("hearth-lib-select"), type("date"), attr("max", "9999-12-31"), bind_field(&PlanDraft::date)),
      plan_kind_select(pane.plan, draft->kind),
      textarea(cls("hearth-lib-notes-input"), placeholder("Outline, script, what to show"),
               bind_field(&PlanDraft::notes)),
      button(cls("hearth-chip hearth-on"), disabled(base::is_blank(draft->title) || draft->date.empty()),
             on_click([=] { on_plan_submit(pane); }), "Put it on the calendar"));
}

// The pane

Node empty_state(bool library_is_empty) {
  if (!library_is_empty) return p(cls("hearth-lib-empty"), "Nothing matches.");
  return div(cls("hearth-lib-empty"), p("Nothing here yet."),
             p("Takes from Tindlewave, recordings from Ambrosel and posts from Inkharbour show up here on "
               "their own. Drop videos, audio or pictures here to add them."));
}

struct DropZoneProps {
  Pane pane;
  Node content;
};

/// A component of its own, since a drag enters and leaves at every element that it crosses.
Node DropZone(const DropZoneProps& props) {
  const auto drag_over = use_signal(false);
  const auto add = [pane = props.pane](const std::vector<Path>& paths) { on_library_drop(pane, paths); };
  return div(cls("hearth-library", drag_over.read() ? "hearth-drop-over" : ""),
             file_drop_target(drag_over, add), props.content);
}

}  // namespace

Node LibraryView(const LibraryViewProps& props) {
  // The cells are made once and kept across renders; a Pane made anew each time would lose the
  // search, the filters and the open plan.
  Pane pane = use_once([] { return Pane{}; });
  pane.items = props.items;

  const std::vector<Item>& items = pane.items.read();
  // Filtered anew from the full list at each render, so the cell itself keeps every item for the
  // total in the bar.
  const auto visible =
      visible_library_items(items, pane.filter.read(), pane.status_chip.read(), pane.search.read());
  const auto& error = pane.error.read();
  const Node content = fragment(
      library_bar(pane, visible.size()), component(PlanForm, pane),
      error ? p(cls("hearth-lib-error"), *error) : nothing,
      visible.empty() ? empty_state(items.empty()) : nothing,
      div(cls("hearth-lib-list"),
          each(visible, [&](const Item& item) { return library_item_row(item, props, pane.error); })),
      p(cls("hearth-lib-hint"),
        "Drop videos, audio or pictures anywhere here to add them. Files stay where they are."));
  return fragment(style_sheet(library_styles), component(DropZone, {pane, content}));
}

}  // namespace hearthframe
