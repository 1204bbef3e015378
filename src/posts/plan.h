#pragma once

// What the program knows about posts beyond their files: each blog draft's stage, and when drafts and
// network posts are to go out. Kept in .inkharbour/plan.json; every change is written at once, and
// fails rather than replace a file that cannot be read. Changes read the file again under the lock
// .inkharbour/plan.lock, as the window, an assistant's server and publish-due change it at once.

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/calendar.h"
#include "base/names.h"
#include "base/result.h"
#include "src/site/site_folders.h"

namespace inkharbour {

enum class Stage { idea, draft, review };
inline constexpr auto kStageNames = base::enum_names<Stage>("idea", "draft", "review");
inline constexpr auto kStageLabels = base::enum_names<Stage>("Idea", "Draft", "Review");
inline std::optional<Stage> parse_stage_name(std::string_view name) { return kStageNames.parse(name); }

/// One planned post.
struct Entry {
  Stage stage = Stage::draft;
  std::optional<std::string> publish_at;  ///< As format_local_date_time writes it; not checked here.

  bool operator==(const Entry&) const = default;
};

/// By language code, "/" and the post's `filename`.
using PlanEntries = std::map<std::string, Entry, std::less<>>;

struct Plan {
  PlanEntries drafts;
  std::array<PlanEntries, kNetworks.size()> networks;

  PlanEntries& of(Network network) { return networks[static_cast<size_t>(network)]; }
  const PlanEntries& of(Network network) const { return networks[static_cast<size_t>(network)]; }

  bool operator==(const Plan&) const = default;
};

Path plan_path(const Path& site);
/// Empty when the file is missing or cannot be read.
Plan load_plan(const Path& site);
/// The same without a copy: the plan as this process last read the file, while the file stays as it was.
std::shared_ptr<const Plan> load_shared_plan(const Path& site);
/// Fails, naming the file, when it exists but cannot be read: what the plan holds is then unknown.
Result<> check_plan(const Path& site);
/// Replaces the file. An empty plan creates none.
Result<> save_plan(const Plan& plan, const Path& site);

/// The default entry when the plan has none.
Entry plan_draft_entry(const Plan& plan, std::string_view lang, std::string_view filename);
/// The default entry says nothing, so storing it removes the key.
void plan_store_draft_entry(Plan& plan, std::string_view lang, std::string_view filename, Entry entry);
std::optional<std::string> plan_network_publish_at(const Plan& plan, Network network, std::string_view lang,
                                                   std::string_view filename);
std::optional<std::string> load_network_publish_at(const Path& site, Network network, std::string_view lang,
                                                   std::string_view filename);

Result<> update_plan_entry(const Path& site, std::string_view lang, std::string_view filename,
                           const std::function<void(Entry&)>& change);
Result<> plan_mark_idea(const Path& site, std::string_view lang, std::string_view filename);
Result<> plan_schedule_draft(const Path& site, std::string_view lang, std::string_view filename,
                             std::string_view publish_at);
Result<> plan_unschedule_draft(const Path& site, std::string_view lang, std::string_view filename);

/// Refuses a blog draft's publish time that is not to come: the scheduler would publish it on the spot.
Result<> check_time_to_come(const base::LocalDateTime& time);

struct PublishTimeChange {
  std::optional<std::string> publish_at;  ///< None clears the time.
};
/// Changes what is given and keeps the rest.
Result<> plan_set_draft_entry(const Path& site, std::string_view lang, std::string_view filename,
                              std::optional<Stage> stage, const std::optional<PublishTimeChange>& time);
/// No time removes the post from the plan.
Result<> plan_schedule_network_post(const Path& site, Network network, std::string_view lang,
                                    std::string_view filename, const std::optional<std::string>& publish_at);
/// Files every entry of one language under another code.
Result<> plan_rename_language(const Path& site, const std::string& old_code, const std::string& new_code);

// Publishing and deleting must not fail because of the plan, so these two report nothing.

void plan_forget_draft(const Path& site, std::string_view lang, std::string_view filename);
void plan_forget_network_post(const Path& site, Network network, std::string_view lang,
                              std::string_view filename);

/// The two halves of a key, as the file has them: see planned_draft_path before using them in a path.
struct PlanKey {
  std::string lang;
  std::string filename;

  auto operator<=>(const PlanKey&) const = default;
};
/// The entries whose time has come by `now`, the earliest first.
std::vector<PlanKey> due_plan_entries(const PlanEntries& entries, base::LocalDateTime now);
/// The queued file that a key names. None means the entry is stale: the site has no such language,
/// the name is no post's name, or the file is gone.
std::optional<Path> planned_draft_path(const ProjectConfig& config, const Path& site, const PlanKey& key);

}  // namespace inkharbour
