/*
 * Renders a modal window that offers the library's files for one request. At each render window
 * ranks the items against the request, drops those that the search does not match, and passes the
 * rest to the list and the keyboard handler. Picks leave through on_pick: at once for a
 * single-file request, or from the Add button, which sends the chosen set, when several are
 * allowed. Files from a drop or the disk are offered to the library first and then picked at once.
 * The parts share their cells through Picker.
 */
#include "hearthframe/src/ui/picker.h"

#include <fmt/core.h>

#include <algorithm>
#include <set>

#include "base/text.h"
#include "hearthframe/src/library/store.h"
#include "hearthframe/src/open.h"
#include "hearthframe/src/picker_files.h"
#include "hearthframe/src/ui/detail/drop_target.h"
#include "hearthframe/src/ui/detail/library_labels.h"
#include "hearthframe/src/ui/library_items.h"
#include "hearthframe/src/ui/opening.h"
#include "hearthframe/src/ui/styles.h"
#include "webui/webui.h"

namespace hearthframe {
namespace {

using namespace webui;
using library::Kind;
using platform::Path;
using Files = std::span<const PickerFile>;

/// A list of up to this many files needs neither suggestions nor headings.
constexpr size_t kShortList = 6;
constexpr size_t kMostSuggestions = 4;

/// What the parts of one open picker share. Cheap to copy into a listener.
struct Picker {
  LibraryItems items;
  Signal<std::string> query;
  Signal<std::set<Path>> chosen;
  Signal<std::optional<Path>> hovered;
  Signal<bool> drag_over;
  Signal<std::optional<std::string>> error;
  Callback<std::vector<Path>> on_pick;
  Callback<> on_close;
  bool multiple;
};

void keep_chosen_file(const Picker& picker, const std::vector<Path>& paths) {
  if (paths.empty()) return;
  // A failure to add is reported, yet the pick goes on with the paths as given.
  if (const auto added = library::add_media_files(paths); !added) {
    picker.error.set("Chosen, but not kept in the library: " + added.error().full());
  }
  picker.items.set(library::load_library_items());
  // Last, because its handler may take the picker off the screen, and the cells written above
  // belong to it.
  picker.on_pick(paths);
}

void choose(const Picker& picker, const Path& path) {
  if (!picker.multiple) return picker.on_pick({path});
  picker.chosen.with_mut([&](std::set<Path>& chosen) {
    // erase returns how many it removed: 1 for a chosen path, which is thereby unchosen, 0 for a
    // new one, which is then inserted.
    if (!chosen.erase(path)) chosen.insert(path);
  });
}

std::string counted(size_t count, std::string_view noun) {
  return fmt::format("{} {}{}", count, noun, count == 1 ? "" : "s");
}

Node kind_symbol(Kind kind) {
  switch (kind) {
    case Kind::video: return span(cls("hearth-pick-kind hearth-pick-video"), "▶");
    case Kind::audio: return span(cls("hearth-pick-kind hearth-pick-audio"), "♪");
    case Kind::image: return span(cls("hearth-pick-kind hearth-pick-image"), "▣");
    default: return span(cls("hearth-pick-kind hearth-pick-text"), "¶");
  }
}

Node description(const PickerFile& file) {
  const Node used_in = file.used_in.empty()
                           ? nothing
                           : span(cls("hearth-pick-used"), title(base::join(file.used_in, "\n")),
                                  "In " + counted(file.used_in.size(), "draft"));
  return div(cls("hearth-pick-main"), div(cls("hearth-pick-title"), file.label),
             div(cls("hearth-pick-meta"), span(file.detail), span(item_origin_label(file.app)),
                 span(file.date), used_in));
}

Node status_dot(library::Status status) {
  return span(cls("hearth-dot", status_class(status)), title(library::kStatusLabels[status]));
}

Node show_in_folder_button(const Picker& picker, const Path& path) {
  const auto show = [error = picker.error, path](Event& event) {
    // The button lies inside the row, whose own click handler would otherwise choose the file too.
    event.stop_propagation();
    open_in_background([path] { return show_in_folder(path); }, [error](const Result<>& shown) {
      error.set(shown ? std::nullopt : std::optional(shown.error().full()));
    });
  };
  return button(cls("hearth-pick-where"), title("Show it in its folder"), on_click(show), "⌕");
}

Node picker_row(const Picker& picker, const PickerFile& file) {
  const Path& path = file.path;
  // A div is no button by itself: the role names it one for screen readers, and the tabindex lets
  // the Tab key reach it. A real button element may not hold the folder button inside.
  return div(cls("hearth-pick-row", picker.chosen.read().contains(path) ? "hearth-on" : ""),
             attr("role", "button"), attr("tabindex", "0"),
             on_click([picker, path] { choose(picker, path); }),
             on_mouseenter([hovered = picker.hovered, path] { hovered.set(path); }), kind_symbol(file.kind),
             description(file), file.reason ? span(cls("hearth-pick-reason"), *file.reason) : nothing,
             status_dot(file.status), show_in_folder_button(picker, path));
}

size_t suggested_count(Files visible, std::string_view query) {
  // A typed search or a short list gets no suggestions. Past this line there are at least seven
  // files, so taking the first four stays within the span.
  if (!base::is_blank(query) || visible.size() <= kShortList) return 0;
  // The count serves as the length of a prefix, so files with a reason must come first in the
  // ranking. With reasons on just the first two of nine files it gives 2.
  return std::ranges::count_if(visible.first(kMostSuggestions),
                               [](const PickerFile& file) { return file.reason.has_value(); });
}

/// The suggestions, then the other files by where they come from, in the order of each origin's best.
Node sections(const Picker& picker, Files visible) {
  struct Section {
    std::string heading;
    std::vector<Node> rows;
  };
  const size_t suggested = suggested_count(visible, picker.query.read());
  std::vector<Section> groups;
  // Starts after the suggestions, so that no file is listed twice: with 2 suggested of 9, the
  // other 7 are grouped.
  for (const PickerFile& file : visible.subspan(suggested)) {
    const std::string origin = item_origin_label(file.app);
    // A linear search in a vector keeps the groups in order of first appearance. Origins A, B, A
    // give group A with two rows, then B with one.
    auto group = std::ranges::find(groups, origin, &Section::heading);
    if (group == groups.end()) group = groups.insert(group, {origin});
    group->rows.push_back(picker_row(picker, file));
  }
  if (suggested > 0) {
    const auto row = [&](const PickerFile& file) { return picker_row(picker, file); };
    groups.insert(groups.begin(), {"Suggested", {each(visible.first(suggested), row)}});
  }
  // A short list drops the headings but keeps the grouped order. The rows can be moved out, since
  // groups is local and not used again.
  return each(groups, [&](Section& group) {
    return fragment(visible.size() > kShortList ? h3(cls("hearth-pick-section"), group.heading) : nothing,
                    std::move(group.rows));
  });
}

Node list_content(const Picker& picker, Files visible, bool anything_fits) {
  // Tested before the matches, because when nothing fits visible is empty as well, and the message
  // would blame the search.
  if (!anything_fits) {
    return div(cls("hearth-pick-empty"), p("Nothing in the library fits yet."),
               p("What Tindlewave, Ambrosel and Inkharbour make shows here on its own. "
                 "Drop a file here or choose one from the disk below."));
  }
  // The query as typed, blanks and all: it is what did not match.
  if (visible.empty()) {
    return p(cls("hearth-pick-empty"), "Nothing matches “", span(cls("hearth-pick-query"), picker.query.read()),
             "”.");
  }
  return sections(picker, visible);
}

/// A component of its own, so that moving the pointer over the rows does not rank the library again.
Node HoveredPath(const Signal<std::optional<Path>>& hovered) {
  const auto& path = hovered.read();
  return span(cls("hearth-pick-path"),
              path ? platform::path_text(*path) : "Files stay where each app keeps them.");
}

Node disk_input(const Picker& picker, const FilePickerProps& request) {
  return label(cls("hearth-pick-disk"), title("Choose a file that isn't in the library yet"),
               "From the disk…",
               input(type("file"), attr("accept", picker_accept_list(request)), multiple(request.multiple),
                     on_change([picker](Event& event) { keep_chosen_file(picker, event.files); })));
}

Node add_button(const Picker& picker) {
  // A copy of the set, so the paths arrive sorted and without duplicates, not in the order of the
  // clicks. Files that the search now hides stay chosen and are counted.
  const std::vector<Path> chosen(picker.chosen.read().begin(), picker.chosen.read().end());
  return button(cls("hearth-chip hearth-on"), disabled(chosen.empty()),
                on_click([on_pick = picker.on_pick, chosen] { on_pick(chosen); }),
                chosen.empty() ? "Add" : "Add " + counted(chosen.size(), "file"));
}

Attr keyboard(const Picker& picker, Files visible) {
  // Copied out of the span, whose vector is local to window and gone by the time a key is pressed.
  // It is also the list's top row, so Enter takes what the user sees first.
  const auto best = visible.empty() ? std::nullopt : std::optional(visible.front().path);
  return on_keydown([picker, best](Event& event) {
    event.stop_propagation();
    if (event.key == "Enter" && best && !picker.multiple) picker.on_pick({*best});
    if (event.key == "Escape") picker.on_close();
  });
}

Node window(const Picker& picker, const FilePickerProps& request) {
  auto visible = rank_picker_files(picker.items.read(), request, library::unix_now_seconds());
  // Taken before the search filter, so that list_content can tell a library without fitting files
  // from a search without matches. Eight fitting files and no match give true with an empty
  // visible.
  const bool anything_fits = !visible.empty();
  const std::string& query = picker.query.read();
  std::erase_if(visible, [&](const PickerFile& file) { return !picker_file_matches(file, query); });
  const auto& error = picker.error.read();

  // The tabindex keeps the keys coming after a click on the window's own background.
  return div(cls("hearth-pick-window", picker.drag_over.read() ? "hearth-drop-over" : ""),
             attr("tabindex", "-1"), stop_propagation(EventType::click), keyboard(picker, visible),
             file_drop_target(picker.drag_over,
                              [picker](const std::vector<Path>& paths) { keep_chosen_file(picker, paths); }),
             div(cls("hearth-pick-head"), h2(request.title),
                 button(cls("hearth-pick-close"), title("Close (Esc)"), on_click(picker.on_close), "×")),
             input(cls("hearth-lib-search"), type("search"), placeholder("Search by name, tag or app…"),
                   autofocus(), bind_value(picker.query)),
             error ? p(cls("hearth-lib-error"), *error) : nothing,
             div(cls("hearth-pick-list"), on_mouseleave([hovered = picker.hovered] { hovered.set({}); }),
                 list_content(picker, visible, anything_fits)),
             div(cls("hearth-pick-foot"), component(HoveredPath, picker.hovered), disk_input(picker, request),
                 request.multiple ? add_button(picker) : nothing));
}

}  // namespace

Node FilePicker(const FilePickerWindowProps& props) {
  // A braced initializer is evaluated from left to right, so the hooks run in the same order at
  // every render.
  const Picker picker{.items = use_library_items(),
                      .query = use_signal<std::string>(),
                      .chosen = use_signal<std::set<Path>>(),
                      .hovered = use_signal<std::optional<Path>>(),
                      .drag_over = use_signal(false),
                      .error = use_signal<std::optional<std::string>>(),
                      .on_pick = props.on_pick,
                      .on_close = props.on_close,
                      .multiple = props.request.multiple};
  // A click on the backdrop closes the picker; window stops its own clicks, which would otherwise
  // bubble up to here.
  return fragment(style_sheet(dialog_styles), style_sheet(library_styles), style_sheet(picker_styles),
                  div(cls("hearth-pick-backdrop"), on_click(props.on_close), window(picker, props.request)));
}

}  // namespace hearthframe
