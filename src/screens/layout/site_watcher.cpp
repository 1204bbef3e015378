#include "src/screens/layout/site_watcher.h"

#include "base/json.h"
#include "base/text.h"
#include "hearthframe/src/handoff.h"
#include "platform/files.h"
#include "src/posts/file_moves.h"
#include "src/posts/library_mirror.h"
#include "src/posts/site_stamps.h"
#include "src/program/hearth.h"
#include "src/publishing/drafts_apart.h"
#include "src/publishing/site_files.h"
#include "src/screens/select_post.h"
#include "src/site/build_rules.h"

namespace inkharbour {
namespace {

using namespace webui;

constexpr std::chrono::seconds kPause{2};

struct SiteScan {
  std::string site;
  std::vector<FileStamp> stamps;
  std::optional<platform::FileInfo> settings;  ///< Which the stamps leave out, as a load reads it anyway.

  bool operator==(const SiteScan&) const = default;
};

std::optional<std::string> take_path_to_open() {
  const auto request = hearthframe::handoff_take(kAppId, "open");
  return request ? base::text_member(*request, "open") : std::nullopt;
}

Task<> take_handoffs(Workspace workspace) {
  // While the repurpose window is busy with one recording, the next waits in its file.
  if (!workspace.layout.repurpose_open.peek()) {
    const auto request = AWAIT(blocking([] { return read_repurpose_handoff(); }));
    if (request) {
      workspace.layout.repurpose_request.set(request);
      workspace.layout.repurpose_open.set(true);
    }
  }
  const auto path = AWAIT(blocking([] { return take_path_to_open(); }));
  if (path) open_library_post(workspace, *path);
}

}  // namespace

void check_open_site_files(const Workspace& workspace) {
  const Path site = workspace.app.config.peek().project_path.value_or("");
  const auto readable = check_site_files(site);
  const std::string problem = readable ? "" : readable.error().full();
  if (workspace.layout.site_problem.peek() != problem) workspace.layout.site_problem.set(problem);
  const auto config = load_project_config(site);
  // Of this site only: another's advice must not stay when this one's files can't be read.
  const auto advice = readable ? drafts_in_build_notice(config).value_or("") : std::string();
  if (workspace.layout.site_advice.peek() != advice) workspace.layout.site_advice.set(advice);
  if (!readable) return;
  const auto notes = keep_inkharbour_out_of_build(site, config);
  if (!notes.empty()) workspace.layout.notice.set(base::join(notes, " "));
}

Task<> open_post_from_handoff_task(Workspace workspace) {
  const AppState& app = workspace.app;
  SiteScan previous;
  while (true) {
    AWAIT(sleep_for(kPause));
    const std::optional<std::string> site = app.config.peek().project_path;
    if (!site) continue;
    // Whatever a process that was cut off left half done is finished first, and then seen.
    SiteScan scan = AWAIT(blocking([site] {
      finish_file_moves(*site);
      return SiteScan{*site, site_file_stamps(*site), platform::file_info(project_config_path(*site))};
    }));
    if (app.config.peek().project_path != site) continue;

    // Also in the first cycle, since files may have changed after the window read them; and before the
    // hand-offs, which may name a post that was only just written.
    std::optional<SitePosts> loaded;
    if (scan != previous) {
      loaded = load_site_posts(*site);
      check_open_site_files(workspace);
    }
    if (loaded && *loaded != app.posts.peek()) app.posts.set(*loaded);

    AWAIT(take_handoffs(workspace));
    if (loaded) AWAIT(blocking([site, posts = std::move(*loaded)] { sync_media_library(*site, posts); }));
    previous = std::move(scan);
  }
}

}  // namespace inkharbour
