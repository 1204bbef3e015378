/*
 * Reads, changes and writes the plan file. Readers share one parsed copy per process, while
 * changes parse into a copy of their own and write the whole file back. Functions that take a site
 * and report a result go through `change_plan`, which holds the lock from the read to the write;
 * the forgetting ones go through `forget_entry`, which does the same but keeps failures to itself.
 * Functions that take a `Plan` only work on what the caller has loaded. For publishing,
 * `due_plan_entries` picks keys by time and `planned_draft_path` then turns a blog draft's key
 * into a file.
 */
#include "src/posts/plan.h"

#include <algorithm>

#include "base/json.h"
#include "base/text.h"
#include "platform/clock.h"
#include "platform/file_versions.h"
#include "platform/files.h"
#include "src/posts/plan_reading.h"
#include "src/site/post_dates.h"
#include "src/site/post_names.h"
#include "src/site/site_folders.h"

namespace inkharbour {

namespace {

using base::OrderedJson;

// "en" and "trip.md" give "en/trip.md"; `due_plan_entries` splits the key at the slash again.
std::string key_of(std::string_view lang, std::string_view filename) {
  return std::string(lang).append("/").append(filename);
}

/// The same for a look-up, in room kept by the thread: a load looks up every draft of the site.
std::string_view looked_up_key(std::string_view lang, std::string_view filename) {
  // The view returned points into this one string, so the thread's next look-up overwrites it: use
  // it at once and never store it. Keys that go into a map come from `key_of`.
  thread_local std::string key;
  key.assign(lang).append("/").append(filename);
  return key;
}

OrderedJson entries_json(const PlanEntries& entries) {
  // The keys are unique already, and adding by key would search all earlier ones each time.
  OrderedJson::object_t members;
  members.reserve(entries.size());
  // The map runs in key order, so the file is sorted, which lets `read_entries` add each entry at
  // the end.
  for (const auto& [key, entry] : entries) {
    auto& fields = members.emplace_back(key, OrderedJson::object()).second;
    // Defaults are left out, as a reader that finds no such field keeps the one `Entry` starts
    // with. A draft with only a time is written with `publish_at` alone.
    if (entry.stage != Stage::draft) fields["stage"] = kStageNames[entry.stage];
    if (entry.publish_at) fields["publish_at"] = *entry.publish_at;
  }
  return members;
}

Result<Plan> parse_plan_file(const Path& path) {
  const auto text = TRY(platform::read_text_if_exists(path));
  // A blank file has no entries to lose.
  if (!text || base::is_blank(*text)) return Plan{};
  return parse_plan(*text);
}

/// Every tool call checks the plan, and a plan may hold thousands of entries.
std::shared_ptr<const Result<Plan>> shared_plan(const Path& site) {
  // The whole result is kept, a failure included, so `check_plan` can still report what
  // `load_shared_plan` turns into an empty plan.
  static platform::FileMemo<Result<Plan>> plans;
  const Path path = plan_path(site);
  return plans.get(path, [&] { return parse_plan_file(path); });
}

Result<Plan> read_plan(const Path& site) { return *shared_plan(site); }

Result<Plan> read_plan_naming_it(const Path& site) {
  return with_context(read_plan(site), platform::path_text(plan_path(site)) + " can't be read");
}

Path plan_lock_path(const Path& site) { return inkharbour_folder(site) / "plan.lock"; }

/// Read again under the lock, so that two processes changing the plan at once both have their way.
Result<> change_plan(const Path& site, const std::function<void(Plan&)>& change) {
  if (!platform::path_exists(plan_path(site))) {
    // A site without a plan gets no folder for a change that leaves it so.
    Plan empty;
    // With no file yet, `change` is tried on an empty plan and, if that leaves something to store,
    // runs again below on the plan read under the lock. It must therefore do nothing beyond the
    // plan it is given, and must not move from what it captures.
    change(empty);
    if (empty == Plan{}) return {};
  }
  // Held until the function returns, so the save is covered too.
  const auto lock = TRY(with_context(platform::lock_file(plan_lock_path(site)),
                                     platform::path_text(plan_lock_path(site))));
  // A failed read returns here, before the save. `load_plan` would give an empty plan instead, and
  // saving that would wipe every entry.
  auto plan = TRY(read_plan_naming_it(site));
  change(plan);
  return save_plan(plan, site);
}

/// Removes an entry, and writes only when there was one. A plan that cannot be read is left alone.
void forget_entry(const Path& site, const std::function<bool(Plan&)>& erase) {
  if (!platform::path_exists(plan_path(site))) return;
  const auto lock = platform::lock_file(plan_lock_path(site));
  // Without the lock the entry simply stays; once its file has left the queue,
  // `planned_draft_path` gives none for it.
  if (!lock) return;
  auto plan = read_plan(site);
  if (plan && erase(*plan)) (void)save_plan(*plan, site);
}

}  // namespace

Path plan_path(const Path& site) { return inkharbour_folder(site) / "plan.json"; }

Plan load_plan(const Path& site) { return *load_shared_plan(site); }

std::shared_ptr<const Plan> load_shared_plan(const Path& site) {
  static const auto empty = std::make_shared<const Plan>();
  auto plan = shared_plan(site);
  if (!*plan) return empty;
  const Plan* read = &**plan;
  // Points at the plan inside the result but shares ownership of the whole result, so the plan
  // lives as long as the caller holds the pointer.
  return std::shared_ptr<const Plan>(std::move(plan), read);
}

Result<> check_plan(const Path& site) {
  if (const auto plan = shared_plan(site); !*plan) {
    return fail(plan->error().context(platform::path_text(plan_path(site)) + " can't be read"));
  }
  return {};
}

Result<> save_plan(const Plan& plan, const Path& site) {
  const Path path = plan_path(site);
  // Only a missing file is left missing. When the last entry is removed from an existing file, the
  // empty plan must be written, or the entry would be back at the next load.
  if (plan == Plan{} && !platform::path_exists(path)) return {};
  OrderedJson file;
  file["drafts"] = entries_json(plan.drafts);
  for (Network network : kNetworks) {
    if (!plan.of(network).empty()) file[std::string(kNetworkNames[network])] = entries_json(plan.of(network));
  }
  return with_context(platform::write_file(path, base::pretty_json(file), {.create_folders = true}),
                      platform::path_text(path));
}

Entry plan_draft_entry(const Plan& plan, std::string_view lang, std::string_view filename) {
  const auto found = plan.drafts.find(looked_up_key(lang, filename));
  return found == plan.drafts.end() ? Entry{} : found->second;
}

void plan_store_draft_entry(Plan& plan, std::string_view lang, std::string_view filename, Entry entry) {
  // Unscheduling a draft whose stage is `draft` leaves nothing to say, so its key goes; one at
  // stage `idea` keeps its key and loses only the time.
  if (entry == Entry{}) {
    plan.drafts.erase(key_of(lang, filename));
  } else {
    plan.drafts[key_of(lang, filename)] = std::move(entry);
  }
}

std::optional<std::string> plan_network_publish_at(const Plan& plan, Network network, std::string_view lang,
                                                   std::string_view filename) {
  const auto& entries = plan.of(network);
  const auto found = entries.find(looked_up_key(lang, filename));
  // None both for a post that is not in the plan and for an entry without a time.
  return found == entries.end() ? std::nullopt : found->second.publish_at;
}

std::optional<std::string> load_network_publish_at(const Path& site, Network network, std::string_view lang,
                                                   std::string_view filename) {
  return plan_network_publish_at(load_plan(site), network, lang, filename);
}

Result<> update_plan_entry(const Path& site, std::string_view lang, std::string_view filename,
                           const std::function<void(Entry&)>& change) {
  return change_plan(site, [&](Plan& plan) {
    // `change` starts from the present entry, so the fields it does not touch are kept: marking an
    // idea leaves its time alone.
    Entry entry = plan_draft_entry(plan, lang, filename);
    change(entry);
    plan_store_draft_entry(plan, lang, filename, std::move(entry));
  });
}

Result<> plan_mark_idea(const Path& site, std::string_view lang, std::string_view filename) {
  return update_plan_entry(site, lang, filename, [](Entry& entry) { entry.stage = Stage::idea; });
}

Result<> plan_schedule_draft(const Path& site, std::string_view lang, std::string_view filename,
                             std::string_view publish_at) {
  return update_plan_entry(site, lang, filename, [&](Entry& entry) { entry.publish_at = publish_at; });
}

Result<> plan_unschedule_draft(const Path& site, std::string_view lang, std::string_view filename) {
  return update_plan_entry(site, lang, filename, [](Entry& entry) { entry.publish_at.reset(); });
}

Result<> check_time_to_come(const base::LocalDateTime& time) {
  // The plan keeps the minute: one that has begun has come.
  const base::LocalDateTime minute{time.date, std::chrono::floor<std::chrono::minutes>(time.time)};
  // At 10:30:20, a time of 10:30:45 is cut to 10:30:00 and refused, though it is 25 seconds ahead;
  // 10:31 passes.
  if (minute > platform::local_now()) return {};
  return fail("Pick a time to come: a draft scheduled in the past is published right away.");
}

Result<> plan_set_draft_entry(const Path& site, std::string_view lang, std::string_view filename,
                              std::optional<Stage> stage, const std::optional<PublishTimeChange>& time) {
  return update_plan_entry(site, lang, filename, [&](Entry& entry) {
    if (stage) entry.stage = *stage;
    // There are two levels of none here: no `time` keeps the stored one, while a `time` whose
    // `publish_at` is empty clears it.
    if (time) entry.publish_at = time->publish_at;
  });
}

Result<> plan_schedule_network_post(const Path& site, Network network, std::string_view lang,
                                    std::string_view filename, const std::optional<std::string>& publish_at) {
  return change_plan(site, [&](Plan& plan) {
    if (publish_at) {
      // Replaces the whole entry, so its stage goes back to the default and is not written.
      plan.of(network)[key_of(lang, filename)] = Entry{.publish_at = publish_at};
    } else {
      plan.of(network).erase(key_of(lang, filename));
    }
  });
}

Result<> plan_rename_language(const Path& site, const std::string& old_code, const std::string& new_code) {
  // Drafts and networks are renamed in one change, so the file is written once, with both done.
  return change_plan(site, [&](Plan& plan) {
    rename_language_in_keys(plan.drafts, old_code, new_code);
    for (PlanEntries& entries : plan.networks) rename_language_in_keys(entries, old_code, new_code);
  });
}

void plan_forget_draft(const Path& site, std::string_view lang, std::string_view filename) {
  forget_entry(site, [&](Plan& plan) { return plan.drafts.erase(key_of(lang, filename)) > 0; });
}

void plan_forget_network_post(const Path& site, Network network, std::string_view lang,
                              std::string_view filename) {
  forget_entry(site, [&](Plan& plan) { return plan.of(network).erase(key_of(lang, filename)) > 0; });
}

std::vector<PlanKey> due_plan_entries(const PlanEntries& entries, base::LocalDateTime now) {
  std::vector<std::pair<base::LocalDateTime, PlanKey>> due;
  for (const auto& [key, entry] : entries) {
    const auto time = parse_local_date_time(entry.publish_at.value_or(""));
    const auto halves = base::split_once(key, "/");
    // An unreadable time or a key that does not split is passed over, so one bad entry does not
    // hold up the others. A time equal to `now` is due.
    if (!time || *time > now || !halves) continue;
    due.emplace_back(*time, PlanKey{std::string(halves->first), std::string(halves->second)});
  }
  // Pairs compare by time first, then by language and filename, so entries due at the same minute
  // come in a fixed order.
  std::ranges::sort(due);
  std::vector<PlanKey> keys;
  for (auto& [time, key] : due) keys.push_back(std::move(key));
  return keys;
}

std::optional<Path> planned_draft_path(const ProjectConfig& config, const Path& site, const PlanKey& key) {
  const auto langs = site_languages(config.content_paths);
  // A key is whatever text the file holds, so both halves are checked before they become part of a
  // path.
  if (std::ranges::find(langs, key.lang) == langs.end() || !is_post_name(key.filename)) return std::nullopt;
  Path path = language_folders(config, site, key.lang).queue / key.filename;
  if (!platform::is_file(path)) return std::nullopt;
  return path;
}

}  // namespace inkharbour
