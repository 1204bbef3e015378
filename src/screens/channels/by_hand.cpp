#include "src/screens/channels/by_hand.h"

#include <fmt/core.h>

#include "base/text.h"
#include "hearthframe/src/open.h"
#include "src/site/network_rules.h"
#include "src/posts/post_media.h"
#include "src/screens/helpers.h"

namespace inkharbour {
namespace {

bool show_first_media(const NetworkPost& post) {
  if (post.media.empty()) return false;
  const auto file = post_media_path(post.path, post.media.front());
  return file && hearthframe::show_in_folder(*file);
}

}  // namespace

std::string post_now_by_hand(const NetworkPost& post) {
  // Or the user would paste whatever was on the clipboard before.
  if (const auto copied = copy_for_pasting(base::trim(post.body)); !copied) return copied.error().full();

  const std::string_view name = kNetworkLabels[post.network];
  if (!hearthframe::open_url(compose_url(post.network)))
    return fmt::format("Text copied. Open {} in your browser and paste it.", name);
  if (show_first_media(post)) {
    return fmt::format(
        "Text copied and {} opened: paste the text, drag in the {} selected in its folder, post, "
        "then Mark as posted.",
        name, post.media.size() == 1 ? "file" : "files");
  }
  if (is_caption_network(post.network))
    return fmt::format("Text copied and {} opened, but the post has no photo or video yet.", name);
  return fmt::format("Text copied and {} opened: paste it, post, then Mark as posted.", name);
}

Result<> open_with_shell(std::string_view target) {
  if (hearthframe::open_url(target)) return {};
  return hearthframe::open_folder(target);
}

Result<> copy_for_pasting(std::string_view text) {
  return with_context(copy_to_clipboard(std::string(text)), "Couldn't copy");
}

}  // namespace inkharbour
