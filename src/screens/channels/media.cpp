/*
 * Draws a post's attached files as a grid of thumbnails and lets the user add or remove them. The
 * remove button and the file picker both end in attach_network_media, which reads the post again
 * from disk, works out the complete list of files it should have and hands that list over for
 * storing. On success the post is selected again, so the preview shows the new state. On failure
 * the message goes into the status signal of the props and the selection stays as it was.
 */
#include "src/screens/channels/media.h"

#include <fmt/core.h>

#include "hearthframe/src/ui/picker.h"
#include "src/posts/local_images.h"
#include "src/posts/post_media.h"
#include "src/posts/post_reader.h"
#include "src/program/hearth.h"
#include "src/screens/channels/by_hand.h"
#include "src/screens/channels/channel.h"
#include "src/screens/channels/network_look.h"
#include "src/screens/status_line.h"
#include "src/site/network_rules.h"
#include "src/site/site_bounds.h"
#include "src/site/site_settings.h"
#include "webui/webui.h"

namespace inkharbour {
namespace {

using namespace webui;

// Entries that post_media_path finds no path for are left out, so the result can be shorter than
// post.media.
std::vector<Path> media_files(const NetworkPost& post) {
  std::vector<Path> files;
  for (const auto& entry : post.media) {
    if (const auto file = post_media_path(post.path, entry)) files.push_back(*file);
  }
  return files;
}

void attach_network_media(const PostMediaProps& props, const std::vector<Path>& added,
                          std::string_view removed = {}) {
  const NetworkPost& shown = props.post;
  // From the file: whatever an assistant attached a moment ago would be deleted if the list left it out.
  NetworkPost post = read_network_post_file(shown.network, shown.lang, shown.path).value_or(shown);
  // This has to come before media_files, which turns the names into paths. With no name given,
  // `removed` is an empty view and matches no named entry.
  std::erase(post.media, removed);
  // attach_post_media takes the whole list, not the difference. With a.png and b.png on the post,
  // removing a.png passes b.png alone, and adding c.png passes all three.
  std::vector<Path> wanted = media_files(post);
  wanted.insert(wanted.end(), added.begin(), added.end());

  if (report_in(props.status,
                attach_post_media(open_site_folder(props.app), post.path, post.network, wanted)))
    reselect_network_post(props.app, post.path, post.network, post.lang);
}

Node thumbnail(const MediaPreview& media, const Signal<std::string>& status) {
  switch (media.kind) {
    case MediaPreview::Kind::image:
      return img(cls("li-media-item"), src(media.picture), alt(media.name), title(media.name));
    case MediaPreview::Kind::file:
      return button(
          cls("li-media-item li-media-file"), title("Open " + media.name),
          on_click([status, file = media.path] { open_with_shell(file.native(), status); }),
          span(cls("li-media-play"), "▶"), span(media.name));
    case MediaPreview::Kind::missing: break;
  }
  return div(cls("li-media-item li-media-file missing"),
             title("Listed in the post's media, but not beside it"), span(media.name), span("missing"));
}

Node network_media_thumbs(const PostMediaProps& props) {
  const Path site = open_site_folder(props.app);
  const auto within = site_enclosure(load_project_config(site), site);
  return each(network_media_previews(props.post, within), [&](const MediaPreview& media) {
    // The click handler runs long after this loop, so it copies the name and the props instead of
    // referring to `media`.
    return div(
        cls("li-media-cell"), thumbnail(media, props.status),
        button(cls("li-media-remove"), title("Take it off the post (its copy next to the post is deleted)"),
               on_click([props, name = media.name] { attach_network_media(props, {}, name); }), "✕"));
  });
}

hearthframe::FilePickerProps picker_request(const NetworkPost& post) {
  using enum hearthframe::library::Role;
  return {.title = fmt::format("{} for this {} post", network_look(post.network).media_label,
                               kNetworkLabels[post.network]),
          .roles = is_caption_network(post.network) ? std::vector{clip, video, image, thumbnail}
                                                    : std::vector{image, thumbnail, clip, video},
          .extensions = {"png", "jpg", "jpeg", "gif", "webp", "mp4", "mov", "webm", "mkv", "avi"},
          .keywords = hearthframe::text_keywords(post.body),
          .exclude = media_files(post),
          .app = std::string(kAppId),
          .multiple = true};
}

}  // namespace

Node MediaGrid(const PostMediaProps& props) {
  // Choosing the post again is the user's way to see a picture that changed on disk.
  props.app.selected_network_post.read();
  const NetworkPost& post = props.post;
  if (post.media.empty()) return nothing;
  return div(cls("li-media", post.media.size() == 1 ? "single" : "", network_look(post.network).grid_class),
             network_media_thumbs(props));
}

// Picking files and closing the picker both leave `open` false, and the panel that owns the signal
// then stops drawing the picker.
Node media_picker(const PostMediaProps& props, const Signal<bool>& open) {
  const auto pick = [props, open](std::vector<Path> files) {
    if (open.take()) attach_network_media(props, files);  // Once, also on a double click.
  };
  return component(
      hearthframe::FilePicker,
      {.request = picker_request(props.post), .on_pick = pick, .on_close = [open] { open.set(false); }});
}

}  // namespace inkharbour
