/*
 * Builds one row of the library list: title, files, notes and links on one side, status, tags and
 * actions on the other. library_item_row gathers the props, including which files are missing, and
 * ItemRow renders them. Listeners hold a copy of Row, through which they reach the view's
 * callbacks and its shared message line. Actions that only open something report their outcome
 * there; those that change the library also load the items again, which brings the stored state
 * back into the list.
 */
#include "hearthframe/src/ui/detail/library_row.h"

#include <fmt/core.h>

#include <algorithm>
#include <ranges>

#include "base/text.h"
#include "hearthframe/src/apps.h"
#include "hearthframe/src/library/search.h"
#include "hearthframe/src/library/store.h"
#include "hearthframe/src/open.h"
#include "hearthframe/src/ui/detail/library_labels.h"
#include "hearthframe/src/ui/library_open.h"
#include "webui/html.h"

namespace hearthframe {
namespace {

using namespace webui;
using namespace library;

// With 6 files, 4 are named and the rest become "+2 files".
constexpr size_t kMostFilesShown = 4;

/// What a row's listeners work with.
struct Row {
  LibraryViewProps view;
  LibraryError error;

  // Success empties the line, so a message from an earlier action, even one in another row, goes
  // away.
  void report(const Result<>& outcome) const {
    error.set(outcome ? std::nullopt : std::optional(outcome.error().full()));
  }
  /// Lists again after a failure too: another application may have removed the item.
  void report_change(const Result<>& outcome) const {
    report(outcome);
    view.items.set(load_library_items());
  }

  bool operator==(const Row&) const = default;
};

// The missing files are part of the comparison, so a row whose file has vanished differs from its
// last props even when the item itself is unchanged.
struct RowProps {
  Row row;
  Item item;
  std::vector<File> missing;

  bool operator==(const RowProps&) const = default;
};

Node heading(const Row& row, const Item& item) {
  const auto open = [=] {
    open_item_file_or_say(row.view.app, item, row.view.on_open,
                          [row](const Result<>& opened) { row.report(opened); });
  };
  return div(cls("hearth-lib-title"), span(cls("hearth-lib-kind"), item_kind_label(item)),
             button(cls("hearth-lib-name"), title("Open in " + item_origin_label(item.app)),
                    on_first_click(open), item.title));
}

// The count of missing files covers the whole list, so it can include files that are hidden behind
// the "+N files" entry and carry no mark of their own.
Node item_files_list(const std::vector<File>& files, const std::vector<File>& missing) {
  const auto file_span = [&](const File& file) {
    return span(cls("hearth-lib-file", std::ranges::count(missing, file) ? "hearth-missing" : ""),
                title(platform::path_text(file.path)),
                fmt::format("{}: {}", kRoleLabels[file.role], platform::file_name_of(file.path)));
  };
  return fragment(
      each(files | std::views::take(kMostFilesShown), file_span),
      files.size() > kMostFilesShown ? span(fmt::format("+{} files", files.size() - kMostFilesShown))
                                     : nothing,
      missing.empty() ? nothing
                      : span(cls("hearth-missing"), fmt::format("{} moved or deleted", missing.size())));
}

Node item_links_list(const Row& row, const std::vector<Link>& links) {
  if (links.empty()) return nothing;
  const auto link_button = [&](const Link& link) {
    const auto follow = [=] {
      row.report(open_library_item(row.view.app, link.app, link.target, row.view.on_open));
    };
    return button(cls("hearth-link"), title("Open in " + app_display_name(link.app)), on_first_click(follow),
                  "→ " + link.label);
  };
  return div(cls("hearth-lib-links"), each(links, link_button));
}

Node item_status_options(Status current) {
  return each(kStatuses, [&](Status status) {
    return option(value(kStatusNames[status]), selected(status == current), kStatusLabels[status]);
  });
}

// The select is disabled for posts. For other kinds a choice is stored at once, and a value that
// does not parse as a status is ignored without a message.
Node status_select(const Row& row, const Item& item) {
  const auto change = [row, id = item.id](Event& event) {
    if (const auto status = parse_media_status(event.value)) row.report_change(set_item_status(id, *status));
  };
  const bool is_post = is_post_kind(item.kind);
  // With `value`, a status that could not be stored does not stay on show.
  return select(cls("hearth-lib-select hearth-status-select", status_class(item.status)), disabled(is_post),
                title(is_post ? "Set by Inkharbour: publish or schedule it there" : "Where it stands"),
                value(kStatusNames[item.status]), on_change(change), item_status_options(item.status));
}

// Tags are shown joined by ", " and split again on change, so the edited text replaces the whole
// set of tags, not just the one that was touched.
Node tags_input(const Row& row, const Item& item) {
  const auto change = [row, id = item.id](Event& event) {
    row.report_change(set_item_tags(id, split_tag_list(event.value)));
  };
  return input(cls("hearth-lib-tags"), type("text"), placeholder("Tags"), value(base::join(item.tags, ", ")),
               on_change(change));
}

/// A double click counts once: it would start two players, or remove the row that has moved up.
Node action(std::string_view text, std::string_view hint, Listener listener) {
  return button(cls("hearth-chip"), title(hint), on_first_click(std::move(listener)), text);
}

Node item_actions(const Row& row, const Item& item) {
  const File* file = main_file_of_item(item);
  // Reads `file` as soon as it is called, so it may only be called when the item has a main file;
  // the conditions below see to that. The path is copied because the listener outlives this call.
  const auto on_file = [&](Result<> (*use)(const Path&)) {
    return [row, use, path = file->path] {
      open_in_background([use, path] { return use(path); },
                         [row](const Result<>& done) { row.report(done); });
    };
  };
  // Items added by hand can be removed at any status, those from another application only while
  // they are planned.
  const bool removable = item.app == kLibraryApp || item.status == Status::planned;
  // Only a recording plays; a picture or a text opens.
  const bool plays =
      file && std::ranges::count(std::array{Role::source, Role::video, Role::clip, Role::audio}, file->role);
  return div(cls("hearth-lib-actions"),
             file ? action(plays ? "Play" : "Open", "Open the file", on_file(open_folder)) : nothing,
             item.url ? action("Online", *item.url,
                               [row, url = *item.url] {
                                 open_in_background([url] { return open_url(url); },
                                                    [row](const Result<>& done) { row.report(done); });
                               })
                      : nothing,
             file ? action("Show", "Show it in its folder", on_file(show_in_folder)) : nothing,
             removable ? action("Remove", "Take it out of the library; the file stays where it is",
                                [row, id = item.id] { row.report_change(remove_item(id)); })
                       : nothing);
}

/// A component, so that a keystroke in the search renders none of the rows that stay.
Node ItemRow(const RowProps& props) {
  const auto& [row, item, missing] = props;
  return div(
      cls("hearth-lib-row"),
      div(cls("hearth-lib-main"), heading(row, item),
          div(cls("hearth-lib-meta"), span(item_origin_label(item.app)), span(item_day(item)),
              item_files_list(item.files, missing)),
          item.notes.empty() ? nothing : p(cls("hearth-lib-notes"), item.notes),
          item_links_list(row, item.links)),
      div(cls("hearth-lib-side"), status_select(row, item), tags_input(row, item), item_actions(row, item)));
}

}  // namespace

// The key ties a row to its item, so that a row keeps its identity when the list is filtered or
// reordered.
Node library_item_row(const Item& item, const LibraryViewProps& view, const LibraryError& error) {
  RowProps props{{view, error}, item};
  // Copied, so that the props own their files and do not depend on the caller's item.
  for (const File* file : missing_item_files(item.files)) props.missing.push_back(*file);
  return component(ItemRow, std::move(props)).key(item.id);
}

}  // namespace hearthframe
