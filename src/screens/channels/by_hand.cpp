/*
 * Hands a post over to the user, who posts it in the browser. The text goes to the clipboard
 * first, then a background task opens the network's page and shows the media, and one line in
 * `note` says what is left to do. The same file opens links and files, and reports their errors in
 * a status cell.
 */
#include "src/screens/channels/by_hand.h"

#include <fmt/core.h>

#include "base/text.h"
#include "platform/files.h"
#include "hearthframe/src/open.h"
#include "hearthframe/src/ui/opening.h"
#include "src/posts/post_media.h"
#include "src/screens/helpers.h"
#include "src/site/network_rules.h"
#include "webui/task.h"

namespace inkharbour {
namespace {

/// What the user is to do next, with the text on the clipboard. Waits for the desktop.
std::string open_for_posting(const NetworkPost& post) {
  const std::string_view name = kNetworkLabels[post.network];
  // The text is already copied by now, so a browser that fails to open still leaves the user a way
  // to post by hand.
  if (const auto opened = hearthframe::open_url(compose_url(post.network)); !opened) {
    return fmt::format("{}. The text is copied: open {} in your browser and paste it.", opened.error().full(),
                       name);
  }
  // Only the first file is looked up and shown, while the wording follows the count: "file" for
  // one, "files" for three.
  const auto media = post.media.empty() ? std::nullopt : post_media_path(post.path, post.media.front());
  if (media && platform::path_exists(*media)) {
    if (const auto shown = hearthframe::show_in_folder(*media); !shown) {
      return fmt::format("Text copied and {} opened, but: {}. Paste the text, add the media yourself, post, "
                         "then Mark as posted.",
                         name, shown.error().full());
    }
    return fmt::format(
        "Text copied and {} opened: paste the text, drag in the {} selected in its folder, post, "
        "then Mark as posted.",
        name, post.media.size() == 1 ? "file" : "files");
  }
  // Reached when no media is listed and also when the listed file is not on the disk. Only caption
  // networks are told of it.
  if (is_caption_network(post.network))
    return fmt::format("Text copied and {} opened, but the post has no photo or video yet.", name);
  return fmt::format("Text copied and {} opened: paste it, post, then Mark as posted.", name);
}

webui::Task<> post_now_task(NetworkPost post, webui::Signal<std::string> note) {
  const std::string next = AWAIT(webui::blocking([post] { return open_for_posting(post); }));
  note.set(next);
}

}  // namespace

void post_now_by_hand(const NetworkPost& post, webui::Signal<std::string> note) {
  // Or the user would paste whatever was on the clipboard before.
  if (const auto copied = copy_for_pasting(base::trim(post.body)); !copied) return note.set(copied.error().full());
  // Set before the spawn, because `note` is moved into the task there and the task later
  // overwrites this line.
  note.set(fmt::format("Text copied. Opening {}…", kNetworkLabels[post.network]));
  webui::spawn(post_now_task(post, std::move(note)));
}

void open_with_shell(std::string target, webui::Signal<std::string> status) {
  // What does not pass as a web address is opened as a path. Success empties the status, so an
  // older error does not linger.
  hearthframe::open_in_background(
      [target] { return hearthframe::is_safe_web_url(target) ? hearthframe::open_url(target)
                                                             : hearthframe::open_folder(target); },
      [status](const Result<>& opened) { status.set(opened ? "" : opened.error().full()); });
}

Result<> copy_for_pasting(std::string_view text) {
  return with_context(copy_to_clipboard(std::string(text)), "Couldn't copy");
}

}  // namespace inkharbour
