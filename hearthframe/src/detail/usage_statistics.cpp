#include "hearthframe/src/detail/usage_statistics.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <mutex>

#include <fmt/format.h>

#include "base/crypto.h"
#include "base/encoding.h"
#include "base/json.h"
#include "base/json_record.h"
#include "base/text.h"
#include "base/unicode.h"
#include "hearthframe/src/identity.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/files.h"

namespace hearthframe {

Result<> read_json(const base::JsonTree& tree, UsageState& state) {
  return base::RecordReader(tree)
      .optional("consent", state.consent)
      .optional("informed", state.informed)
      .optional("install_id", state.install_id)
      .optional("first_seen", state.first_seen)
      .optional("milestones", state.milestones)
      .finish();
}

Result<> read_json(const base::JsonTree& tree, UsageLine& line) {
  return base::RecordReader(tree)
      .required("n", line.n)
      .required("t", line.t)
      .required("l", line.l)
      .required("av", line.av)
      .optional("p", line.p)
      .finish();
}

namespace {

using platform::Path;

constexpr uint64_t kKeptSeconds = 7 * 86'400;
constexpr size_t kBatchMostLines = 200;
constexpr size_t kBatchMostBytes = 4000;

/// Around every change of the two files, in whichever of the application's processes: a window open twice
/// would otherwise lose what the other appended while it rewrote the events.
Result<platform::FileLock> usage_lock(const Path& folder) {
  return platform::lock_file(folder / "telemetry.lock");
}

struct ProcessState {
  std::mutex lock;
  std::optional<std::map<std::string, std::string>> env_snapshot;
  bool app_started = false;
  /// The user turned the statistics off in this run, whether or not the answer could be saved.
  bool refused = false;
};

ProcessState& process_state() {
  static auto* state = new ProcessState;
  return *state;
}

Path state_file(const Path& folder) { return folder / "telemetry.json"; }
Path events_file(const Path& folder) { return folder / "events.jsonl"; }

/// Missing is the default state; a file that cannot be read or parsed is an error, so that nothing
/// overwrites it on the way.
Result<UsageState> read_usage_state(const Path& folder) {
  const auto text = TRY(platform::read_text_if_exists(state_file(folder)));
  if (!text) return UsageState{};
  return base::parse_record<UsageState>(*text);
}

bool switches_off(std::string_view name, std::string_view value) {
  if (name == "DISABLE_UPDATE_CHECK") return true;
  const std::string answer = base::ascii_lower(base::trim(value));
  return !answer.empty() && answer != "0" && answer != "no" && answer != "false";
}

std::string random_id() {
  const auto bytes = base::random_bytes(16);
  return bytes ? base::hex_encode(*bytes) : "";
}


std::string property_text(const std::variant<std::string, bool, uint32_t>& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const auto* flag = std::get_if<bool>(&value)) return *flag ? "yes" : "no";
  return std::to_string(std::get<uint32_t>(value));
}

/// The version itself when it is short and plain, so that nothing else can travel in its place.
std::string safe_version_text(std::string_view version) {
  const bool plain = !version.empty() && version.size() <= 20 && std::ranges::all_of(version, [](char c) {
    return base::is_ascii_alphanumeric(c) || c == '-' || c == '.';
  });
  return plain ? std::string(version) : "unknown";
}

std::string_view event_name(const UsageEvent& event) {
  switch (event.kind) {
    case UsageEvent::Kind::app_started: return "app_started";
    case UsageEvent::Kind::app_installed: return "app_installed";
    case UsageEvent::Kind::update_offered: return "update_offered";
    case UsageEvent::Kind::update_clicked: return "update_clicked";
    case UsageEvent::Kind::custom:
    case UsageEvent::Kind::milestone: return event.text;
  }
  return "";
}

/// The lines that parse, in file order.
std::vector<UsageLine> parse_usage_lines(std::string_view text, size_t* non_blank = nullptr) {
  std::vector<UsageLine> parsed;
  for (std::string_view line : base::lines(text)) {
    if (base::is_blank(line)) continue;
    if (non_blank) ++*non_blank;
    if (auto row = parse_usage_line(line)) parsed.push_back(*std::move(row));
  }
  return parsed;
}

bool events_over_limit(const Path& folder) {
  const auto info = platform::file_info(events_file(folder));
  return info && info->size > kUsageEventsMaxBytes;
}

}  // namespace

std::vector<std::string> usage_opt_out_vars() {
  std::vector<std::string> names{"DISABLE_UPDATE_CHECK", "DO_NOT_TRACK", "TOVELUND_NO_TELEMETRY"};
  if (const AppIdentity* app = registered_app()) {
    std::string own;
    for (char c : app->id) own += c == '-' || c == '.' ? '_' : base::is_ascii_lower(c) ? c - 'a' + 'A' : c;
    names.push_back(own + "_NO_TELEMETRY");
  }
  return names;
}

bool usage_opted_out() {
  std::optional<std::map<std::string, std::string>> snapshot;
  {
    const std::lock_guard lock(process_state().lock);
    snapshot = process_state().env_snapshot;
  }
  for (const std::string& name : usage_opt_out_vars()) {
    std::optional<std::string> value = platform::env(name.c_str());
    if (!value || !base::is_valid_utf8(*value)) {
      if (!snapshot) {
        value = "1";
      } else if (auto found = snapshot->find(name); found != snapshot->end()) {
        value = found->second;
      } else {
        continue;
      }
    }
    if (switches_off(name, *value)) return true;
  }
  return false;
}

bool fill_env_snapshot(std::map<std::string, std::string> variables) {
  const std::lock_guard lock(process_state().lock);
  if (process_state().env_snapshot) return false;
  process_state().env_snapshot = std::move(variables);
  return true;
}

std::map<std::string, std::string> load_env_snapshot() { return {}; }

bool first_app_start() {
  const std::lock_guard lock(process_state().lock);
  return !std::exchange(process_state().app_started, true);
}

void reset_usage_process_state() {
  const std::lock_guard lock(process_state().lock);
  process_state().env_snapshot.reset();
  process_state().app_started = false;
  process_state().refused = false;
}

Result<platform::FileLock> try_usage_batch_turn(const Path& folder) {
  return platform::try_lock_file(folder / "ping.lock");
}

std::optional<Path> usage_dir() {
  const AppIdentity* app = registered_app();
  const auto local = platform::local_data_folder();
  if (!app || !local) return std::nullopt;
  return *local / "tovelund" / "telemetry" / app->data_id;
}

UsageState load_usage_state(const Path& folder) { return read_usage_state(folder).value_or(UsageState{}); }

Result<> save_usage_state(const Path& folder, const UsageState& state) {
  base::OrderedJson json{{"consent", base::or_null(state.consent)},
                         {"informed", state.informed},
                         {"install_id", state.install_id},
                         {"first_seen", state.first_seen}};
  if (!state.milestones.empty()) json["milestones"] = state.milestones;
  return platform::write_file(state_file(folder), base::pretty_json(json), {.create_folders = true});
}

namespace {

bool refused_in_this_run() {
  const std::lock_guard lock(process_state().lock);
  return process_state().refused;
}

}  // namespace

Consent usage_consent() {
  if (refused_in_this_run()) return Consent::refused;
  const auto folder = usage_dir();
  if (!folder) return Consent::undecided;
  const auto consent = load_usage_state(*folder).consent;
  return !consent ? Consent::undecided : *consent ? Consent::given : Consent::refused;
}

bool usage_enabled() {
  const auto folder = usage_dir();
  if (!folder || usage_opted_out() || refused_in_this_run()) return false;
  const UsageState state = load_usage_state(*folder);
  return state.consent.value_or(state.informed);
}

Result<> set_usage_consent(bool given) {
  {
    const std::lock_guard lock(process_state().lock);
    process_state().refused = !given;
  }
  const auto folder = usage_dir();
  if (!folder) return {};
  const auto lock = TRY(with_context(usage_lock(*folder), platform::path_text(*folder / "telemetry.lock")));
  // The user's answer counts even over a state file that cannot be read.
  UsageState state = load_usage_state(*folder);
  state.consent = given;
  TRY(with_context(save_usage_state(*folder, state), platform::path_text(state_file(*folder))));
  const Path events = events_file(*folder);
  if (!given && platform::path_exists(events))
    TRY(with_context(platform::remove_file(events), platform::path_text(events)));
  return {};
}

void mark_usage_informed() {
  const auto folder = usage_dir();
  if (!folder) return;
  const auto lock = usage_lock(*folder);
  if (!lock) return;
  auto state = read_usage_state(*folder);
  if (!state || state->informed) return;
  state->informed = true;
  (void)save_usage_state(*folder, *state);
}

void record_usage_event(UsageEvent event) {
  const auto folder = usage_dir();
  if (!folder || !usage_enabled()) return;
  const uint64_t now = usage_clock();

  const auto lock = usage_lock(*folder);
  if (!lock) return;
  auto state = read_usage_state(*folder);
  if (!state) return;
  std::vector<UsageLine> lines;
  if (!state->install_id.empty()) {
    if (events_over_limit(*folder)) return;
  } else {
    state->install_id = random_id();
    if (state->install_id.empty()) return;
    state->first_seen = utc_date(now);
    (void)save_usage_state(*folder, *state);
    if (events_over_limit(*folder)) return;
    lines.push_back(usage_event_line(UsageEvent::app_installed(), now));
  }

  if (event.kind == UsageEvent::Kind::milestone) {
    if (std::ranges::find(state->milestones, event.text) == state->milestones.end()) {
      state->milestones.push_back(event.text);
      (void)save_usage_state(*folder, *state);
      UsageLine line = usage_event_line(event, now);
      const auto first = days_from_date(state->first_seen);
      const auto today = days_from_date(utc_date(now));
      line.p["days"] = std::to_string(first && today && *today > *first ? *today - *first : 0);
      lines.push_back(std::move(line));
    }
  } else {
    lines.push_back(usage_event_line(event, now));
  }
  (void)append_usage_lines(*folder, lines);
}

UsageLine usage_event_line(const UsageEvent& event, uint64_t at) {
  const AppIdentity* app = registered_app();
  UsageLine line{.n = std::string(event_name(event)),
                 .t = at,
                 .l = launch_id(),
                 .av = app ? app->version : "unknown"};
  switch (event.kind) {
    case UsageEvent::Kind::update_offered:
    case UsageEvent::Kind::update_clicked: line.p["to"] = safe_version_text(event.text); break;
    case UsageEvent::Kind::custom:
      for (const auto& [key, value] : event.properties) line.p[key] = property_text(value);
      break;
    default: break;
  }
  return line;
}

const std::string& launch_id() {
  static const std::string id = random_id();
  return id;
}

std::optional<UsageLine> parse_usage_line(std::string_view text) {
  auto line = base::parse_record<UsageLine>(text);
  return line ? std::optional(*std::move(line)) : std::nullopt;
}

std::string write_usage_line(const UsageLine& line) {
  base::OrderedJson json{{"n", line.n}, {"t", line.t}, {"l", line.l}, {"av", line.av}};
  if (!line.p.empty()) json["p"] = line.p;
  return base::compact_json(json);
}

Result<> append_usage_lines(const Path& folder, const std::vector<UsageLine>& lines) {
  TRY(platform::create_folders(folder));
  const Path file = events_file(folder);
  for (const UsageLine& line : lines) {
    const auto appended = platform::append_to_file(file, write_usage_line(line) + "\n");
    if (!appended && !platform::path_exists(file)) return appended;
  }
  return {};
}

Result<> rewrite_usage_lines(const Path& folder, const std::vector<UsageLine>& lines) {
  if (lines.empty()) return platform::remove_file(events_file(folder));
  std::string text;
  for (const UsageLine& line : lines) text += write_usage_line(line) + "\n";
  return platform::write_file(events_file(folder), text, {.create_folders = true});
}

std::optional<UsageBatch> take_usage_events(const Path& folder, uint64_t now) {
  const auto lock = usage_lock(folder);
  if (!lock) return std::nullopt;
  const auto text = platform::read_text(events_file(folder));
  if (!text) return std::nullopt;
  size_t non_blank = 0;
  std::vector<UsageLine> kept = parse_usage_lines(*text, &non_blank);
  std::erase_if(kept, [&](const UsageLine& line) {
    const uint64_t until = line.t > std::numeric_limits<uint64_t>::max() - kKeptSeconds
                               ? std::numeric_limits<uint64_t>::max()
                               : line.t + kKeptSeconds;
    return until < now;
  });
  if (kept.size() != non_blank) (void)rewrite_usage_lines(folder, kept);

  const UsageState state = load_usage_state(folder);
  if (kept.empty() || state.install_id.empty()) return std::nullopt;
  UsageBatch batch{.install_id = state.install_id};
  size_t bytes = 0;
  for (UsageLine& line : kept) {
    if (batch.lines.size() == kBatchMostLines) break;
    bytes += write_usage_line(line).size() + 1;
    if (bytes > kBatchMostBytes && !batch.lines.empty()) break;
    batch.lines.push_back(std::move(line));
  }
  return batch;
}

void drop_sent_usage_events(const Path& folder, size_t count) {
  const auto lock = usage_lock(folder);
  if (!lock) return;
  const auto text = platform::read_text(events_file(folder));
  if (!text) return;
  std::vector<UsageLine> rows = parse_usage_lines(*text);
  rows.erase(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(std::min(count, rows.size())));
  (void)rewrite_usage_lines(folder, rows);
}

std::optional<int64_t> days_from_date(std::string_view text) {
  const auto first = base::split_once(text, "-");
  if (!first) return std::nullopt;
  const auto second = base::split_once(first->second, "-");
  if (!second) return std::nullopt;
  auto number = [](std::string_view part) {
    if (part.starts_with('+')) part.remove_prefix(1);
    return base::parse_integer<int64_t>(part);
  };
  const auto year = number(first->first);
  const auto month = number(second->first);
  const auto day = number(second->second);
  if (!year || !month || !day) return std::nullopt;
  const auto in = [](int64_t value, int64_t least, int64_t most) { return value >= least && value <= most; };
  if (!in(*year, int{std::chrono::year::min()}, int{std::chrono::year::max()}) || !in(*month, 1, 12) ||
      !in(*day, 1, 31)) {
    return std::nullopt;
  }
  const std::chrono::year_month_day date{std::chrono::year(static_cast<int>(*year)),
                                         std::chrono::month(static_cast<unsigned>(*month)),
                                         std::chrono::day(static_cast<unsigned>(*day))};
  if (!date.ok()) return std::nullopt;  // 2026-02-30
  return std::chrono::sys_days(date).time_since_epoch().count();
}

std::string utc_date(uint64_t seconds) {
  const std::chrono::sys_days day{std::chrono::days(seconds / 86'400)};
  return base::format_date(std::chrono::year_month_day(day));
}

std::string utc_timestamp(uint64_t seconds) {
  const std::chrono::sys_days day{std::chrono::days(seconds / 86'400)};
  return base::format_date_time({std::chrono::year_month_day(day), std::chrono::seconds(seconds % 86'400)},
                                "%Y-%m-%dT%H:%M:%SZ");
}

uint64_t usage_clock() { return static_cast<uint64_t>(std::max<int64_t>(platform::unix_seconds(), 0)); }

}  // namespace hearthframe
