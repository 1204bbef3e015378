#include "src/publishing/publish_due.h"

#include <algorithm>
#include <iostream>

#include "base/text.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "src/posts/library_mirror.h"
#include "src/posts/plan.h"
#include "src/posts/posts.h"
#include "src/publishing/checks.h"
#include "src/site/app_config.h"
#include "src/site/build_rules.h"
#include "src/site/site_bounds.h"
#include "src/site/site_settings.h"

namespace inkharbour {
namespace {

std::vector<PlanKey> due_drafts(const Path& site) {
  return due_plan_entries(load_shared_plan(site)->drafts, platform::local_now());
}

Result<platform::FileLock> lock_publishing(const Path& site) {
  const Path file = plan_path(site).replace_filename("publish.lock");
  return with_context(platform::try_lock_file(file), platform::path_text(file));
}

/// Why the draft must not go out unattended; nothing when it may.
std::vector<std::string> objections_to(const PlanKey& draft, const Path& site, const ProjectConfig& config) {
  const auto queue = blog_posts_for_lang(*load_shared_site_posts(site), draft.lang).queue;
  const auto post = std::ranges::find(queue, draft.filename, &Post::filename);
  if (post == queue.end()) return {"It is not among the site's drafts."};
  return problem_messages(check_post(*post, site, config));
}

Result<PublishOutcome> publish_checked(const PlanKey& draft, const Path& site, const ProjectConfig& config) {
  const auto objections = objections_to(draft, site, config);
  if (objections.empty()) return publish_post_file(site, draft.lang, draft.filename, config);
  (void)plan_unschedule_draft(site, draft.lang, draft.filename);
  return fail("held back and unscheduled: " + base::join(objections, " "));
}

std::vector<std::string> sites_named_by(std::optional<std::string_view> argument) {
  if (argument == "--all") return known_projects(load_app_config());
  const auto site = argument ? std::string(*argument) : load_app_config().project_path;
  if (!site || !platform::is_folder(*site)) return {};
  return {site_folder_path(*site)};
}

/// Prints what happened, and gives whether all of it went well.
bool report(const DueRun& run, std::string_view prefix) {
  bool ok = !run.unreadable;
  for (const std::string& note : run.notes) std::cout << prefix << note << std::endl;
  for (const FinishedMoves& finished : run.finished) {
    (finished.outcome ? std::cout : std::cerr) << prefix << describe_finished_moves(finished) << std::endl;
    ok = ok && finished.outcome;
  }
  if (run.skipped) std::cerr << prefix << kDueRunSkipped << '\n';
  if (run.unreadable) std::cerr << prefix << kDueRunUnreadable << run.unreadable->full() << '\n';
  for (const auto& [name, result] : run.drafts) {
    if (result) {
      std::cout << prefix << name << ": " << describe_publish_outcome(*result) << std::endl;
    } else {
      std::cerr << prefix << name << ": couldn't publish: " << result.error().full() << '\n';
    }
    ok = ok && result && result->commands_ok();
  }
  if (run.due_commands) {
    (run.due_commands->ok() ? std::cout : std::cerr)
        << prefix << describe_due_site_commands(*run.due_commands) << std::endl;
    ok = ok && run.due_commands->ok();
  }
  return ok;
}

}  // namespace

DueRun publish_due_posts(const Path& site) {
  DueRun run{.finished = finish_file_moves(site)};
  // A site of a generator Inkharbour does not know has nothing of its writing to publish; cron's runs
  // over every known site go on without an error for it.
  if (auto readable = check_site_files(site, true); !readable) {
    run.unreadable = std::move(readable).error();
    return run;
  }
  run.notes = keep_inkharbour_out_of_build(site, load_project_config(site));
  const auto due = due_drafts(site);
  if (due.empty() && !site_commands_due(site)) return run;
  const auto lock = lock_publishing(site);
  if (lock && !*lock) {
    run.skipped = true;
    return run;
  }

  const ProjectConfig config = load_project_config(site);
  for (const PlanKey& draft : due) {
    // An earlier draft's commands can take minutes, in which this one may be published or put off.
    if (std::ranges::count(due_drafts(site), draft) == 0) continue;
    const std::string name = draft.lang + "/" + draft.filename;
    if (planned_draft_path(config, site, draft)) {
      run.drafts.push_back({name, lock ? publish_checked(draft, site, config) : fail(lock.error())});
    } else {
      plan_forget_draft(site, draft.lang, draft.filename);
    }
  }
  // A draft published just now ran them already.
  if (lock && site_commands_due(site)) run.due_commands = run_due_site_commands(site, config);
  // A cron job's run leaves the library as the window would, which may not be open to mirror it.
  if (std::ranges::any_of(run.drafts, [](const auto& draft) { return draft.result.has_value(); }))
    mirror_posts_to_library(site);
  return run;
}

/// Why there is no site to work on.
std::string no_site_reason(std::optional<std::string_view> argument) {
  const bool folder_given = argument && argument != "--all" && !argument->empty();
  if (folder_given) {
    const std::string folder(*argument);
    if (!platform::path_exists(folder)) return folder + " does not exist";
    if (!platform::is_folder(folder)) return folder + " is not a folder";
  }
  // The user's settings name the sites, unless a folder was given.
  const auto settings = argument && argument != "--all" ? Result<>() : check_app_config();
  return settings ? "give the site's folder or --all, or open a site in Inkharbour first" : settings.error().full();
}

int publish_due(std::optional<std::string_view> argument) {
  const auto sites = sites_named_by(argument);
  for (const std::string& site : sites) {
    if (auto can_be = check_site_folder(site); !can_be) {
      std::cerr << "inkharbour publish-due: " << can_be.error().full() << '\n';
      return 2;
    }
  }
  if (sites.empty()) {
    std::cerr << "inkharbour publish-due: " << no_site_reason(argument) << '\n';
    return 2;
  }
  bool ok = true;
  for (const std::string& site : sites) {
    const std::string prefix = sites.size() > 1 ? read_site_name(site) + ": " : "";
    ok &= report(publish_due_posts(site), prefix);
  }
  return ok ? 0 : 1;
}

}  // namespace inkharbour
