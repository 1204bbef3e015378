#include "src/mcp/server.h"

#include <unistd.h>

#include <iostream>

#include "platform/pipes.h"

#include "platform/signals.h"
#include "src/mcp/dispatcher.h"
#include "src/mcp/posts/reading.h"
#include "src/mcp/tool_list.h"
#include "src/posts/post_cache.h"
#include "src/program/hearth.h"

namespace inkharbour {
namespace {

constexpr std::string_view kInstructions =
    "Inkharbour manages a website's blog as markdown files: drafts wait, per language, until they are "
    "published; LinkedIn, X, Instagram and TikTok posts are kept the same way, each on its own, not tied "
    "to a blog post. Some folders are kept for social posts only: project says so (blog: false). Start "
    "with project, which gives the site, its languages and its writing brief. Every tool takes an optional "
    "project, the absolute path of the site's folder, defaulting to the one open in Inkharbour; lang is a "
    "language code project lists; filename is the post's file name as list_posts gives it (my-post.md, "
    "my-post.mdx, or my-post/index.md). Inkharbour never posts to a network itself: post_now gives what "
    "posting takes, for posting in the user's browser with their yes. Ask the user before publishing, "
    "scheduling or deleting. Before calling these tools, read the inkharbour skill if one is available: it "
    "has the confirmation rules, defaults and report layouts that these instructions leave out.";

}  // namespace

void run_mcp_server() {
  // An assistant that stops listening must not end the process in the middle of its queued calls.
  platform::survive_closed_pipes();
  // Answers run to megabytes, and the assistant reads them as they come.
  platform::widen_pipe(STDOUT_FILENO);
  const hearthframe::McpServerInfo info{
      .name = kAppId,
      .version = app_version(),
      .instructions = kInstructions,
      .tools = mcp::tool_list(),
      .library_tools = true,
  };
  // Between calls, what the user changed in the site is read as it changes.
  const SitePostsKeptCurrent kept_current(mcp::prepare_post_lists);
  hearthframe::mcp_server_loop(info, mcp::handle_tool_call, std::cin, std::cout);
}

}  // namespace inkharbour
