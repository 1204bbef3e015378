// The item document, which all of the maker's apps read and write alike.

#include "base/json.h"
#include "base/json_record.h"
#include "base/unicode.h"
#include "hearthframe/src/library/item_files.h"

namespace hearthframe::library {

using base::JsonTree;
using base::OrderedJson;
using base::RecordReader;

namespace {

// RecordReader would also take an array of the fields' values.
Result<> require_object(const JsonTree& tree) {
  if (!tree.as<JsonTree::Object>()) return base::wrong_json_type(tree, "an object");
  return {};
}

Result<OrderedJson> files_json(const std::vector<File>& files) {
  auto entries = OrderedJson::array();
  for (const auto& file : files) {
    // Written with replacement characters, the path would no longer lead to the file.
    if (!base::is_valid_utf8(file.path.native())) return fail("path contains invalid UTF-8 characters");
    // The path goes out in the same native form that was checked, and read_json builds it again
    // from that text.
    entries.push_back({{"path", file.path.native()}, {"role", kRoleNames[file.role]}});
  }
  return entries;
}

}  // namespace

// Reads by the same name table that write_item_json writes from, so renaming an entry there makes
// the files already written unreadable.
Result<> read_json(const JsonTree& tree, Kind& kind) { return read_json_enum(tree, kind, kKindNames); }
Result<> read_json(const JsonTree& tree, Status& status) {
  return read_json_enum(tree, status, kStatusNames);
}
Result<> read_json(const JsonTree& tree, Role& role) { return read_json_enum(tree, role, kRoleNames); }

Result<> read_json(const JsonTree& tree, File& file) {
  TRY(require_object(tree));
  std::string path;
  // The path passes through a string and reaches `file` only when both keys were read. After a
  // failure `file.path` is as before, though the role may have been set.
  TRY(RecordReader(tree).required("path", path).required("role", file.role).finish());
  file.path = std::move(path);
  return {};
}

Result<> read_json(const JsonTree& tree, Link& link) {
  TRY(require_object(tree));
  return RecordReader(tree)
      .required("app", link.app)
      .required("label", link.label)
      .required("target", link.target)
      .finish();
}

// Each key that write_item_json may leave out has to be optional here. A new field must be
// optional as well, or items written before it existed would fail to load.
Result<> read_json(const JsonTree& tree, Item& item) {
  TRY(require_object(tree));
  return RecordReader(tree)
      .required("id", item.id)
      .required("app", item.app)
      .required("kind", item.kind)
      .required("title", item.title)
      .required("status", item.status)
      .optional("manual", item.manual)
      .optional("auto", item.auto_status)
      .optional("network", item.network)
      .optional("files", item.files)
      .optional("tags", item.tags)
      .optional("links", item.links)
      .required("date", item.date)
      .optional("open", item.open)
      .optional("notes", item.notes)
      .optional("url", item.url)
      .optional("updated", item.updated)
      .finish();
}

Result<Item> read_item_json(std::string_view text) { return base::parse_record<Item>(text); }

Result<std::string> write_item_json(const Item& item) {
  // Done first, so that a path that can't be written ends the call before the document is built.
  auto files = TRY(files_json(item.files));
  // Keeps keys in the order they are added, so the assignments below set the order in the file.
  // Keys that the reader skipped are not part of Item, so reading an item and writing it back
  // drops them.
  OrderedJson json;
  json["id"] = item.id;
  json["app"] = item.app;
  json["kind"] = kKindNames[item.kind];
  json["title"] = item.title;
  json["status"] = kStatusNames[item.status];
  if (item.manual) json["manual"] = true;
  if (item.auto_status) json["auto"] = kStatusNames[*item.auto_status];
  if (item.network) json["network"] = *item.network;
  // Written even when empty, unlike tags and links.
  json["files"] = std::move(files);
  if (!item.tags.empty()) json["tags"] = item.tags;
  for (const auto& link : item.links) {
    // The key comes into being with the first link; an item without links has none.
    json["links"].push_back({{"app", link.app}, {"label", link.label}, {"target", link.target}});
  }
  // Written even when empty, because the reader requires it.
  json["date"] = item.date;
  if (!item.open.empty()) json["open"] = item.open;
  if (!item.notes.empty()) json["notes"] = item.notes;
  if (item.url) json["url"] = *item.url;
  // Written as given: whoever changes an item sets the time first.
  json["updated"] = item.updated;
  return base::pretty_json(json);
}

}  // namespace hearthframe::library
