#pragma once

// Hearing of changes in folders as they are made (inotify), so that a process that keeps what it read
// from them need not look at every file again to know that nothing changed.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/descriptor.h"
#include "platform/paths.h"

namespace platform {

/// Watches folders for any change to their entries or to the files in them: a write, a name that comes,
/// goes or is renamed, new times or rights, and the folder itself moved or removed. The system notes a
/// change before the call that made it returns, so a change made before `take_changes` is heard by it.
/// A change made through another path to the same file (a hard link) is not heard. A thread of its own
/// takes the system's notes as they come, so that a call after hundreds of changes need not.
class FolderWatch {
 public:
  /// How the changes heard are told: each in turn, or folded by folder as they come (on the watch's own
  /// thread), for a caller that wants only each folder's files and the last change of each.
  enum class Telling { each_change, by_folder };

  /// None where the system gives no watch: too many open, or none at all.
  static std::optional<FolderWatch> open(Telling telling = Telling::each_change);

  /// The watch of the folder at `path` (links followed), added where it has none. A folder keeps its
  /// number while it is watched, and a number is not given to another folder soon after. None where
  /// the folder cannot be watched.
  std::optional<int> watch(const Path& folder);
  void unwatch(int watch);

  /// A change in a watched folder.
  struct Change {
    int watch = -1;
    /// The entry that changed, where it is plainly a file of the folder (written, made, removed, renamed
    /// or given new rights); empty for any other change: to the folder itself, or to a folder in it.
    std::string file;
    /// The last event of the change removed the entry or moved it away: at that moment the folder did not
    /// list the name.
    bool gone = false;
  };
  /// The changes of one watched folder, folded: the files told by name, each with whether its last change
  /// removed it or moved it away, and whether any change was one told without a name.
  struct FolderChanges {
    int watch = -1;
    std::map<std::string, bool, std::less<>> files;
    bool others = false;
  };
  struct Heard {
    std::vector<Change> changes;  ///< Repeats included, but for one right after the same.
    std::vector<FolderChanges> folders;  ///< Instead of `changes`, told by_folder: each folder once.
    bool lost = false;  ///< Changes came faster than they were taken: any folder may have changed.
  };
  /// What was heard since the last call, without waiting.
  Heard take_changes();

  /// Has `tell` called on the watch's own thread each time it has taken changes from the system, for a
  /// caller that acts on them as they come rather than at its next look. `tell` runs with nothing of the
  /// watch held, and must be quick: it holds up the taking of the next changes. Where the watch has no
  /// thread, nothing is told.
  void tell_when_heard(std::function<void()> tell);

  FolderWatch(FolderWatch&&) noexcept;
  FolderWatch& operator=(FolderWatch&&) noexcept;
  ~FolderWatch();

 private:
  struct Queue;
  explicit FolderWatch(std::unique_ptr<Queue> queue);

  std::unique_ptr<Queue> queue_;
};

/// The device and inode of the folder at `path`, itself no link: a watch hears nothing of a folder
/// above the ones it watches renamed or replaced, which changes these. None where it is missing, no
/// folder, or a link (whose target could change unseen).
std::optional<std::pair<uint64_t, uint64_t>> folder_identity(const Path& path);

/// Whether every change to the files below `folder`, by any process of this computer, is heard there:
/// a local file system. A network file system hears nothing of what other computers change.
bool hears_every_change(const Path& folder);

}  // namespace platform
