/*
 * Sorts the blog posts into columns and moves them between these with buttons. The columns are
 * built anew from the loaded posts at each render, so no card's place is stored here. A move
 * changes the post's entry in the site's plan and then reloads that post, which puts the card in
 * its new column. New ideas are made as draft files first and marked in the plan afterwards.
 * Failures go to the layout's notice, which the bar above the columns shows.
 */
#include "src/screens/planning/board.h"

#include <fmt/core.h>

#include <algorithm>
#include <memory>

#include "base/text.h"
#include "base/unicode.h"
#include "src/posts/new_posts.h"
#include "src/publishing/site_files.h"
#include "src/screens/floating_notice.h"
#include "src/screens/helpers.h"
#include "src/screens/lang_tabs.h"
#include "src/screens/select_post.h"
#include "webui/webui.h"

namespace inkharbour {
namespace {

using namespace webui;

// The column's count is taken after this cut, so it never exceeds 12 either.
constexpr size_t kPublishedShown = 12;

using EntryChange = std::function<void(Entry&)>;

// Until the file exists, each failure returns early and leaves the typed title in its box for
// another try. A title of spaces alone is ignored without a notice.
void add_board_idea(const Workspace& workspace, const Signal<std::string>& idea_title,
                    const Signal<std::string>& idea_lang) {
  const std::string_view title = base::trim(idea_title.peek());
  if (title.empty()) return;
  const Path site = open_site_folder(workspace.app);
  const auto checked = checked_project_config(site);
  if (!checked) return workspace.layout.notice.set("Couldn't add the idea: " + checked.error().full());
  const ProjectConfig& config = *checked;
  // `idea_lang` starts out empty, so the language to use is settled here against those that the
  // site has.
  const std::string lang = effective_lang(idea_lang.peek(), site_languages(config.content_paths));

  const auto file = create_blog_post(site, title, "", lang, "", config);
  if (!file) {
    workspace.layout.notice.set("Couldn't add the idea: " + file.error().full());
    return;
  }
  // The plan knows a draft by its language and its path within the queue folder. A file that has
  // no such path gets no mark and stays a plain draft.
  if (const auto filename = relative_slash_path(language_folders(config, site, lang).queue, *file)) {
    // A file of this name that was deleted by hand may have left its publish time behind.
    plan_forget_draft(site, lang, *filename);
    // A failed mark does not undo the file: the post exists as a draft, so the box is still
    // cleared and the posts reloaded below.
    if (const auto marked = plan_mark_idea(site, lang, *filename); !marked) {
      workspace.layout.notice.set("Added as a draft, but couldn't mark it as an idea: " +
                                  marked.error().full());
    }
  }
  idea_title.set("");
  reload_posts(workspace.app);
}

// `TRY` returns the check's error at once, so the plan is not touched while the site's files can't
// be read.
Result<> change_board_entry(const Path& site, const Post& post, const EntryChange& change) {
  TRY(check_site_files(site));
  return update_plan_entry(site, post.lang, post.filename, change);
}

void move_board_card_stage(const Workspace& workspace, const Post& post, const EntryChange& change) {
  const auto moved = change_board_entry(open_site_folder(workspace.app), post, change);
  if (!moved) workspace.layout.notice.set("Couldn't move it: " + moved.error().full());
  // Also after a failure, so that the card shows what the files hold and not what the click
  // intended.
  reload_changed_post(workspace.app, post.path);
}

struct BoardCardProps {
  Post post;
  Workspace workspace;
  bool show_lang = false;

  bool operator==(const BoardCardProps&) const = default;
};

/// One copy of the properties for all of a card's handlers.
using SharedCard = std::shared_ptr<const BoardCardProps>;

Attr on_move(const SharedCard& card, EntryChange change) {
  return on_click([card, change = std::move(change)](Event& event) {
    // The buttons lie inside the card, whose own click opens the post. Without this, a move would
    // open it as well.
    event.stop_propagation();
    move_board_card_stage(card->workspace, card->post, change);
  });
}

Node stage_button(const SharedCard& card, Stage target) {
  // Relies on the order of the `Stage` values: idea, draft, review. From review, draft is smaller
  // and gets the back arrow; from idea, the same target gets the forward one.
  const bool back = target < card->post.stage;
  const std::string_view name = kStageLabels[target];
  return button(cls("btn-micro"), title(fmt::format("{} to {}", back ? "Back" : "On", name)),
                on_move(card, [target](Entry& entry) { entry.stage = target; }),
                back ? fmt::format("‹ {}", name) : fmt::format("{} ›", name));
}

// Cards move one stage at a time, so idea and review lead only to draft, and draft leads to both.
// A scheduled card offers just its unscheduling, which leaves the stage alone: a post in review
// returns to the Review column.
Node card_buttons(const SharedCard& card) {
  if (card->post.publish_at) {
    return button(cls("btn-micro"), on_move(card, [](Entry& entry) { entry.publish_at.reset(); }),
                  "Unschedule");
  }
  if (card->post.stage != Stage::draft) return stage_button(card, Stage::draft);
  return fragment(stage_button(card, Stage::idea), stage_button(card, Stage::review));
}

Node BoardCard(const BoardCardProps& props) {
  const auto card = std::make_shared<const BoardCardProps>(props);
  const Post& post = props.post;
  // Buttons move a card, so a press that would start a drag selects no text either.
  return div(cls("board-card"), on_open([card] { open_blog_post(card->workspace, card->post); }),
             prevent_default(EventType::mousedown),
             div(cls("board-card-title"), post.title),
             div(cls("board-card-meta"),
                 props.show_lang ? span(cls("preview-lang-badge"), base::to_upper(post.lang)) : nothing,
                 span(post.publish_at ? "⏱ " + format_post_date(*post.publish_at) : post.date)),
             post.draft ? div(cls("board-card-actions"), card_buttons(card)) : nothing);
}

// The pointers lead into the `SitePosts` given to `board_columns`, so a column must not outlive
// that render. `board_column` copies each post into its card's properties for this reason.
struct Column {
  std::string_view name;
  std::string_view help;
  std::vector<const Post*> posts;
};

// The first three columns are indexed by the number of a post's stage, so their order here must
// match the enum.
std::vector<Column> board_columns(const SitePosts& posts) {
  // In the order of the stages.
  std::vector<Column> columns{{"Ideas", "Titles to write about. Add one above."},
                              {"Drafts", "Being written."},
                              {"Review", "Written, to read again before it goes out."}};
  Column scheduled{"Scheduled", "Published automatically at their time. Set it in the editor."};
  for (const Post* post : each_queued_blog_post(posts)) {
    (post->publish_at ? scheduled : columns[static_cast<size_t>(post->stage)]).posts.push_back(post);
  }
  // Soonest first; posts with the same time keep the order they came in.
  std::ranges::stable_sort(scheduled.posts, std::less(), &Post::publish_at);
  columns.push_back(std::move(scheduled));

  auto published = each_published_blog_post(posts);
  std::ranges::stable_sort(published, std::greater(), &Post::date);
  // Cut after sorting, so the newest remain. The minimum keeps a short list from growing: 30 posts
  // become 12, but 5 stay 5 and gain no null pointers.
  published.resize(std::min(published.size(), kPublishedShown));
  columns.push_back({"Published", "The latest out.", std::move(published)});
  return columns;
}

Node board_column(const Workspace& workspace, const Column& column, bool show_lang) {
  return div(cls("board-column"),
             div(cls("board-column-head"), fmt::format("{} ", column.name),
                 span(cls("board-count"), std::to_string(column.posts.size()))),
             column.posts.empty() ? p(cls("board-empty"), column.help) : nothing,
             each(column.posts, [&](const Post* post) {
               return component(BoardCard, {*post, workspace, show_lang})
                   .key(fmt::format("{}/{}", post->lang, post->filename));
             }));
}

/// A component of its own, so that typing a title does not render the cards.
Node BoardBar(const Workspace& workspace) {
  const auto idea_title = use_signal<std::string>();
  const auto idea_lang = use_signal<std::string>();
  const auto add = [=] { add_board_idea(workspace, idea_title, idea_lang); };

  const std::string& notice = workspace.layout.notice.read();
  return div(
      cls("board-bar"),
      input(placeholder("A new idea: its title"), bind_value(idea_title), on_keydown([=](Event& event) {
              if (event.key == "Enter") add();
            })),
      component(LangTabs, {workspace.app.posts.read().langs, idea_lang}),
      button(cls("btn-primary"), disabled(base::is_blank(idea_title.read())), on_click(add), "Add idea"),
      notice.empty() ? nothing
                     : notice_box("board-notice", notice, [cell = workspace.layout.notice] { cell.set(""); }));
}

}  // namespace

// Cards carry a language badge only when the site has more than one language.
Node Board(const Workspace& workspace) {
  const SitePosts& posts = workspace.app.posts.read();
  return div(cls("board"), component(BoardBar, workspace),
             div(cls("board-columns"), each(board_columns(posts), [&](const Column& column) {
                   return board_column(workspace, column, posts.langs.size() > 1);
                 })));
}

}  // namespace inkharbour
