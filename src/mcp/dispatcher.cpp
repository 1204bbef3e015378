#include "src/mcp/dispatcher.h"

#include <algorithm>

#include "base/text.h"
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
#include "src/posts/file_moves.h"
#include "src/posts/library_mirror.h"
#include "src/site/build_rules.h"
#include "src/site/site_settings.h"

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

const Tool* find_tool(std::string_view name) {
  const auto* tool = std::ranges::find(kTools, name, &Tool::name);
  return tool == std::end(kTools) ? nullptr : tool;
}

ToolOutcome call_tool(const std::string& name, const Json& arguments) {
  const auto* tool = find_tool(name);
  if (!tool) return fail("no tool " + name);
  return tool->run(arguments);
}

}  // namespace

ToolOutcome handle_tool_call(const hearthframe::ToolCall& call) {
  const auto* tool = find_tool(call.name);
  // Resolved first: the window may open another site while the tool runs.
  const auto site = tool ? resolve_site_folder(call.arguments) : fail("no tool");
  // A server that was cut off, as when its assistant quit, may have left a move half done.
  if (site) finish_file_moves(*site);
  // Said in the answer, so that the assistant can tell the user what changed in their site's settings.
  const auto notes =
      site ? keep_inkharbour_out_of_build(*site, load_project_config(*site)) : std::vector<std::string>{};
  const auto noted = [&](ToolOutcome outcome) {
    auto* answer = outcome ? std::get_if<Json>(&*outcome) : nullptr;
    if (answer && answer->is_object() && !notes.empty()) (*answer)["site_notice"] = base::join(notes, " ");
    return outcome;
  };
  if (!tool || tool->access == Access::reads) return noted(call_tool(call.name, call.arguments));

  auto outcome = call_tool(call.name, call.arguments);
  if (outcome && site) mirror_posts_to_library(*site);
  return noted(std::move(outcome));
}

}  // namespace inkharbour::mcp
