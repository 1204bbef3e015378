/*
 * Shows the selected post with its date and status, buttons that carry it over to a network's
 * compose form, its teasers and its body. Sharing builds a seed from the post, puts it into the
 * layout's `compose_seed` and switches to the network's tab. Teasers can be copied or posted
 * directly, and one `posting` cell, owned by the panel, bars a second posting while one runs. The
 * panel is keyed by the post's path, so state inside it ends with the post, while state created in
 * `PreviewPanel` itself stays.
 */
#include "src/screens/blog/preview_panel.h"
#include "src/screens/status_line.h"

#include <fmt/core.h>

#include <algorithm>

#include "base/text.h"
#include "base/unicode.h"
#include "base/web_address.h"
#include "src/screens/blog/post_body.h"
#include "src/screens/helpers.h"
#include "src/screens/teaser_posting.h"
#include "src/site/network_rules.h"
#include "src/site/site_settings.h"
#include "webui/webui.h"

namespace inkharbour {
namespace {

using namespace webui;

Node meta_line(const Post& post) {
  return div(cls("preview-meta"), span(cls("preview-lang-badge"), base::to_upper(post.lang)),
             span(cls("preview-date"), shown_post_date(post)),
             span(cls("status-badge", post.status == "published" ? "published" : "draft"), post.status));
}

// Makes the first text for a compose form from the post. Caption networks get the title and a
// pointer to the bio in place of the link; the others get the title, an empty line and the link.
ComposeSeed seed_from_post(const ProjectConfig& config, const Post& post, Network network) {
  // A draft gets its date when it goes out.
  const auto date = post.draft ? std::nullopt : post_own_date(config, post.filename, post.content);
  std::string link = post_public_url(config, post.lang, post.filename, post.content, date);
  // The address is dropped unless it is a full web address. The text is then the title alone,
  // since the trim below takes off the two line breaks left at its end.
  if (!base::is_web_address(link)) link.clear();
  const std::string text = is_caption_network(network) ? post.title + "\n\nLink in bio."
                                                       : std::string(base::trim(post.title + "\n\n" + link));
  return {post.lang, post.title, std::string(base::trim(post.description)), link, text, network};
}

// Loads the settings at the click, not when the button was drawn. The seed names its network, and
// only that network's form takes it up.
void share_selected_post(const Workspace& workspace, Network network) {
  const auto& post = workspace.app.selected_post.peek();
  if (!post) return;
  const ProjectConfig config = load_project_config(open_site_folder(workspace.app));
  workspace.layout.compose_seed.set(seed_from_post(config, *post, network));
  workspace.app.tab.set(network_tab(network));
}

Node share_row(const Workspace& workspace, const ProjectConfig& config) {
  const std::vector<Tab> tabs = shown_tabs(config);
  return div(cls("share-row"), each(kNetworks, [&](Network network) -> Node {
               // Sharing ends by switching to the network's tab, so a network whose tab is not
               // shown gets no button.
               if (!std::ranges::count(tabs, network_tab(network))) return nothing;
               const std::string_view name = kNetworkLabels[network];
               return button(cls("btn-copy"), title(fmt::format("Write a {} post about this one", name)),
                             on_click([=] { share_selected_post(workspace, network); }),
                             fmt::format("Share on {}…", name));
             }));
}

struct TeasersProps {
  Workspace workspace;
  SocialPosts teasers;
  Signal<bool> posting;  ///< The panel's, so that it holds across a change of post.

  bool operator==(const TeasersProps&) const = default;
};

// Every target is given the same text, the `twitter` teaser. The outcome goes to `status`, which
// belongs to the teasers of this post, while `posting` disables the buttons whichever post is
// shown.
Node post_on_buttons(const TeasersProps& props, const Signal<std::string>& status) {
  const auto targets = offered_teaser_targets(props.workspace.app.config.read().crosspost);
  if (targets.empty()) return nothing;
  return div(
      cls("social-share"), each(targets, [&](TeaserTarget target) {
        const std::string_view name = kTeaserTargetLabels[target];
        // Captures by value, because the handler runs after this function and its references are
        // gone.
        auto post = [=] {
          start_posting_teaser(props.workspace, props.teasers.twitter, target, {props.posting, status});
        };
        return button(cls("btn-copy"), title(fmt::format("Post this teaser on {} now", name)),
                      disabled(props.posting.read()), on_click(post), fmt::format("Post on {}", name));
      }));
}

Node Teasers(const TeasersProps& props) {
  // Holds the network copied last, so at most one button reads "Copied ✓". A failed copy clears
  // it, lest an earlier mark look like success.
  const auto copied = use_signal<std::optional<Network>>();
  const auto status = use_signal<std::string>();

  const auto copy_button = [&](Network network, const std::string& text) {
    auto copy = [=, notice = props.workspace.layout.notice] {
      const auto outcome = copy_to_clipboard(text);
      copied.set(outcome ? std::optional(network) : std::nullopt);
      if (!outcome) notice.set("Couldn't copy: " + outcome.error().full());
    };
    return button(cls("btn-copy"), on_click(copy), copied.read() == network ? "Copied ✓" : "Copy");
  };
  // Bound by position: if the members of `SocialPosts` changed places, each text would appear
  // under the other network's heading.
  const auto& [linkedin, x] = props.teasers;
  return div(cls("social-section"), h3(cls("social-heading"), "Teasers"),
             div(cls("social-card"),
                 div(cls("social-card-header"), span(cls("social-icon"), "in"), span("LinkedIn"),
                     copy_button(Network::linkedin, linkedin)),
                 p(cls("social-card-body"), linkedin)),
             div(cls("social-card"),
                 div(cls("social-card-header"), span(cls("social-icon social-icon-x"), "𝕏"),
                     span("X / Twitter"), copy_button(Network::x, x)),
                 p(cls("social-card-body"), x), post_on_buttons(props, status), status_line(status)));
}

}  // namespace

Node PreviewPanel(const Workspace& workspace) {
  // Created ahead of the return for an empty selection and outside the keyed node, so that it is
  // there on every render and survives a change of post.
  const auto posting = use_signal(false);
  const auto& post = workspace.app.selected_post.read();
  if (!post) {
    return div(cls("panel panel-right"),
               div(cls("preview-empty"), p("Select a post or generate a new one to preview it here.")));
  }
  const Path site = open_site_folder(workspace.app);
  // Unlike `checked_project_config`, this gives no error to handle, so the preview is drawn even
  // when the settings would stop the post from being published.
  const ProjectConfig config = load_project_config(site);
  // Keyed, so that another post starts at its top, without this one's "Copied" mark and teaser outcome.
  return div(cls("panel panel-right"), meta_line(*post), share_row(workspace, config),
             post->social ? component(Teasers, {workspace, *post->social, posting}) : nothing,
             component(PostBody, {post->content, image_origin(post->path, site, config)}))
      .key(post->path);
}

}  // namespace inkharbour
