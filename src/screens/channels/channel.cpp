/*
 * Keeps a network's selected post in step with the loaded posts by looking it up again by its
 * path.
 */
#include "src/screens/channels/channel.h"

#include <algorithm>

namespace inkharbour {
namespace {

// The result points into `posts`, so it must not be kept beyond the next change of them.
const NetworkPost* find_post(const NetworkPosts& posts, const Path& path) {
  for (const auto* list : {&posts.queue, &posts.published}) {
    const auto found = std::ranges::find(*list, path, &NetworkPost::path);
    if (found != list->end()) return &*found;
  }
  return nullptr;
}

}  // namespace

const NetworkPost* shown_network_post(const AppState& app, Network network) {
  const auto& selected = app.selected_network_post.read();
  if (!selected) return nullptr;
  return find_post(network_posts_for_lang(app.posts.read(), network, selected->lang), selected->path);
}

bool is_selected_network_post(const AppState& app, const Path& path) {
  const auto& selected = app.selected_network_post.read();
  return selected && selected->path == path;
}

void reselect_network_post(const AppState& app, const Path& path, Network network, std::string_view lang) {
  reload_posts(app);
  // Looked up after the reload, or a file created just now would not be found and nothing would be
  // selected.
  const NetworkPost* post = find_post(network_posts_for_lang(app.posts.peek(), network, lang), path);
  app.selected_network_post.set(post ? std::optional(*post) : std::nullopt);
}

}  // namespace inkharbour
