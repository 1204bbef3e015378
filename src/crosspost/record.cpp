/*
 * Keeps the JSON record of which post was copied to which service. Changes go through one
 * sequence: take the lock, load the record, alter it in memory and write the whole file back. A
 * record that can't be read stops a change before the write, so its contents survive. Reading for
 * display takes no lock and treats such a file as empty.
 */
#include "src/crosspost/record.h"

#include <fmt/format.h>

#include "base/json.h"
#include "base/json_record.h"
#include "platform/files.h"
#include "src/site/site_folders.h"

namespace inkharbour {
namespace {

using platform::Path;

Path record_path(const Path& site) { return inkharbour_folder(site) / "crossposts.json"; }

/// Held while the record is read and written back, so that of two copies sent at once none is lost.
Result<platform::FileLock> lock_record(const Path& site) {
  const Path file = inkharbour_folder(site) / "crossposts.lock";
  return with_context(platform::lock_file(file), platform::path_text(file));
}

std::string post_key(std::string_view lang, std::string_view filename) {
  return fmt::format("{}/{}", lang, filename);
}

Result<Record> read_record_file(const Path& path) {
  // TRY passes on a read error, while a file that doesn't exist arrives as an empty optional and
  // becomes an empty record.
  const auto text = TRY(platform::read_text_if_exists(path));
  return text ? read_crosspost_record_json(*text) : Record();
}

// Writes the shape the read_json functions below take in: posts, then "en/my-post.md", then the
// target's key, then id and url. A change to one side needs the same change to the other.
std::string record_text(const Record& record) {
  auto posts = base::OrderedJson::object();
  for (const auto& [key, copies] : record.posts) {
    auto& post = posts[key] = base::OrderedJson::object();
    for (const auto& [target, copy] : copies) {
      post[kCrosspostTargetKeys[target]] = {{"id", copy.id}, {"url", copy.url}};
    }
  }
  return base::pretty_json(base::OrderedJson{{"posts", std::move(posts)}});
}

}  // namespace

// Both members must be present, though `url` may be an empty string.
static Result<> read_json(const base::JsonTree& tree, Copy& copy) {
  return base::RecordReader(tree).required("id", copy.id).required("url", copy.url).finish();
}

static Result<> read_json(const base::JsonTree& tree, PostCopies& copies) {
  const auto* members = tree.as<base::JsonTree::Object>();
  if (!members) return base::wrong_json_type(tree, "an object");
  for (const auto& [key, value] : *members) {
    // An unknown target key fails the whole record instead of being dropped, since the next write
    // would otherwise erase that entry.
    const auto target = TRY(parse_crosspost_target(key));
    TRY(read_json(value, copies[target]));
  }
  return {};
}

// An object without "posts" is a valid, empty record.
static Result<> read_json(const base::JsonTree& tree, Record& record) {
  return base::RecordReader(tree).optional("posts", record.posts).finish();
}

Result<Record> read_crosspost_record_json(std::string_view text) { return base::parse_record<Record>(text); }

Result<Record> try_load_crossposts(const Path& site) {
  const auto path = record_path(site);
  return with_context(read_record_file(path),
                      platform::path_text(path) + " can't be read, so it was left as it is");
}

// Not a base for writing: after a failed read, saving this result would replace the stored copies
// with almost nothing.
Record load_crossposts(const Path& site) { return try_load_crossposts(site).value_or(Record()); }

PostCopies post_copies(const Record& record, std::string_view lang, std::string_view filename) {
  const auto found = record.posts.find(post_key(lang, filename));
  return found == record.posts.end() ? PostCopies() : found->second;
}

Result<> record_crosspost(const Path& site, std::string_view lang, std::string_view filename,
                          CrosspostTarget target, const Copy& copy) {
  // Must come before the load. If two senders both read first, the later write would drop the
  // other's copy.
  const auto lock = TRY(lock_record(site));
  auto record = TRY(try_load_crossposts(site));
  // Creates the post's entry if needed and overwrites this target alone; its copies on other
  // targets stay.
  record.posts[post_key(lang, filename)][target] = copy;
  return with_context(platform::write_file(record_path(site), record_text(record), {.create_folders = true}),
                      platform::path_text(record_path(site)));
}

Result<> crossposts_rename_language(const Path& site, const std::string& old_code,
                                    const std::string& new_code) {
  // With no record there is nothing to rename, so this returns before taking the lock.
  if (!platform::path_exists(record_path(site))) return {};
  const auto lock = TRY(lock_record(site));
  auto record = TRY(try_load_crossposts(site));
  // An empty record is not written back.
  if (record.posts.empty()) return {};
  rename_language_in_keys(record.posts, old_code, new_code);
  return with_context(platform::write_file(record_path(site), record_text(record)),
                      platform::path_text(record_path(site)));
}

}  // namespace inkharbour
