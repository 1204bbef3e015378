/*
 * Lists a network's posts in one language, the queued ones above the posted ones, and selects a
 * post when its row is opened. Only queued rows carry actions: a small form that records the post
 * as posted, and a delete button. The actions work on the site's files first, then reload the
 * posts or select the post again, so the list follows the disk. What goes wrong is shown in the
 * row itself, while news of a deletion goes to a notice of the whole list.
 */
#include "src/screens/channels/social_list.h"

#include <fmt/core.h>

#include <memory>

#include "base/calendar.h"
#include "platform/clock.h"
#include "src/posts/post_changes.h"
#include "src/publishing/publish.h"
#include "src/publishing/site_files.h"
#include "src/screens/floating_notice.h"
#include "src/screens/helpers.h"
#include "src/screens/lang_tabs.h"
#include "src/screens/post_labels.h"
#include "src/screens/status_line.h"
#include "src/site/network_rules.h"
#include "webui/webui.h"

namespace inkharbour {
namespace {

using namespace webui;

struct SocialItemProps {
  NetworkPost post;
  AppState app;
  // Shared by the rows of the list, and owned by SocialList.
  Signal<std::string> notice;
  bool selected = false;
  bool queued = false;

  bool operator==(const SocialItemProps&) const = default;
};

/// A row's post and its cells, shared by the row's handlers.
struct Row {
  NetworkPost post;
  AppState app;
  Signal<std::string> notice;
  Signal<bool> marking;
  Signal<std::string> posted_at;
  Signal<std::string> posted_url;
  Signal<std::string> status;
};
using SharedRow = std::shared_ptr<const Row>;

// The click has to stop here, or it would reach the row as well and select the post. The action is
// a plain function pointer and can capture nothing, so whatever it needs must be in Row. The
// handler's shared pointer keeps that Row alive.
Attr on_row_action(const SharedRow& row, void (*action)(const Row&)) {
  return on_click([row, action](Event& event) {
    event.stop_propagation();
    action(*row);
  });
}

// The form starts with the current local time, in the format it asks for, so Save can be used at
// once. The address is not cleared: what was typed before a Cancel is there again.
void open_posted_form(const Row& row) {
  row.posted_at.set(base::format_date_time(platform::local_now(), "%Y-%m-%d %H:%M"));
  row.status.set("");
  row.marking.set(true);
}

void close_posted_form(const Row& row) {
  row.status.set("");
  row.marking.set(false);
}

void mark_network_post_posted(const Row& row) {
  const NetworkPost& post = row.post;
  const Path site = open_site_folder(row.app);
  // The lambda gives TRY something to return from: a project config that fails its check and a
  // record that fails both arrive in `posted`, and one report covers them.
  const auto posted = [&]() -> Result<PostedRecord> {
    return record_network_post(site, TRY(checked_project_config(site)), post.network, post.lang,
                               post.filename, parse_post_date(row.posted_at.peek()), row.posted_url.peek());
  }();
  if (!report_in(row.status, posted)) return;
  // The selection has to move to the path that the record returns, since the old one may no longer
  // name the post. A post that isn't selected needs only the reload, and the user's selection
  // stays where it is.
  if (is_selected_network_post(row.app, post.path)) {
    reselect_network_post(row.app, posted->path, post.network, post.lang);
  } else {
    reload_posts(row.app);
  }
}

void delete_network_post(const Row& row) {
  const NetworkPost& post = row.post;
  const Path site = open_site_folder(row.app);
  const auto deleted = [&]() -> Result<Discarded> {
    return delete_network_post_file(site, TRY(checked_project_config(site)), post.network, post.lang,
                                    post.filename);
  }();
  // After a failure the row stays in the list, with the reason shown below its buttons.
  if (!report_in(row.status, with_context(deleted, "Couldn't delete"))) return;
  // The row goes with the post, so the notice says where it went.
  row.notice.set(describe_deletion(post.topic.empty() ? post.filename : post.topic, *deleted));
  // The selection holds a copy of the post, so a reload alone would not clear it, and the preview
  // could go on showing a deleted post.
  if (is_selected_network_post(row.app, post.path)) row.app.selected_network_post.set(std::nullopt);
  reload_posts(row.app);
}

// A post with media shows its count. Without media, a caption network's post is marked "no media",
// because it can't go out like that, and a post for another network shows nothing.
Node media_label(const NetworkPost& post) {
  if (const auto label = media_count_label(post.media))
    return span(cls("post-item-media"), title("Attached to the post"), *label);
  if (!is_caption_network(post.network)) return nothing;
  return span(cls("post-item-media missing"),
              title(fmt::format("{} needs a photo or a video: add one from its preview",
                                kNetworkLabels[post.network])),
              "no media");
}

Node queue_buttons(const SharedRow& row) {
  return div(cls("post-item-actions"),
             button(cls("btn-micro btn-publish"),
                    title(fmt::format("Record it as posted, on the date and time it went out on {}",
                                      kNetworkLabels[row->post.network])),
                    on_row_action(row, open_posted_form), "Mark as posted…"),
             button(cls("btn-micro btn-delete"), on_row_action(row, delete_network_post), "✕"));
}

Node posted_form(const SharedRow& row) {
  const std::string_view name = kNetworkLabels[row->post.network];
  const std::string& posted_at = row->posted_at.read();
  // This is the same parser that mark_network_post_posted uses, so Save is enabled just for text
  // that the action can read. "2025-03-04 09:05" has the expected form; a half-typed date brings
  // up the hint and disables the button.
  const bool reads = parse_post_date(posted_at).has_value();
  // Clicks inside the form stop here, so going from one field to the other does not select the
  // post.
  return div(
      cls("post-item-actions mark-posted"), stop_propagation(EventType::click),
      // Plain text, taken as typed: the toolkit's own date and time field turned typed digits
      // into another time.
      input(type("text"), cls("posted-at"), placeholder("YYYY-MM-DD HH:MM"), attr("spellcheck", "false"),
            title(fmt::format("When it went out on {}, as 2025-03-04 09:05", name)),
            bind_value(row->posted_at)),
      // Save waits for a time that reads, and the form says which.
      reads ? nothing
            : p(cls("field-error"), attr("role", "alert"),
                "Write it as 2026-12-29 07:41 (year-month-day hours:minutes)"),
      input(type("url"), cls("posted-url"), placeholder("Its address (optional)"),
            title(fmt::format("Where the post is on {}, to open it from the library", name)),
            bind_value(row->posted_url)),
      button(cls("btn-micro btn-publish"), disabled(!reads), on_row_action(row, mark_network_post_posted),
             "Save"),
      button(cls("btn-micro"), on_row_action(row, close_posted_form), "Cancel"), status_line(row->status));
}

// The status line is part of both states: the form has its own, and the buttons get one beside
// them, where a failed deletion can be read.
Node queue_actions(const SharedRow& row) {
  return row->marking.read() ? posted_form(row) : fragment(queue_buttons(row), status_line(row->status));
}

Node SocialItem(const SocialItemProps& props) {
  // Each render makes a new Row with the current post. What must last from one render to the next,
  // such as the open form and the typed time, is in the signals, and handlers can set those
  // through a const Row.
  const auto row = std::make_shared<const Row>(Row{.post = props.post,
                                                   .app = props.app,
                                                   .notice = props.notice,
                                                   .marking = use_signal(false),
                                                   .posted_at = use_signal<std::string>(),
                                                   .posted_url = use_signal<std::string>(),
                                                   .status = use_signal<std::string>()});
  const NetworkPost& post = props.post;
  return div(cls("post-item", props.selected ? "selected" : ""),
             on_open([row] { row->app.selected_network_post.set(row->post); }),
             div(cls("post-item-title"), post.topic),
             div(cls("post-item-date"), post_date_label(post), media_label(post)),
             post.publish_at ? div(cls("post-item-date"), title("Planned on the calendar"),
                                   "⏱ " + format_post_date(*post.publish_at))
                             : nothing,
             props.queued ? queue_actions(row) : nothing);
}

Node social_rows(const AppState& app, const Signal<std::string>& notice,
                 const SharedList<NetworkPost>& posts, bool queued) {
  // The key ties a row's signals to its post and not to its position. When a post above it leaves
  // the queue, a half-filled form stays with the post it was opened for.
  return each(posts, [&](const NetworkPost& post) {
    return component(SocialItem, {post, app, notice, is_selected_network_post(app, post.path), queued})
        .key(post.path);
  });
}

}  // namespace

Node SocialList(const ChannelProps& props) {
  // Empty until the user picks a tab; effective_lang settles which language that means for this
  // site.
  const auto lang = use_signal<std::string>();
  // The list's own: what it says of this network's posts is no news on another tab.
  const auto notice = use_signal<std::string>();

  const AppState& app = props.workspace.app;
  const SitePosts& site = app.posts.read();
  const auto& [queue, posted] =
      network_posts_for_lang(site, props.network, effective_lang(lang.read(), site.langs));
  // Both headings stay when their lists are empty and then show a count of 0. The hint appears
  // only when neither list has a post.
  return div(cls("panel panel-left"), component(LangTabs, {site.langs, lang}),
             div(cls("section-label"), fmt::format("Queue ({})", queue.size())),
             social_rows(app, notice, queue, true),
             div(cls("section-label section-label-published"), fmt::format("Posted ({})", posted.size())),
             social_rows(app, notice, posted, false),
             queue.empty() && posted.empty()
                 ? p(cls("empty-hint"),
                     fmt::format("No {} posts yet: write one, and it waits here until you post it.",
                                 kNetworkLabels[props.network]))
                 : nothing,
             notice.read().empty() ? nothing
                                   : div(cls("list-foot"), notice_box("list-notice", notice.read(),
                                                                      [notice] { notice.set(""); })));
}

}  // namespace inkharbour
