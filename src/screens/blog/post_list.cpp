/*
 * Draws the blog tab's left panel and keeps it quick when the lists are long. The shown language's
 * posts pass the search and tag filters into a memo of pointers, which is cut to a growing number
 * of rows and drawn as one component per post. A click on a row writes its post to
 * `selected_post`; the buttons on a draft's row delete it or start publishing it, and report
 * through the layout's notice. The panel owns the cell for a draft held back by its checks: rows
 * may fill it, and the foot of the list shows it.
 */
#include "src/screens/blog/post_list.h"

#include <fmt/core.h>

#include <algorithm>
#include <memory>
#include <span>

#include "base/text.h"
#include "base/unicode.h"
#include "src/posts/post_changes.h"
#include "src/publishing/site_files.h"
#include "src/screens/blog/post_search.h"
#include "src/screens/blog/publish_flow.h"
#include "src/screens/floating_notice.h"
#include "src/screens/helpers.h"
#include "src/screens/lang_tabs.h"
#include "webui/webui.h"

namespace inkharbour {
namespace {

using namespace webui;

// The deletion comes before any change of a cell, so a failure sets the notice and leaves the
// selection, the editor and the held draft as they were.
void delete_draft_click(const Workspace& workspace, const HeldPostCell& held, const Post& post) {
  const AppState& app = workspace.app;
  const Path site = open_site_folder(app);
  // The lambda gives TRY a place to return to, so that unusable settings and a failed deletion
  // both arrive below as one kind of error.
  const auto deleted = [&]() -> Result<Discarded> {
    return delete_draft_post(site, post.lang, post.filename, TRY(checked_project_config(site)));
  }();
  if (!deleted) {
    workspace.layout.notice.set("Couldn't delete: " + deleted.error().full());
    return;
  }
  workspace.layout.notice.set(describe_deletion(post.title.empty() ? post.filename : post.title, *deleted));
  // Matched by path, so that deleting one draft leaves another that is open in the editor alone,
  // with its edits.
  if (app.selected_post.peek() && app.selected_post.peek()->path == post.path) {
    workspace.layout.editor.post.set(std::nullopt);  // Its unsaved changes go with it.
    app.selected_post.set(std::nullopt);
    app.editing.set(false);
  }
  // Otherwise the notice at the foot would go on offering to fix or publish a file that is gone.
  if (held.peek() && held.peek()->post.path == post.path) held.set(std::nullopt);
  reload_posts(app);
}

// The three flags come in as plain values, not as cells for the row to read, so a change of
// selection alters the props of the row left and the row chosen, and of no others.
struct PostItemProps {
  Post post;
  Workspace workspace;
  HeldPostCell held;
  bool selected = false;
  bool queued = false;
  bool publishing = false;

  bool operator==(const PostItemProps&) const = default;
};

// A queued post still at `Stage::draft` gets no stage badge, and neither does a published one,
// whatever its `stage` says. The schedule badge depends on `publish_at` alone.
Node post_dates(const Post& post, bool queued) {
  const bool has_stage = queued && post.stage != Stage::draft;
  return div(cls("post-item-date"), shown_post_date(post),
             has_stage ? span(cls("stage-badge"), kStageLabels[post.stage]) : nothing,
             post.publish_at ? span(cls("schedule-badge"), title("Published automatically then"),
                                    "⏱ " + format_post_date(*post.publish_at))
                             : nothing);
}

// Only queued rows get buttons. Both are disabled while the post is being published, so that it is
// not deleted or sent a second time midway.
Node PostItem(const PostItemProps& props) {
  // One copy for the row's three handlers: a list can have thousands of rows.
  const auto row = std::make_shared<const PostItemProps>(props);
  const auto select_post_click = [row] { row->workspace.app.selected_post.set(row->post); };
  // Turns a function of workspace, held cell and post into a click handler. `publish_click` and
  // `delete_draft_click` share that signature for this, though the deletion uses `held` only to
  // empty it.
  const auto on_action = [&](auto action) {
    return on_click([row, action](Event& event) {
      // The button lies inside the row, whose own handler would otherwise select the post as well.
      event.stop_propagation();
      action(row->workspace, row->held, row->post);
    });
  };

  const Post& post = props.post;
  return div(cls("post-item", props.selected ? "selected" : ""), on_open(select_post_click),
             div(cls("post-item-title"), post.title),
             post.description.empty() ? nothing : div(cls("post-item-desc"), post.description),
             post_dates(post, props.queued),
             props.queued ? div(cls("post-item-actions"),
                                button(cls("btn-micro btn-publish"), disabled(props.publishing),
                                       on_action(publish_click), "Publish"),
                                button(cls("btn-micro btn-delete"), disabled(props.publishing),
                                       on_action(delete_draft_click), "✕"))
                          : nothing);
}

/// What passes the filters. The pointers lead into the `posts` cell, whose next write ends the memo.
struct Matches {
  std::vector<const Post*> drafts;
  std::vector<const Post*> published;
  // True when a filter is set, even if every post passes it.
  bool filtered = false;
};

// The search is lowered once here, since `post_matches_search` expects it so and runs for each
// post. A search of blanks alone is no filter: with no tag chosen it keeps every post and leaves
// `filtered` false.
Matches find_matches(const LangPosts& posts, std::string_view search_text, std::string_view tag) {
  const std::string search = base::to_lower(search_text);
  const auto matching = [&](const SharedList<Post>& list) {
    std::vector<const Post*> found;
    for (const Post& post : list) {
      if (post_matches_search(post, search, tag)) found.push_back(&post);
    }
    return found;
  };
  return {matching(posts.queue), matching(posts.published), !base::is_blank(search) || !tag.empty()};
}

// The option "All tags" has the empty value, which is also how the filter cell says that no tag is
// chosen, so picking it lifts the filter.
Node tag_select(const std::vector<std::string>& tags, const Signal<std::string>& tag_filter) {
  if (tags.empty()) return nothing;
  const auto tag_option = [&](const std::string& tag) {
    return option(value(tag), selected(tag == tag_filter.read()), tag.empty() ? "All tags" : tag).key(tag);
  };
  return select(on_change([=](Event& event) { tag_filter.set(event.value); }), tag_option(""),
                each(tags, tag_option));
}

// The key lets a row keep its identity when a filter or a reload moves it to another place in the
// list.
Node post_rows(const Workspace& workspace, const HeldPostCell& held, std::span<const Post* const> posts,
               const Path& selection, bool queued) {
  const auto& publishing = workspace.layout.publishing.read();
  return each(posts, [&](const Post* post) {
    return component(PostItem, {.post = *post,
                                .workspace = workspace,
                                .held = held,
                                .selected = selection == post->path,
                                .queued = queued,
                                .publishing = queued && publishing.contains(post->path)})
        .key(post->filename);
  });
}

/// A page builds a few thousand rows a second, so a long list is shown a screenful first, and grows once the
/// window is drawn, a step at a time, with pauses in which the page takes input.
constexpr size_t kFirstRows = 40;
// With 500 matches the count goes 40, 240, 440, 640: the first step comes after 300 ms, the later
// ones after 100 ms each, and there it stops.
constexpr size_t kRowsPerStep = 200;
constexpr std::chrono::milliseconds kFirstPause{300}, kStepPause{100};

// Takes one step only. Its write to `shown` brings the effect in `use_shown_rows` to run again,
// which spawns the next step if rows are still left out.
Task<> show_more_rows(Signal<size_t> shown) {
  AWAIT(sleep_for(shown.peek() == kFirstRows ? kFirstPause : kStepPause));
  shown.set(shown.peek() + kRowsPerStep);
}

/// How many rows of each section are in the page.
size_t use_shown_rows(size_t longest) {
  // Never lowered, so a search that narrows the list and is then cleared does not start again from
  // 40 rows.
  const auto shown = use_signal(kFirstRows);
  // Both numbers matter: a new count carries the growth on, and a longer list takes it up again
  // after it had stopped.
  use_effect(std::pair(longest, shown.read()), [=] {
    if (shown.peek() < longest) spawn(show_more_rows(shown));
  });
  return shown.read();
}

// The count is capped because a span's `first` must not ask for more than there is. The result
// points into `posts`, which has to outlive it.
std::span<const Post* const> first(const std::vector<const Post*>& posts, size_t count) {
  return std::span(posts).first(std::min(count, posts.size()));
}

/// The editor writes `selected_post` with every keystroke, which must not render every row again.
Signal<Path> use_selected_path(const AppState& app) {
  const auto current = [selected = app.selected_post] {
    return selected.read() ? selected.read()->path : Path();
  };
  const auto path = use_signal(current);
  // This runs whenever `selected_post` is written, but passes on only a change of path, so readers
  // of the returned cell are spared the keystrokes.
  use_effect([=] {
    if (current() != path.peek()) path.set(current());
  });
  return path;
}

/// Why the list may not be the site's: the defaults in place of its settings look in other folders.
Node site_problem_notice(const Workspace& workspace) {
  const std::string& problem = workspace.layout.site_problem.read();
  if (problem.empty()) return nothing;
  return p(cls("list-notice site-problem"),
           problem +
               ". Until it is mended, this list may miss posts, and nothing of this site is published, "
               "queued, moved or scheduled.");
}

Node site_advice_notice(const Workspace& workspace) {
  const std::string& advice = workspace.layout.site_advice.read();
  return advice.empty() ? nothing : p(cls("list-notice site-advice"), advice);
}

}  // namespace

Node PostList(const Workspace& workspace) {
  const auto search_text = use_signal<std::string>();
  const auto tag_filter = use_signal<std::string>();
  const HeldPostCell held = use_signal<std::optional<HeldPost>>();
  const auto selection = use_selected_path(workspace.app);

  // Called within both memos, so that they depend on the posts and on the chosen language and are
  // built anew when either changes.
  const auto shown_posts = [&]() -> const LangPosts& {
    const SitePosts& posts = workspace.app.posts.read();
    return blog_posts_for_lang(posts, effective_lang(workspace.layout.lang.read(), posts.langs));
  };
  const auto& tags = use_memo([&] { return tag_options(shown_posts(), tag_filter.read()); });
  const auto& matches =
      use_memo([&] { return find_matches(shown_posts(), search_text.read(), tag_filter.read()); });

  // Gives "Drafts (3)", or "Drafts (3 found)" under a filter. The number counts all matches, not
  // the rows drawn so far.
  const auto heading = [&](std::string_view name, size_t count) {
    return fmt::format("{} ({}{})", name, count, matches.filtered ? " found" : "");
  };
  // One count serves both sections: it grows until the longer one is complete, and `first` caps it
  // for the shorter.
  const size_t rows = use_shown_rows(std::max(matches.drafts.size(), matches.published.size()));
  const std::string& notice = workspace.layout.notice.read();
  return div(
      cls("panel panel-left"), component(LangTabs, {workspace.app.posts.read().langs, workspace.layout.lang}),
      div(cls("list-head"),
          div(cls("list-filters"),
              input(type("search"), placeholder("Search posts…"), bind_value(search_text)),
              tag_select(tags, tag_filter)),
          site_problem_notice(workspace), site_advice_notice(workspace)),
      div(cls("section-label"), heading("Drafts", matches.drafts.size())),
      post_rows(workspace, held, first(matches.drafts, rows), selection.read(), true),
      div(cls("section-label section-label-published"), heading("Published", matches.published.size())),
      post_rows(workspace, held, first(matches.published, rows), selection.read(), false),
      // Under the rows and over them when the list is long, so that a notice moves no row from under the
      // pointer, and stays in view however far down the Publish button that brought it up was.
      notice.empty() && !held.read()
          ? nothing
          : div(cls("list-foot"),
                notice.empty()
                    ? nothing
                    : notice_box("list-notice", notice, [cell = workspace.layout.notice] { cell.set(""); }),
                held_notice(workspace, held)));
}

}  // namespace inkharbour
