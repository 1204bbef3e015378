#pragma once

// Changes to several of a site's files that must happen whole: publishing, deleting, and attaching
// media. The steps are recorded in .inkharbour/moves/ before the first of them is taken, and the record
// goes with the last. Whoever finds a record there knows that a process was cut off half way: the next
// change to the site, publish-due, the window's watcher and the MCP server finish that work, or undo it
// where it can no longer be finished. All of it happens under the site's lock on its post files.

#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "platform/files.h"
#include "src/site/site_folders.h"

namespace inkharbour {

/// One step. Those that can be undone (move, rewrite, copy) come first, then those that cannot.
struct FileStep {
  enum class Kind {
    move,     ///< `path` to `to`, a file or a folder, never over something else.
    rewrite,  ///< The file at `path` from `before` to `after`, unless someone else has changed it.
    copy,     ///< `path` to the new file `to`.
    discard,  ///< `path` to the Trash, or else the site's .inkharbour/deleted/: never lost.
    remove,   ///< `path`, for the program's own copies.
    forget,   ///< The plan's entry of `lang` and `filename`, in `network`'s map or the drafts'.
    create,   ///< The new file `path`, holding `after`, never over another file.
  };
  Kind kind;
  Path path;
  Path to;
  std::string before;
  std::string after;
  std::optional<Network> network;
  std::string lang;
  std::string filename;
  /// When a required step fails, what was done is undone and the whole fails; the others only clean up.
  bool required = true;

  bool operator==(const FileStep&) const = default;
};

FileStep move_step(Path from, Path to, bool required = true);
FileStep rewrite_step(Path path, std::string before, std::string after);
FileStep copy_step(Path from, Path to);
FileStep discard_step(Path path, bool required);
FileStep remove_step(Path path);
FileStep forget_step(std::optional<Network> network, std::string lang, std::string filename);
FileStep create_step(Path path, std::string text);

struct FileMoves {
  std::string what;  ///< Such as "publishing en/a.md", for messages.
  std::vector<FileStep> steps;
};

/// Where a discarded file went.
struct Discarded {
  Path path;
  std::optional<Path> kept_at;  ///< In .inkharbour/deleted/; none for the Trash.
};

/// The site's lock on changing post files, taken after finishing what others left half done.
Result<platform::FileLock> lock_post_files(const Path& site);

/// Takes the steps under the lock, which the caller holds while it decides on them. When a required
/// step fails, the steps taken are undone, and the error says what failed.
Result<std::vector<Discarded>> run_file_moves(const Path& site, const FileMoves& moves);

struct FinishedMoves {
  std::string what;
  Result<> outcome;  ///< An error says whether the work was undone or is left for another try.

  bool operator==(const FinishedMoves&) const = default;
};
/// "Finished publishing en/a.md, which was cut off.", or why it could not be.
std::string describe_finished_moves(const FinishedMoves& finished);
/// Finishes what processes that were cut off left in the site, under the lock; cheap when they left
/// nothing.
std::vector<FinishedMoves> finish_file_moves(const Path& site);

/// Moves a file or folder of the site to the Trash, or where the Trash cannot take it, into the site's
/// .inkharbour/deleted/.
Result<Discarded> discard_file(const Path& site, const Path& path);
Path deleted_folder(const Path& site);

}  // namespace inkharbour
