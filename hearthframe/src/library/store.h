#pragma once

// The operations that change the library. Each reads what it needs and replaces whole item files,
// reading an item again under its lock in library.lock, in the library's folder, before it writes it back,
// so that two apps that change one item at once both have their way. The item files keep the names and
// the form that the maker's other apps know.

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "hearthframe/src/library/item.h"
#include "hearthframe/src/library/item_files.h"

namespace hearthframe::library {

/// Writes the item over whatever its file held.
Result<> save_item(Item item);
/// Changes the item as its file holds it now, and writes it when that changed it. A missing or
/// unreadable item is an error, and is left alone.
Result<> update_item(const Path& folder, std::string_view id, const std::function<void(Item&)>& change);

/// An app reports one of its items. Tags, links, notes and the address gathered in the library are
/// kept, and a recording's status is never lowered. Writes only when something changed, and gives the
/// item as stored.
Result<Item> merge_item(const Path& folder, Item item);
/// merge_item for many items at once, what changed flushed to the disk together: thousands of new items
/// cost a few flushes rather than two each. Gives each item's outcome, in their order.
std::vector<Result<Item>> merge_items(const Path& folder, std::vector<Item> items);
/// merge_item into the library's folder.
Result<Item> upsert_item(Item item);

/// As set by hand, today.
Result<> set_item_status(std::string_view id, Status status);
/// To 2026-11-05 or 2026-11-05T09:00. A post's item is refused.
Result<> set_item_date(std::string_view id, std::string_view date);
/// Trims the tags and drops the empty ones.
Result<> set_item_tags(std::string_view id, const std::vector<std::string>& tags);
/// Keeps the notes as given, white space around them included: an outline may begin with a blank line.
Result<> set_item_notes(std::string_view id, std::string_view notes);

/// An item that is already gone counts as removed.
Result<> remove_item(std::string_view id);
/// Removes the app's items whose id begins with `id_prefix`, except those to `keep`.
Result<> prune_app_items(std::string_view app, std::string_view id_prefix, const IdSet& keep);

/// Puts an idea on the calendar. The date is not checked.
Result<Item> plan_media_item(Kind kind, std::string_view title, std::string_view date, std::string_view notes,
                             std::vector<std::string> tags);
/// Moves an idea's notes, tags and links to the item made for it, removes the idea, and gives the item.
Result<Item> fulfil_plan_item(std::string_view plan_id, std::string_view made_id);

/// Adds videos, audio and pictures where they are. Other files, and those the library already holds,
/// are left out.
Result<std::vector<Item>> add_media_files(std::span<const Path> paths);

/// Links the newest item that holds the file to a post, and raises it to `status`. False when no item
/// holds the file.
Result<bool> link_media_to_post(const Path& file, const Link& link, Status status);

}  // namespace hearthframe::library
