/*
 * Reminds of the loaded network posts whose time has come and publishes the due drafts of each
 * known site in turn, over and over. scheduled_publish_task holds what was told already, reminders
 * by post path and failures by site, and lends it to the helpers, so that this memory lasts as
 * long as the task. What they report goes into the layout's notice, a single text that each new
 * message replaces, which is why repeated ones are held back.
 */
#include "src/screens/layout/scheduler.h"

#include <fmt/core.h>

#include <map>
#include <set>

#include "base/text.h"
#include "hearthframe/src/restart_guard.h"
#include "platform/clock.h"
#include "src/publishing/publish_due.h"
#include "src/site/site_settings.h"

namespace inkharbour {
namespace {

using namespace webui;

constexpr std::chrono::seconds kPause{30};

void remind_of_due_posts(const Workspace& workspace, std::set<Path>& reminded) {
  std::vector<const NetworkPost*> fresh;
  for (const NetworkPost* post : due_network_posts(workspace.app.posts.peek(), platform::local_now())) {
    // The insert succeeds once per path, so a post counts as fresh in one round only. With three
    // fresh posts the first is named and " (and 2 more)" follows.
    if (reminded.insert(post->path).second) fresh.push_back(post);
  }
  if (fresh.empty()) return;
  const std::string more = fresh.size() > 1 ? fmt::format(" (and {} more)", fresh.size() - 1) : "";
  workspace.layout.notice.set(fmt::format("Time to post on {}: {}{}. Post now is in its preview.",
                                          kNetworkLabels[fresh.front()->network], fresh.front()->topic,
                                          more));
}

std::vector<std::string> scheduled_publish_messages(std::string_view prefix, const DueRun& run) {
  std::vector<std::string> lines;
  for (const auto& finished : run.finished)
    lines.push_back(fmt::format("{}{}", prefix, describe_finished_moves(finished)));
  if (run.skipped) lines.push_back(fmt::format("{}Scheduled publishing {}", prefix, kDueRunSkipped));
  if (run.unreadable) {
    lines.push_back(
        fmt::format("{}Scheduled publishing: {}{}", prefix, kDueRunUnreadable, run.unreadable->full()));
  }
  for (const auto& [name, result] : run.drafts) {
    lines.push_back(result ? fmt::format("{}Scheduled: {}", prefix, describe_publish_outcome(*result))
                           : fmt::format("{}Scheduled {} couldn't be published: {}", prefix, name,
                                         result.error().full()));
  }
  if (run.due_commands)
    lines.push_back(fmt::format("{}{}", prefix, describe_due_site_commands(*run.due_commands)));
  return lines;
}

/// By site, the reason last given why none of its drafts could be published.
using UnreadableSites = std::map<std::string, std::string>;

/// Every 30 seconds would hide whatever else there is to say, so each reason is told once.
bool is_news(UnreadableSites& told, const std::string& site, const DueRun& run) {
  // A run without this failure forgets the old reason, so the same one is told again if it comes
  // back later.
  if (!run.unreadable) return told.erase(site), true;
  const std::string reason = run.unreadable->full();
  if (told[site] == reason) return false;
  told[site] = reason;
  return true;
}

void report_due_run(const Workspace& workspace, const std::string& site, const DueRun& run,
                    UnreadableSites& told) {
  const bool news = is_news(told, site, run);
  // A reason told before silences the run, except when moves were finished or site commands ran:
  // those are reported in any case.
  if (run.finished.empty() && !run.due_commands &&
      (!news || (run.drafts.empty() && !run.skipped && !run.unreadable)))
    return;
  // Asked only now: the user may have switched sites while the site's commands ran.
  const bool is_open = workspace.app.config.peek().project_path == site;
  const std::string prefix = is_open ? "" : read_site_name(site) + ": ";
  workspace.layout.notice.set(base::join(scheduled_publish_messages(prefix, run), " "));
  if (is_open) reload_posts(workspace.app);
}

}  // namespace

// The pointers lead into `posts`, so they must not be used once it has changed.
std::vector<const NetworkPost*> due_network_posts(const SitePosts& posts, base::LocalDateTime now) {
  std::vector<const NetworkPost*> due;
  for (const auto& lang : posts.langs) {
    for (Network network : kNetworks) {
      for (const NetworkPost& post : network_posts_for_lang(posts, network, lang).queue) {
        const auto moment = parse_post_date(post.publish_at.value_or(""));
        // A post set for exactly `now` is due already; one whose date gives no moment is passed
        // over.
        if (moment && *moment <= PostMoment{now.date, now.time}) due.push_back(&post);
      }
    }
  }
  return due;
}

Task<> scheduled_publish_task(Workspace workspace) {
  std::set<Path> reminded;
  UnreadableSites told;
  while (true) {
    remind_of_due_posts(workspace, reminded);
    // Taken anew each round, so that sites added meanwhile are included, and held as a copy,
    // because the settings can change while a site's run is awaited.
    const std::vector<std::string> sites = known_projects(workspace.app.config.peek());
    for (const std::string& site : sites) {
      const DueRun run = AWAIT(
          blocking([site, running = hearthframe::hold_off_restart()] { return publish_due_posts(site); }));
      report_due_run(workspace, site, run, told);
    }
    // The pause starts after the last site, so rounds begin 30 seconds apart plus the time that
    // the publishing takes.
    AWAIT(sleep_for(kPause));
  }
}

}  // namespace inkharbour
