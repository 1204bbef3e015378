#pragma once

// A folder opened once, so that many of its entries are looked at without the system walking the whole
// path again for each: a site's posts are thousands of files in a few folders.

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "platform/descriptor.h"
#include "platform/file_versions.h"
#include "platform/files.h"

namespace platform {

class OpenFolder {
 public:
  /// What an entry is itself, a link not followed.
  enum class Kind { missing, file, folder, link, other };

  /// Links followed.
  static Result<OpenFolder> open(const Path& folder);
  /// Its entry `name`, which must be a folder (links followed).
  Result<OpenFolder> open_folder(std::string_view name) const;

  /// As list_folder: ordered by the bytes of their names.
  Result<std::vector<FolderEntry>> entries() const;
  /// Calls `found` with each entry's name and kind, in the order the system lists them and without a
  /// copy of each name: a look at many names of a folder of thousands in one listing. The kind is
  /// none where it could not be told.
  Result<> each_entry(const std::function<void(std::string_view, std::optional<Kind>)>& found) const;
  /// Of its entry `name` (no path below it); none where it could not be told. `version`, when given,
  /// gets the stamp of a plain file (a link's is not its target's).
  std::optional<Kind> kind(std::string_view name, std::optional<FileVersion>* version = nullptr) const;
  /// Of the entry `name`, or of a path below it ("bundle/index.md"), links followed; none when it
  /// cannot be reached.
  std::optional<FileVersion> version(std::string_view name) const;
  /// The bytes of its regular file `name` (or of a path below it), as read_bytes reads them; `version`,
  /// when given, gets the stamp of the file opened, taken before its bytes are read.
  Result<std::string> read_bytes(std::string_view name, std::optional<FileVersion>* version = nullptr) const;
  /// Where the folder really is, as the system found it: one question instead of one for each part of
  /// the path. None where the system cannot tell.
  std::optional<Path> real_path() const;

 private:
  explicit OpenFolder(Descriptor folder) : folder_(std::move(folder)) {}

  Descriptor folder_;
};

}  // namespace platform
