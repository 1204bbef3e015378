/*
 * Previews the selected post and lets the user edit its text in place, copy it, attach media and
 * post it. What is typed goes into a NetworkTextEdit, and a pause in typing, Save, Cancel and
 * leaving the post all write it through save_edit, which then reloads the posts. If the stored
 * text was changed elsewhere and the user's words had to give way, they are kept in a separate
 * copy and a notice names it. The edit belongs to the card and ends with it, while the messages
 * and the picker's state belong to the panel.
 */
#include "src/screens/channels/social_preview.h"

#include <fmt/core.h>

#include "base/text.h"
#include "base/unicode.h"
#include "src/api/post_text.h"
#include "src/posts/post_changes.h"
#include "src/screens/channels/by_hand.h"
#include "src/screens/channels/char_count.h"
#include "src/screens/channels/media.h"
#include "src/screens/channels/network_look.h"
#include "src/screens/channels/origin.h"
#include "src/screens/channels/text_edit.h"
#include "src/screens/channels/warnings.h"
#include "src/screens/post_labels.h"
#include "src/screens/status_line.h"
#include "src/screens/teaser_posting.h"
#include "src/site/network_rules.h"
#include "webui/webui.h"

namespace inkharbour {
namespace {

using namespace webui;

/// The panel's own, so they outlast a change of post.
struct PreviewCells {
  Signal<bool> copied;
  Signal<std::string> status_text;  ///< What went wrong with the text or the media.
  Signal<std::string> post_note;    ///< How posting went, or what to do next.
  Signal<bool> picker_open;
  // Disables the teaser buttons while one is being posted. It belongs to the panel, so this also
  // holds after a change of post.
  Signal<bool> teaser_busy;

  bool operator==(const PreviewCells&) const = default;
};

struct CardProps {
  NetworkPost post;
  Workspace workspace;
  PreviewCells cells;

  bool operator==(const CardProps&) const = default;
};

/// The edit box; none while the card shows the stored text.
using EditText = Signal<std::optional<NetworkTextEdit>>;

// Counted from the last keystroke, because each one makes the waiting saves before it void.
constexpr std::chrono::milliseconds kAutosavePause{1200};

bool is_posted(const NetworkPost& post) { return post.status == "published"; }
// This trimmed form is what Copy takes, what an edit starts from and what the edit's saved text is
// compared with.
std::string text_of(const NetworkPost& post) { return std::string(base::trim(post.body)); }

/// Keeps the user's text that gave way to a change made elsewhere, and says so where it stays in sight.
void keep_set_aside(const CardProps& card, const EditText& edit) {
  if (!edit.peek() || !edit.peek()->set_aside) return;
  std::string text;
  // Taking the text also empties the field, so the next call does not keep the same words a second
  // time.
  edit.with_mut([&](std::optional<NetworkTextEdit>& edited) { text = *std::exchange(edited->set_aside, {}); });
  const auto copy = keep_network_text(card.post.path, text);
  const std::string name = platform::file_name_of(card.post.path);
  card.workspace.layout.notice.set(
      copy ? fmt::format("{} was changed elsewhere where you were writing. The box shows it as it is now; your "
                         "text is kept in {}",
                         name, platform::path_text(*copy))
           : fmt::format("{} was changed elsewhere where you were writing, and your text could not be kept: {}",
                         name, copy.error().full()));
}

// `yes` also covers a box with nothing to save. `set_aside` means that saving reported no error
// but the box now holds other text than the user wrote, so it should stay open for them to see.
enum class Saved { yes, set_aside, failed };

/// Writes what the box has that is not saved yet. `failures` gets what went wrong.
Saved save_edit(const CardProps& card, const EditText& edit, const Signal<std::string>& failures) {
  if (!edit.peek() || !edit.peek()->unsaved()) return Saved::yes;
  const auto saved = edit.with_mut(
      [&](std::optional<NetworkTextEdit>& edited) { return save_text_edit(*edited, card.post.path); });
  if (!saved) {
    failures.set(saved.error().full());
    return Saved::failed;
  }
  // Must be read before keep_set_aside, which empties the field; afterwards the answer would be
  // `yes` each time.
  const bool set_aside = edit.peek()->set_aside.has_value();
  keep_set_aside(card, edit);
  reload_posts(card.workspace.app);
  return set_aside ? Saved::set_aside : Saved::yes;
}

// The parameters are taken by value because the task goes on after the handler that started it has
// returned.
Task<> autosave_task(CardProps card, EditText edit, std::uint64_t count) {
  AWAIT(sleep_for(kAutosavePause));
  // Only the last keystroke's task saves. If three quick ones leave the counts 5, 6 and 7, the
  // tasks for 5 and 6 wake, find 7 and do nothing. A box closed in the meantime ends the task too.
  if (edit.peek() && edit.peek()->edit_count == count) save_edit(card, edit, card.cells.status_text);
}

void save_text(const CardProps& card, const EditText& edit) {
  // Covers a box that is already closed as well as blank text.
  if (base::is_blank(edit.peek() ? edit.peek()->text : "")) return;
  // After a failure or a text set aside the box stays open, so the user sees the message or the
  // merged text before going on.
  if (save_edit(card, edit, card.cells.status_text) != Saved::yes) return;
  card.cells.status_text.set("");
  edit.set(std::nullopt);
  reselect_network_post(card.workspace.app, card.post.path, card.post.network, card.post.lang);
}

/// What was saved as it was typed is taken back; what was not is dropped, as asked.
void cancel_edit(const CardProps& card, const EditText& edit) {
  if (!edit.peek()) return;  // The second half of a double click.
  const NetworkTextEdit& edited = *edit.peek();
  // Writing is needed only if a save has changed the stored text. If the edit began with "Hello"
  // and "Hello all" was autosaved, "Hello" is written back; if nothing was saved yet, closing the
  // box is enough.
  if (edited.save_count > 0 && edited.saved != base::trim(edited.started_with)) {
    edit.with_mut([](std::optional<NetworkTextEdit>& changed) {
      changed->text = changed->started_with;
      // Counts as an edit, so an autosave still waiting finds another number and stays out.
      ++changed->edit_count;
    });
    if (save_edit(card, edit, card.cells.status_text) != Saved::yes) return;
  }
  edit.set(std::nullopt);
}

/// On leaving the post, the tab or the window, nothing typed is dropped: it is saved, or kept apart.
void leave_edit(const CardProps& card, const EditText& edit) {
  // A signal of its own: the panel's status line would by then belong to the next post.
  const Signal<std::string> failure;
  // A text that was set aside needs nothing more here, since save_edit has already kept it and set
  // the notice.
  if (!edit.peek() || save_edit(card, edit, failure) != Saved::failed) return;
  const std::string name = platform::file_name_of(card.post.path);
  // The failed save leaves the edit open, so the text can still be taken from it.
  const auto copy = keep_network_text(card.post.path, edit.peek()->text);
  card.workspace.layout.notice.set(
      copy ? fmt::format("Couldn't save {}: {}. Your text is kept in {}", name, failure.peek(),
                         platform::path_text(*copy))
           : fmt::format("Couldn't save {}: {}. Your text is lost: {}", name, failure.peek(), copy.error().full()));
}

Node card_header(const CardProps& card, const EditText& edit_text) {
  const NetworkPost& post = card.post;
  const PreviewCells& cells = card.cells;
  const NetworkLook& look = network_look(post.network);
  const std::string_view name = kNetworkLabels[post.network];
  const std::string text = text_of(post);

  // Copy, Edit and Post now start from the stored post, not from what the box holds. Words typed
  // in the last moments are included once they are saved and the posts reloaded.
  const auto copy = [=] { cells.copied.set(report_in(cells.status_text, copy_for_pasting(text))); };
  return div(
      cls("social-card-header"), span(cls("social-icon", look.icon_class), look.icon), span(name),
      edit_text.read()
          ? nothing
          : button(cls("btn-copy"), title("Change the text"),
                   on_click([=] { edit_text.set(start_text_edit(text)); }), "Edit"),
      button(cls("btn-copy"), title(fmt::format("{}, copied next to the post", look.media_label)),
             on_click([=] { cells.picker_open.set(true); }), "Add media…"),
      button(cls("btn-copy"), on_click(copy), cells.copied.read() ? "Copied ✓" : "Copy"),
      is_posted(post)
          ? nothing
          : button(
                cls("btn-copy"),
                title(fmt::format(
                    "Copies the text, opens {} in your browser and shows the media to attach in its folder",
                    name)),
                on_click([=] { post_now_by_hand(post, cells.post_note); }), "Post now"));
}

Node stored_text(const NetworkPost& post) {
  // A link piece is its own address, so the same text serves as the label and the target.
  const auto piece_node = [](const LinkPiece& piece) -> Node {
    if (!piece.is_link) return piece.text;
    return a(cls("social-link"), href(piece.text), title("Open in your browser"), piece.text);
  };
  return fragment(p(cls("social-card-body"), each(split_text_links(base::trim(post.body)), piece_node)),
                  div(cls("social-card-foot"), component(CharCount, {post.body, post.network})));
}

Node edit_box(const CardProps& card, const EditText& edit) {
  const Network network = card.post.network;
  // Needs an open edit, as there is no check here; SocialCard calls this only while one exists.
  const std::string& text = edit.read()->text;
  const auto typed = [=](Event& event) {
    // An input event can still arrive after the box has closed.
    if (!edit.peek()) return;
    std::uint64_t count = 0;
    edit.with_mut([&](std::optional<NetworkTextEdit>& edited) {
      take_typed_text(*edited, event.value, event.value_before);
      count = edited->edit_count;
    });
    // Taking in typed text can itself set words aside, so they are kept now and not only at the
    // next save.
    keep_set_aside(card, edit);
    spawn(autosave_task(card, edit, count));
  };
  return div(cls("social-edit"),
             textarea(cls("social-text"), attr("rows", network_look(network).text_rows), autofocus(),
                      value(text), on_input(typed)),
             div(cls("social-edit-bar"), component(CharCount, {text, network}),
                 button(cls("btn-micro"), on_click([=] { cancel_edit(card, edit); }), "Cancel"),
                 button(cls("btn-micro btn-publish"), disabled(base::is_blank(text)),
                        on_click([=] { save_text(card, edit); }), "Save")));
}

/// A component, so that typing does not read the images again.
Node Warnings(const NetworkPost& post) {
  return each(network_post_warnings(post),
              [](const std::string& warning) { return p(cls("social-note"), warning); });
}

Node share_row(const CardProps& card) {
  const auto targets = offered_teaser_targets(card.workspace.app.config.read().crosspost);
  if (targets.empty()) return nothing;
  // The buttons share one busy flag, so posting to one target blocks the others until it is done.
  const WritingCells cells{card.cells.teaser_busy, card.cells.post_note};
  return div(cls("social-share"), each(targets, [&](TeaserTarget target) {
               const std::string_view name = kTeaserTargetLabels[target];
               return button(cls("btn-copy"), title(fmt::format("Post this text on {} now", name)),
                             disabled(cells.busy.read()), on_click([=] {
                               start_posting_teaser(card.workspace, text_of(card.post), target, cells);
                             }),
                             fmt::format("Post on {}", name));
             }));
}

Node SocialCard(const CardProps& card) {
  const EditText edit_text = use_signal<std::optional<NetworkTextEdit>>();
  // Runs when the card goes away. The key on the post's path makes that happen at each change of
  // post, so unsaved text is written to the post it was typed for.
  use_drop([=] { leave_edit(card, edit_text); });
  use_effect(card.post.body, [=] {
    const auto& edited = edit_text.peek();
    // The box follows a change from elsewhere only if it has nothing unsaved; otherwise the next
    // save settles the two versions. The last test recognises the card's own save coming back
    // through the reload, which must not touch the box.
    if (!edited || edited->unsaved() || edited->saved == text_of(card.post)) return;
    edit_text.with_mut([&](std::optional<NetworkTextEdit>& edit) { follow_stored_text(*edit, card.post.body); });
  });

  const NetworkPost& post = card.post;
  const bool editing = edit_text.read().has_value();
  // Teasers send the stored text, so their row is left out while the box is open. It is there for
  // X posts only.
  return div(
      cls("social-card", is_caption_network(post.network) ? "media-first" : ""), card_header(card, edit_text),
      editing ? edit_box(card, edit_text) : stored_text(post), status_line(card.cells.status_text),
      component(Warnings, post), component(MediaGrid, {post, card.workspace.app, card.cells.status_text}),
      post.network == Network::x && !editing ? share_row(card) : nothing, status_line(card.cells.post_note));
}

Node post_meta(const NetworkPost& post) {
  // Any status but "published" gets the draft style, though the badge still shows the status word
  // itself.
  return div(cls("preview-meta"), span(cls("preview-lang-badge"), base::to_upper(post.lang)),
             span(cls("preview-date"), post_date_label(post)),
             span(cls("status-badge", is_posted(post) ? "published" : "draft"), post.status));
}

}  // namespace

Node SocialPreviewPanel(const ChannelProps& props) {
  const AppState& app = props.workspace.app;
  const PreviewCells cells = use_once([] { return PreviewCells(); });
  // Reading the selection ties the effect to it, so messages about one post do not stay on the
  // next. The picker and the teaser flag are left as they are.
  use_effect([selection = app.selected_network_post, cells] {
    selection.read();
    cells.status_text.set("");
    cells.post_note.set("");
    cells.copied.set(false);
  });

  // Null when there is no post to show for this network. The components below get copies of the
  // post, so none of them holds this pointer after the render.
  const NetworkPost* post = shown_network_post(app, props.network);
  if (!post) {
    return div(cls("panel panel-right"),
               div(cls("preview-empty"), p("Select a post or write a new one to preview it here.")));
  }
  // By the key an unsaved text goes with its post, but stays through a change of the post's media.
  return div(
      cls("panel panel-right"),
      fragment(post_meta(*post), post->repurposed ? component(Origin, *post->repurposed) : nothing,
               component(SocialCard, {*post, props.workspace, cells}))
          .key(post->path),
      cells.picker_open.read() ? media_picker({*post, app, cells.status_text}, cells.picker_open) : nothing);
}

}  // namespace inkharbour
