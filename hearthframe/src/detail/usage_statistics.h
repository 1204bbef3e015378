#pragma once

// Anonymous usage statistics of the registered application: the user's answer and the installation's
// id in telemetry.json, the events waiting to be sent in events.jsonl, both in the usage folder. Every
// change of them holds telemetry.lock there, as the application may run twice. Nothing here reports an
// error or shows anything but the saving of the user's answer: a failure loses an event or leaves the
// last file in place.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/result.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace hearthframe {

enum class Consent { undecided, given, refused };

/// telemetry.json.
struct UsageState {
  std::optional<bool> consent;  ///< None while the user has not answered.
  bool informed = false;        ///< The user has been shown the consent banner.
  std::string install_id;       ///< 32 hexadecimal digits, from the first recorded event on.
  std::string first_seen;       ///< The UTC date of that event, as YYYY-MM-DD.
  std::vector<std::string> milestones;

  bool operator==(const UsageState&) const = default;
};

struct UsageProperty {
  std::string key;
  std::variant<std::string, bool, uint32_t> value;
};

struct UsageEvent {
  enum class Kind { app_started, app_installed, update_offered, update_clicked, custom, milestone };
  Kind kind = Kind::app_started;
  std::string text;  ///< The version of an update, or the name of a custom event or milestone.
  std::vector<UsageProperty> properties;  ///< Of a custom event.

  static UsageEvent app_started() { return {Kind::app_started}; }
  static UsageEvent app_installed() { return {Kind::app_installed}; }
  static UsageEvent update_offered(std::string version) { return {Kind::update_offered, std::move(version)}; }
  static UsageEvent update_clicked(std::string version) { return {Kind::update_clicked, std::move(version)}; }
  static UsageEvent milestone(std::string name) { return {Kind::milestone, std::move(name)}; }
};

/// One line of events.jsonl.
struct UsageLine {
  std::string n;  ///< The event's name.
  uint64_t t = 0;  ///< When, in UNIX seconds.
  std::string l;   ///< The launch id.
  std::string av;  ///< The application's version.
  std::map<std::string, std::string> p;

  bool operator==(const UsageLine&) const = default;
};

/// What the usage ping sends in one request.
struct UsageBatch {
  std::vector<UsageLine> lines;
  std::string install_id;
};

inline constexpr uint64_t kUsageEventsMaxBytes = 262'143;

/// The variables that switch the statistics off, the application's own last.
std::vector<std::string> usage_opt_out_vars();
/// Whether the environment switches the statistics off. Always so until the usage ping has filled the
/// environment snapshot.
bool usage_opted_out();
/// Fills the snapshot once; false when it was filled already.
bool fill_env_snapshot(std::map<std::string, std::string> variables);
/// What the snapshot is filled from: on Linux the process environment says it all, so nothing.
std::map<std::string, std::string> load_env_snapshot();

/// The local data folder's tovelund/telemetry/<data id>; none without a registered application or a
/// local data folder.
std::optional<platform::Path> usage_dir();

/// The default state when the file is missing or cannot be read.
UsageState load_usage_state(const platform::Path& folder);
Result<> save_usage_state(const platform::Path& folder, const UsageState& state);

Consent usage_consent();
/// Whether events may be recorded and sent.
bool usage_enabled();
/// The user's answer to the consent banner; a refusal deletes the stored events. A refusal counts for the
/// rest of the run even when it could not be saved.
Result<> set_usage_consent(bool given);
void mark_usage_informed();
void record_usage_event(UsageEvent event);

UsageLine usage_event_line(const UsageEvent& event, uint64_t at);
/// This process's own id, made on first use.
const std::string& launch_id();
std::string write_usage_line(const UsageLine& line);
/// None for a line that is not a whole event.
std::optional<UsageLine> parse_usage_line(std::string_view text);
Result<> append_usage_lines(const platform::Path& folder, const std::vector<UsageLine>& lines);
/// An empty list deletes the file.
Result<> rewrite_usage_lines(const platform::Path& folder, const std::vector<UsageLine>& lines);

/// The oldest events for one request: at most 200, of at most 4000 bytes of JSON (a first line longer
/// than that goes alone). Events older than seven days, and broken lines, leave the file.
std::optional<UsageBatch> take_usage_events(const platform::Path& folder, uint64_t now);
/// After `count` events were sent.
void drop_sent_usage_events(const platform::Path& folder, size_t count);
/// The turn to take, send and drop one batch, which one process of the application holds at a time, so
/// that no batch goes twice; null while another has it.
Result<platform::FileLock> try_usage_batch_turn(const platform::Path& folder);

/// The day number of YYYY-MM-DD, counted from 1970-01-01; none for a day the calendar lacks (2026-02-30).
std::optional<int64_t> days_from_date(std::string_view text);
/// YYYY-MM-DD of UNIX seconds, in UTC.
std::string utc_date(uint64_t seconds);
/// YYYY-MM-DDTHH:MM:SSZ.
std::string utc_timestamp(uint64_t seconds);
/// The clock in UNIX seconds; 0 before 1970.
uint64_t usage_clock();

/// Forgets the environment snapshot and the start already recorded. For tests.
void reset_usage_process_state();
/// Whether this call is the process's first; the usage ping records the start only then.
bool first_app_start();

}  // namespace hearthframe
