#pragma once

// Downloading, checking and installing an offered update. Installing is done by a script that waits for
// the program to end, puts the new version in place of the old, and starts it again; it leaves what
// went wrong in a record that the next start reads. Failures are short lower-case phrases without a
// full stop, for the update banner to put into a sentence.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "base/result.h"
#include "hearthframe/src/detail/update_check.h"
#include "platform/paths.h"

namespace hearthframe {

struct InstallProgress {
  enum class Stage { downloading, checking, installing };
  Stage stage = Stage::downloading;
  uint64_t bytes = 0;  ///< Downloaded so far.

  bool operator==(const InstallProgress&) const = default;
};

/// Called on the installing thread.
using ProgressCallback = std::function<void(const InstallProgress&)>;

/// A download that matched its digest.
struct VerifiedUpdate {
  UpdateOffer offer;
  platform::Path program;  ///< The program it replaces.
  platform::Path folder;   ///< Where it was downloaded; the installer removes it.
  platform::Path file;
  std::string sha256;  ///< Of `file`, in lower-case hexadecimal digits.
};

/// The record of the last install: the local data folder's tovelund/updates/<id>.txt.
std::optional<platform::Path> update_record_path();
/// <temporary folder>/<id>-update-<version>.
platform::Path update_download_folder(std::string_view app_id, std::string_view version);

/// Downloads the offer into a folder of its own that only this user may enter, and checks it against
/// the published digest. It blocks. The error's message is the failure.
Result<VerifiedUpdate> download_update(const UpdateOffer& offer, const ProgressCallback& progress);
/// Records the attempt and starts the installer. Once it succeeds the program is to end at once: the
/// installer waits for that.
Result<> start_update_install(const VerifiedUpdate& update);

/// Why the update installed at the last run did not take effect; none when it did, or when there was
/// none. Reads and deletes the record.
std::optional<std::string> check_pending_update();

/// Who signed the file. Linux has no such signatures on programs, so there is never an answer, and
/// the check against the running program's signer is skipped as for an unsigned program.
std::optional<std::string> signer_subject(const platform::Path& file);

/// In lower-case hexadecimal digits, read in pieces of 8192 bytes.
Result<std::string> sha256_of_file(const platform::Path& file);

}  // namespace hearthframe
