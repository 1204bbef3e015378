#include "src/screens/select_post.h"

#include <fmt/core.h>

#include <algorithm>

#include "base/text.h"
#include "hearthframe/src/library/file_lookup.h"
#include "platform/files.h"

namespace inkharbour {
namespace {

Path comparable(std::string_view path) { return platform::normalize(base::replace_all(path, "\\", "/")); }

/// The folder that holds a network's queue and published folders.
Path grandparent(const Path& path) { return path.parent_path().parent_path(); }

/// The post at `path`, else the first one of its name that `may_have_moved`.
template <class AnyPost, class Predicate>
const AnyPost* find_post(const std::vector<const AnyPost*>& posts, const Path& path,
                         Predicate may_have_moved) {
  const std::string name = platform::file_name_of(path);
  auto found =
      std::ranges::find(posts, path, [](const AnyPost* post) { return comparable(post->path.native()); });
  if (found == posts.end()) {
    found = std::ranges::find_if(
        posts, [&](const AnyPost* post) { return post->filename == name && may_have_moved(*post); });
  }
  return found == posts.end() ? nullptr : *found;
}

template <class AnyPost>
void renew_selection(const webui::Signal<std::optional<AnyPost>>& selection,
                     const std::vector<const AnyPost*>& posts, const Path& path) {
  if (!selection.peek() || selection.peek()->path != path) return;
  const auto found = std::ranges::find(posts, path, &AnyPost::path);
  if (found != posts.end()) selection.set(**found);
}

}  // namespace

void open_blog_post(const Workspace& workspace, const Post& post) {
  workspace.layout.lang.set(post.lang);
  workspace.app.selected_post.set(post);
  workspace.app.editing.set(true);
  workspace.app.tab.set(Tab::blog);
}

void open_network_post(const AppState& app, const NetworkPost& post) {
  app.tab.set(network_tab(post.network));
  app.selected_network_post.set(post);
}

bool select_post_by_path(const Workspace& workspace, std::string_view path) {
  const SitePosts& posts = workspace.app.posts.peek();
  const Path wanted = comparable(path);

  // Network posts first: one is often named like the blog post it announces, and its folder tells it apart.
  const NetworkPost* network_post =
      find_post(each_network_post(posts), wanted, [&](const NetworkPost& candidate) {
        return grandparent(comparable(candidate.path.native())) == grandparent(wanted);
      });
  if (network_post) {
    open_network_post(workspace.app, *network_post);
    return true;
  }
  // A file that is still there has not moved, and may be another site's post of the same name.
  const Post* post = find_post(each_blog_post(posts), wanted, [&](const Post& candidate) {
    return !platform::path_exists(wanted) || hearthframe::library::same_file_path(wanted, candidate.path);
  });
  if (!post) return false;
  open_blog_post(workspace, *post);
  return true;
}

void open_library_post(const Workspace& workspace, std::string_view path) {
  if (select_post_by_path(workspace, path)) return;
  workspace.layout.notice.set(fmt::format("{} isn't among this site's posts: open its site first.", path));
}

void reload_changed_post(const AppState& app, const Path& path) {
  reload_posts(app);
  renew_selection(app.selected_post, each_blog_post(app.posts.peek()), path);
  renew_selection(app.selected_network_post, each_network_post(app.posts.peek()), path);
}

}  // namespace inkharbour
