#include "src/mcp/dispatcher.h"

#include "base/text.h"
#include "src/mcp/arguments.h"
#include "src/mcp/tool_list.h"
#include "src/posts/file_moves.h"
#include "src/posts/library_mirror.h"
#include "src/site/build_rules.h"
#include "src/site/site_settings.h"

namespace inkharbour::mcp {
namespace {

/// Said in the answer, so that the assistant can tell the user what changed in their site's settings.
void add_site_notice(ToolOutcome& outcome, const std::vector<std::string>& notes) {
  auto* answer = outcome ? std::get_if<Json>(&*outcome) : nullptr;
  if (answer && answer->is_object() && !notes.empty()) (*answer)["site_notice"] = base::join(notes, " ");
}

}  // namespace

ToolOutcome handle_tool_call(const hearthframe::ToolCall& call) {
  const auto* tool = hearthframe::find_tool(tool_list(), call.name);
  if (!tool) return fail("no tool " + call.name);
  // Resolved first: the window may open another site while the tool runs.
  const auto site = resolve_site_folder(call.arguments);
  // A server that was cut off, as when its assistant quit, may have left a move half done.
  if (site) finish_file_moves(*site);
  const auto notes =
      site ? keep_inkharbour_out_of_build(*site, load_project_config(*site)) : std::vector<std::string>{};
  auto outcome = tool->run(call.arguments);
  // So that the assistant's next call finds the change in the library too.
  if (tool->access == hearthframe::ToolAccess::writes && outcome && site) mirror_posts_to_library(*site);
  add_site_notice(outcome, notes);
  return outcome;
}

}  // namespace inkharbour::mcp
