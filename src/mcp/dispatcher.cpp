#include "src/mcp/dispatcher.h"

#include <algorithm>

#include "src/library_mirror.h"
#include "src/mcp/arguments.h"
#include "src/mcp/posts/crossposting.h"
#include "src/mcp/posts/editing.h"
#include "src/mcp/posts/network_drafts.h"
#include "src/mcp/posts/planning.h"
#include "src/mcp/posts/publishing.h"
#include "src/mcp/posts/reading.h"
#include "src/mcp/posts/writing.h"
#include "src/mcp/project.h"
#include "src/mcp/repurpose.h"

namespace inkharbour::mcp {
namespace {

enum class Access { reads, writes };

struct Tool {
  std::string_view name;
  ToolOutcome (*run)(const Json& arguments);
  Access access;
};

/// The same names, in the same order, as in tool_list.
constexpr Tool kTools[] = {
    {"project", project, Access::reads},
    {"list_posts", list_posts, Access::reads},
    {"get_post", get_post, Access::reads},
    {"post_now", post_now, Access::reads},
    {"queue_post", queue_post, Access::writes},
    {"update_post", update_post, Access::writes},
    {"set_social", set_social, Access::writes},
    {"publish_post", publish_post, Access::writes},
    {"schedule_post", schedule_post, Access::writes},
    {"crosspost_post", crosspost_post, Access::writes},
    {"delete_post", delete_post, Access::writes},
    {"set_date", set_date, Access::writes},
    {"queue_linkedin", queue_on<Network::linkedin>, Access::writes},
    {"queue_x", queue_on<Network::x>, Access::writes},
    {"queue_instagram", queue_on<Network::instagram>, Access::writes},
    {"queue_tiktok", queue_on<Network::tiktok>, Access::writes},
    {"repurpose", repurpose, Access::writes},
};

}  // namespace

ToolOutcome handle_tool_call(const hearthframe::ToolCall& call) {
  const auto tool = std::ranges::find(kTools, call.name, &Tool::name);
  if (tool == std::end(kTools)) return fail("no tool " + call.name);
  if (tool->access == Access::reads) return tool->run(call.arguments);

  // Resolved first: the window may open another site while the tool runs.
  const auto site = resolve_site_folder(call.arguments);
  auto outcome = tool->run(call.arguments);
  if (outcome && site) mirror_posts_to_library(*site);
  return outcome;
}

}  // namespace inkharbour::mcp
