#pragma once

// Files and folders: reading, writing, moving, removing, looking at. Errors are in the system's own
// words, with `Error::code` set; callers add the path where their message wants it. Links are followed.
// Its includers get the checks of where a path leads (containment.h) and the locks (locks.h) with it.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "platform/containment.h"
#include "platform/locks.h"
#include "platform/paths.h"

namespace platform {

Result<std::string> read_bytes(const Path& path);
/// Hands the file to `take` in pieces of at most `piece_size` bytes, so that it is never whole in memory.
Result<> read_in_pieces(const Path& path, size_t piece_size, const std::function<void(std::string_view)>& take);
/// Fails on bytes that are not UTF-8.
Result<std::string> read_text(const Path& path);
/// As read_text, but a file that does not exist is none rather than an error.
Result<std::optional<std::string>> read_text_if_exists(const Path& path);

struct WriteOptions {
  bool create_folders = false;  ///< Create the file's missing parent folders first.
  bool owner_only = false;      ///< Mode 0600, for key material.
  bool keep_existing = false;   ///< Fail with errc::file_exists rather than replace a file.
};

/// The one way the program writes a file: into a temporary file beside it (a dot name ending in
/// ".tmp") that is flushed to the disk and then renamed into place, so that no reader ever sees half of
/// it, not even after a power loss. A file that is replaced keeps its permissions, and a link to it
/// stays a link. Temporary files that crashed processes left in the folder are removed on the way.
Result<> write_file(const Path& path, std::string_view bytes, WriteOptions options = {});
struct FileWrite {
  Path path;
  std::string_view bytes;
  WriteOptions options;
};
/// Writes each file as write_file does, but flushes them to the disk together: every temporary file is
/// filled, then all are flushed, then each is renamed into place, then each folder is flushed once.
/// Thousands of new files so cost a few flushes rather than two each. Gives each file's outcome.
std::vector<Result<>> write_files(std::span<const FileWrite> files);
/// Removes the temporary files that write_file left, in processes that no longer run, in the folder and
/// the folders below it, `depth` deep (not through links, nor into hidden folders or node_modules). A write does it
/// only in its own folder, so whoever opens a folder of the user's calls this, rather than leave them
/// until something is written there.
void remove_stale_temporaries_below(const Path& folder, int depth = 6);

/// Says yes once for each key, and again for that key once `every` has passed since it last did: for
/// looks that a long-lived process should take now and then. Thread-safe; each instance keeps its own keys.
class Pacer {
 public:
  explicit Pacer(std::chrono::steady_clock::duration every) : every_(every) {}
  bool due(const std::string& key);

 private:
  std::chrono::steady_clock::duration every_;
  std::mutex mutex_;
  std::map<std::string, std::chrono::steady_clock::time_point, std::less<>> last_;
};
/// Adds the bytes at the end of the file, which is created when missing. Only for a log of lines that
/// readers take line by line; every other file is written with write_file.
Result<> append_to_file(const Path& path, std::string_view bytes);
/// Copies a file of any size the way write_file writes one.
Result<> copy_file(const Path& from, const Path& to, WriteOptions options = {});
/// Renames a file or folder, replacing a file at `to`.
Result<> rename_path(const Path& from, const Path& to);
/// Renames a file or folder, failing with errc::file_exists where `to` is taken. The folders are flushed
/// to the disk afterwards.
Result<> rename_new(const Path& from, const Path& to);
/// Renames a file, or copies it and deletes the source when that fails.
Result<> move_file(const Path& from, const Path& to);
Result<> create_folders(const Path& folder);
/// Creates one folder that only this user may enter; fails when anything is in its place already.
Result<> create_private_folder(const Path& folder);
Result<> remove_file(const Path& path);
/// Removes a folder with all it holds; links in it are removed, not followed.
Result<> remove_folder(const Path& folder);

bool path_exists(const Path& path);
bool is_file(const Path& path);
bool is_folder(const Path& path);
/// Whether this user may create, replace and remove files in it.
bool is_writable_folder(const Path& folder);

struct FileInfo {
  uint64_t size = 0;
  std::chrono::system_clock::time_point modified;

  bool operator==(const FileInfo&) const = default;
};
std::optional<FileInfo> file_info(const Path& path);

struct FolderEntry {
  std::string name;
  bool is_file = false;    ///< Behind a link, when it is one.
  bool is_folder = false;  ///< The same.
  bool is_link = false;
};
/// The folder's entries, ordered by the bytes of their names.
Result<std::vector<FolderEntry>> list_folder(const Path& folder);
/// The same; a folder that is missing or cannot be listed has no entries.
std::vector<FolderEntry> folder_entries(const Path& folder);

/// Flushes what a folder lists to the disk, after a rename or a removal in it.
void sync_folder(const Path& folder);

}  // namespace platform
