/*
 * Downloads an offered update, checks it and hands it to a detached shell script, then reports at
 * a later start if the update didn't take. download_update yields a VerifiedUpdate whose folder
 * stays on disk, and start_update_install passes its paths and digest to the script. The two runs
 * of the program are linked by a small record file: start_update_install writes the expected
 * version there, and check_pending_update reads it, removes it and compares it with the running
 * version.
 */
#include "hearthframe/src/detail/update_install.h"

#include <fmt/format.h>

#include <future>

#include "base/crypto.h"
#include "base/encoding.h"
#include "base/text.h"
#include "base/unicode.h"
#include "hearthframe/src/identity.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/process.h"

namespace hearthframe {

extern const std::string_view installer_script;

namespace {

using namespace std::chrono_literals;
using platform::Path;

constexpr auto kProgressPause = 200ms;
constexpr size_t kDigestPiece = 8192;

std::unexpected<Error> failure(std::string text) { return fail(std::move(text)); }

/// curl's own words, without its name in front.
std::string curl_complaint(const std::string& error_output) {
  // Output that isn't valid UTF-8 is treated as empty, and download then reports the failure
  // without curl's words.
  std::string_view text = base::is_valid_utf8(error_output) ? base::trim(error_output) : "";
  while (auto rest = base::strip_prefix(text, "curl: ")) text = *rest;
  return std::string(text);
}

Result<> download(const UpdateOffer& offer, const Path& file, const ProgressCallback& progress) {
  // Dereferenced without a test: download_update has made sure that an application is registered.
  const AppIdentity& app = *registered_app();
  // With --fail an HTTP error ends in failure instead of an error page saved as the update.
  // --silent with --show-error leaves only the complaint for curl_complaint to read. The two
  // protocol options hold both the first address and any redirect to https.
  const std::vector<std::string> command{"/usr/bin/curl",
                                         "--fail",
                                         "--silent",
                                         "--show-error",
                                         "--location",
                                         "--proto",
                                         "=https",
                                         "--proto-redir",
                                         "=https",
                                         "--retry",
                                         "2",
                                         "--connect-timeout",
                                         "15",
                                         "--user-agent",
                                         fmt::format("{}/{} (update)", app.id, app.version),
                                         "--output",
                                         file.string(),
                                         "--url",
                                         offer.url};
  // curl runs on a second thread so that this one can poll the growing file and call progress,
  // which therefore runs on the caller's thread. Until curl creates the file, the count is 0.
  auto run = std::async(std::launch::async, [command] { return platform::run_program(command); });
  while (run.wait_for(kProgressPause) != std::future_status::ready) {
    const auto info = platform::file_info(file);
    progress({.stage = InstallProgress::Stage::downloading, .bytes = info ? info->size : 0});
  }
  const auto ended = run.get();
  if (!ended) return failure("couldn't start curl: " + ended.error().full());
  if (ended->succeeded()) return {};
  const std::string complaint = curl_complaint(ended->err);
  return failure(complaint.empty() ? "the download failed" : "the download failed (" + complaint + ")");
}

Result<> check_digest(const UpdateOffer& offer, const std::string& digest) {
  // The published digest may have capitals or spaces around it, while the computed one is compared
  // as it is. An offer without a digest fails here, as an empty text equals no computed digest.
  const std::string expected = base::ascii_lower(base::trim(offer.sha256));
  if (expected != digest) return failure("the download doesn't match the published digest");
  return {};
}

Result<> check_signer(const Path& program, const Path& file) {
  const auto expected = signer_subject(program);
  if (!expected) return {};
  const auto signer = signer_subject(file);
  if (!signer) return failure("the new version isn't signed");
  if (*signer != *expected) return failure("the new version is signed by someone else");
  return {};
}

Result<VerifiedUpdate> download_and_check(const UpdateOffer& offer, const Path& program, const Path& folder,
                                          const ProgressCallback& progress) {
  const Path file = folder / url_file_name(offer.url);
  progress({.stage = InstallProgress::Stage::downloading, .bytes = 0});
  TRY(download(offer, file, progress));
  progress({.stage = InstallProgress::Stage::checking});
  // Hashing has to wait until curl has ended and the file is complete. The digest goes into the
  // VerifiedUpdate and from there to the script as HEARTH_SHA256.
  const std::string digest = TRY(with_context(sha256_of_file(file), "couldn't read the download"));
  TRY(check_digest(offer, digest));
  TRY(check_signer(program, file));
  return VerifiedUpdate{.offer = offer, .program = program, .folder = folder, .file = file, .sha256 = digest};
}

}  // namespace

// start_update_install writes here and check_pending_update reads here in a later run, so the path
// depends only on the user's data folder and the application id, not on the version.
std::optional<Path> update_record_path() {
  const auto local = platform::local_data_folder();
  const AppIdentity* app = registered_app();
  if (!local || !app) return std::nullopt;
  return *local / "tovelund" / "updates" / (app->id + ".txt");
}

// The same id and version give the same folder, for example "inkharbour-update-1.2.0", so
// download_update finds and clears what an earlier try left.
Path update_download_folder(std::string_view app_id, std::string_view version) {
  return platform::temporary_folder() / fmt::format("{}-update-{}", app_id, version);
}

Result<VerifiedUpdate> download_update(const UpdateOffer& offer, const ProgressCallback& progress) {
  const auto program = installed_exe_path(offer.url);
  if (!program) return failure("this copy can't update itself");
  const AppIdentity* app = registered_app();
  if (!app) return failure("the app isn't named");

  const Path folder = update_download_folder(app->id, offer.version);
  (void)platform::remove_folder(folder);
  // Private, so that nobody else can swap the download between the check and the install.
  auto made = platform::create_folders(folder.parent_path());
  if (made) made = platform::create_private_folder(folder);
  if (!made) {
    return failure(fmt::format("couldn't make {}: {}", platform::path_text(folder), made.error().full()));
  }
  auto verified = download_and_check(offer, *program, folder, progress);
  // After success the folder has to stay, because start_update_install still needs the file in it.
  if (!verified) (void)platform::remove_folder(folder);
  return verified;
}

Result<> start_update_install(const VerifiedUpdate& update) {
  const auto record = update_record_path();
  bool recorded = false;
  if (record) {
    // The version must be the first line: check_pending_update parses that line as a version and
    // takes the next one that isn't blank as the message to show.
    recorded = platform::write_file(*record, update.offer.version + "\n", {.create_folders = true}).has_value();
  }
  // Without a record the script still gets a path to write to, but check_pending_update won't look
  // there, so a failed install then goes unreported.
  const Path record_for_script = recorded ? *record : update.folder / "result";

  // The values travel as variables instead of being pasted into the script's text, so a path with
  // spaces or quotes needs no escaping here.
  const platform::Environment variables{{"HEARTH_PID", std::to_string(platform::process_id())},
                                        {"HEARTH_SETUP", update.file.string()},
                                        {"HEARTH_SHA256", update.sha256},
                                        {"HEARTH_SCOPE", "user"},
                                        {"HEARTH_DIR", update.folder.string()},
                                        {"HEARTH_APP", update.program.string()},
                                        {"HEARTH_RECORD", record_for_script.string()}};
  auto started = platform::start_detached(
      {"/bin/sh", "-c", std::string(installer_script), "update-installer"}, "/", variables);
  if (!started) {
    // A record left behind would make the next start report an install that never began.
    if (recorded) (void)platform::remove_file(*record);
    return failure("couldn't start the install (" + started.error().full() + ")");
  }
  return {};
}

std::optional<std::string> check_pending_update() {
  const auto record = update_record_path();
  if (!record) return std::nullopt;
  const auto text = platform::read_text(*record);
  if (!text) return std::nullopt;
  (void)platform::remove_file(*record);

  const AppIdentity* app = registered_app();
  if (!app) return std::nullopt;
  std::vector<std::string_view> lines;
  for (std::string_view line : base::lines(*text)) {
    // The pieces are views into the text read above, which has to live until the message is copied
    // out. Blank lines are dropped, so they don't shift the message.
    if (!base::is_blank(line)) lines.push_back(base::trim(line));
  }
  if (lines.empty()) return std::nullopt;
  const auto recorded = parse_version(lines[0]);
  const auto running = parse_version(app->version);
  // A record of 1.3.0 while 1.3.0 or later runs means that the update worked, and nothing is
  // reported. If 1.2.0 still runs, the second line is returned, or the general message when there
  // is none. The record is already removed, so a failure is normally told once.
  if (!recorded || !running || *recorded <= *running) return std::nullopt;
  return lines.size() > 1 ? std::string(lines[1]) : "the update didn't finish after the app quit";
}

// No file has a signer here, so check_signer succeeds at its first test and the digest alone
// decides.
std::optional<std::string> signer_subject(const Path&) { return std::nullopt; }

Result<std::string> sha256_of_file(const Path& file) {
  base::Sha256 digest;
  // Fed piece by piece, so the whole download needn't fit in memory.
  TRY(platform::read_in_pieces(file, kDigestPiece, [&](std::string_view piece) { digest.add(piece); }));
  return base::hex_encode(digest.finish());
}

}  // namespace hearthframe
