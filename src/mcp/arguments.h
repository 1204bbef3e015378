#pragma once

// Readers of the arguments that many tools share. A tool is a function
// `ToolOutcome some_tool(const Json& arguments)` with a row in tool_list.cpp; it calls the readers in
// its own order and stops at the first error. Unless a reader says otherwise, an argument of another
// JSON type than the expected one counts as not given.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json_fwd.h"
#include "hearthframe/src/mcp.h"
#include "hearthframe/src/mcp_arguments.h"
#include "src/site/app_config.h"
#include "src/site/post_dates.h"
#include "src/site/project_config.h"
#include "src/site/site_folders.h"

namespace inkharbour::mcp {

using base::Json;
using hearthframe::count_arg;
using hearthframe::optional_str_arg;
using hearthframe::required_str_arg;
using hearthframe::ToolOutcome;

/// The network a post is for; none for a blog post.
using PostKind = std::optional<Network>;
/// "blog", or the network's name.
std::string_view kind_name(PostKind kind);
std::optional<Network> parse_network_name(std::string_view name);

/// Which of a kind's two folders a post lies in.
enum class Place { queue, published };
inline constexpr auto kPlaceNames = base::enum_names<Place>("queue", "published");

/// What most tools begin with: `project` and `lang`.
struct SiteArgs {
  Path site;
  ProjectConfig config;
  std::string lang;
};
Result<SiteArgs> read_site_args(const Json& arguments);

/// One post, named by `project`, `lang`, `filename` and `kind`.
struct PostArgs : SiteArgs {
  std::string filename;
  PostKind kind;
};
Result<PostArgs> read_post_args(const Json& arguments);
/// For the tools that take no `kind`.
Result<PostArgs> read_blog_post_args(const Json& arguments);

/// The user's settings, with the accounts' secrets when a prompt is given. Fails, naming the file, when
/// it cannot be read: its defaults would name no site, no account and another region.
Result<AppConfig> readable_app_config(std::optional<platform::KeyringPrompt> prompt = std::nullopt);

/// `project`, else the site open in the window: an existing folder, normalised, whose settings and plan
/// can be read, and whose generator Inkharbour knows unless `generator_unknown_allowed`.
Result<Path> resolve_site_folder(const Json& arguments, bool generator_unknown_allowed = false);
/// `lang`, in any letter case, as the site's settings spell it.
Result<std::string> lang_arg(const Json& arguments, const ProjectConfig& config);
/// `filename`: my-post.md or my-post/index.md, never a name that leads out of its folder.
Result<std::string> filename_arg(const Json& arguments);
Result<PostKind> read_kind_arg(const Json& arguments);
Result<Place> where_arg(const Json& arguments, Place fallback = Place::queue);
/// `media`: absolute paths and bare file names. Any other type than a list or null is an error.
Result<std::optional<std::vector<Path>>> media_list_arg(const Json& arguments);

Result<std::optional<PostMoment>> optional_date_arg(const Json& arguments, std::string_view name);
/// Only the JSON value true counts.
bool flag_arg(const Json& arguments, std::string_view name);

}  // namespace inkharbour::mcp
