/*
 * Runs the form in which a post for one network is written and saved as a draft. Its text comes
 * from the user, from a seed left by another screen or from the model, and all three end up in the
 * one `text` cell. Saving creates the file, selects the new post and empties the form. A form
 * keeper is given the text fields, and on saving it is told which texts became a post. While the
 * model writes, `writing` bars both saving and another request.
 */
#include "src/screens/channels/compose_view.h"

#include <fmt/core.h>

#include "base/text.h"
#include "src/api/post_text.h"
#include "src/posts/new_posts.h"
#include "src/publishing/site_files.h"
#include "src/screens/channels/char_count.h"
#include "src/screens/channels/network_look.h"
#include "src/screens/channels/text_edit.h"
#include "src/screens/helpers.h"
#include "src/screens/kept_form.h"
#include "src/screens/lang_tabs.h"
#include "src/screens/status_line.h"
#include "src/screens/writing_tasks.h"
#include "webui/webui.h"

namespace inkharbour {
namespace {

using namespace webui;

// A bundle of handles: copies of the form lead to the same cells, which is why handlers and tasks
// can capture it by value.
struct ComposeForm {
  Workspace workspace;
  Network network;
  Signal<std::string> text;
  Signal<std::string> topic;
  Signal<std::string> angle;
  Signal<std::string> link;
  Signal<std::string> lang;
  Signal<bool> ai_open;
  Signal<bool> writing;
  Signal<std::string> status;
};

// Filed under the network's name, so the forms of two networks don't share their texts. `ai_open`
// and `writing` are not among the kept cells.
KeptFormCells kept_cells(const ComposeForm& form) {
  return {.form = std::string(kNetworkNames[form.network]),
          .fields = {{"text", form.text},
                     {"topic", form.topic},
                     {"angle", form.angle},
                     {"link", form.link},
                     {"lang", form.lang}},
          .status = form.status};
}

/// For the buttons and again for their handlers: the second click of a double click can arrive before
/// the page has disabled the button.
bool can_act_on(const ComposeForm& form, const Signal<std::string>& field) {
  return !form.writing.read() && !base::is_blank(field.read());
}

// With fewer than two languages there are no tabs to set `lang`, so the cell is not used as it
// stands but settled against the site's languages.
std::string chosen_lang(const ComposeForm& form) {
  return effective_lang(form.lang.peek(), form.workspace.app.posts.peek().langs);
}

// Runs as an effect that reads the pending seed, so it serves a seed that was waiting as well as
// one that arrives later. A seed for another network is left in the cell for that network's form.
void apply_compose_request(const ComposeForm& form) {
  const auto& pending = form.workspace.layout.compose_seed;
  if (!pending.read() || pending.read()->network != form.network) return;
  // Copied, since the next line empties the cell that a reference would point into. Emptying it
  // also makes a request count once: the run that this sets off ends at the first test.
  const ComposeSeed seed = *pending.peek();
  pending.set(std::nullopt);
  // A text that the user wrote is not replaced without a trace.
  std::string status;
  // A blank form has nothing to keep, and a text equal to the seed's is not lost by being
  // replaced.
  if (const std::string& typed = form.text.peek(); !base::is_blank(typed) && typed != seed.text) {
    const auto copy = keep_replaced_text(form.network, typed);
    status = copy ? "The text that was here is kept in " + platform::path_text(*copy)
                  : "The text that was here could not be kept: " + copy.error().full();
  }
  form.text.set(seed.text);
  form.topic.set(seed.topic);
  form.angle.set(seed.angle);
  form.link.set(seed.link);
  form.lang.set(seed.lang);
  // Empty when nothing was replaced, which also clears a message from an earlier action.
  form.status.set(status);
}

void on_write_it_click(const ComposeForm& form) {
  if (!can_act_on(form, form.topic)) return;
  const AppState& app = form.workspace.app;
  const auto access = model_access_for(app.config.peek().provider);
  // Has to return before `writing` is set: no task would be there to clear it, and the form would
  // stay locked.
  if (!report_in(form.status, access)) return;
  // The brief takes copies, so typing on in the topic or link while the model writes does not
  // change the request.
  const NetworkPostBrief brief{.network = form.network,
                               .lang = chosen_lang(form),
                               .topic = std::string(base::trim(form.topic.peek())),
                               .angle = form.angle.peek(),
                               .link = std::string(base::trim(form.link.peek()))};
  // Set before the task is spawned, so that `can_act_on` refuses a second click from here on.
  form.writing.set(true);
  spawn(write_caption_task(open_site_folder(app), *access, brief, {form.writing, form.status}, form.text));
}

void compose_network_post(const ComposeForm& form, const FormKeeper& keeper) {
  if (!can_act_on(form, form.text)) return;
  const AppState& app = form.workspace.app;
  // A view into the `text` cell, so everything that needs it must come before the fields are
  // emptied below.
  const std::string_view text = base::trim(form.text.peek());
  std::string topic(base::trim(form.topic.peek()));
  // The topic is optional when the user writes the post alone; the model's box, where it is
  // entered, may never have been opened.
  if (topic.empty()) topic = topic_from_post_text(text);
  const std::string lang = chosen_lang(form);
  const Path site = open_site_folder(app);

  const auto file = [&]() -> Result<Path> {
    return create_network_post(site, TRY(checked_project_config(site)), form.network, topic, lang, text);
  }();
  // On failure the form keeps its texts, so the user can try again.
  if (!report_in(form.status, with_context(file, "Save error"))) return;
  reselect_network_post(app, *file, form.network, lang);
  // Taken while the fields are still full. After the loop below the keeper would be told that a
  // set of empty texts became the post.
  const FormTexts post = keeper.typed();
  // The loop copies handles, so it empties the form's own cells. The language is left as it is for
  // the next post.
  for (const auto& field : {form.text, form.topic, form.angle, form.link}) field.set("");
  form.ai_open.set(false);
  form.status.set("Saved to the queue: " + platform::file_name_of(*file));
  keeper.became_post(post);
}

Node text_field(const ComposeForm& form) {
  const NetworkLook& look = network_look(form.network);
  return div(cls("field"),
             div(cls("field-head"), label("Post"), component(CharCount, {form.text.read(), form.network})),
             textarea(cls("social-text"), placeholder(look.placeholder), attr("rows", look.text_rows),
                      bind_value(form.text)));
}

std::string_view write_button_text(const ComposeForm& form) {
  if (form.writing.read()) return "Writing…";
  return base::is_blank(form.text.read()) ? "Write it" : "Write it again (replaces the text)";
}

Node model_area(const ComposeForm& form) {
  const auto show_box = [&](bool open) { return on_click([cell = form.ai_open, open] { cell.set(open); }); };
  // Closing the box only hides its fields. The topic, link and points stay in their cells, and a
  // hidden topic is still used when the post is saved.
  if (!form.ai_open.read()) {
    return button(cls("btn-link"),
                  title("Have the model write a first version from a topic and a few points"), show_box(true),
                  "✨ Draft with AI");
  }
  return div(
      cls("ai-box"),
      div(cls("ai-box-head"), span("✨ Draft with AI"), button(cls("btn-micro"), show_box(false), "Close")),
      div(cls("field"), label("Topic"),
          input(placeholder("e.g. The new export feature"), bind_value(form.topic))),
      div(cls("field"), label("Link (optional)"),
          input(type("url"), placeholder("https://…"),
                title("Put in the post as it is, on a line of its own"), bind_value(form.link))),
      div(cls("field"), label("Angle / key points"),
          textarea(placeholder("What problem it solves, standout feature, who it's for…"), attr("rows", "3"),
                   bind_value(form.angle))),
      button(cls("btn-small"), title("The text goes in the box above, for you to change before saving"),
             disabled(!can_act_on(form, form.topic)), on_click([form] { on_write_it_click(form); }),
             write_button_text(form)));
}

Node language_row(const ComposeForm& form) {
  const auto& langs = form.workspace.app.posts.read().langs;
  // With one language there is nothing to choose.
  if (langs.size() < 2) return nothing;
  return div(cls("field field-row"), label("Language"), component(LangTabs, {langs, form.lang}));
}

}  // namespace

Node SocialCenterPanel(const ChannelProps& props) {
  // Made once and kept across renders, so the cells hold what was typed. The network is fixed at
  // that moment too, and the rest of the panel takes it from the form, not from the props.
  const ComposeForm form =
      use_once([&] { return ComposeForm{.workspace = props.workspace, .network = props.network}; });
  const FormKeeper& keeper = use_kept_form(kept_cells(form));
  use_effect([form] { apply_compose_request(form); });

  return div(
      cls("panel panel-center"),
      div(cls("mode-tabs"),
          button(cls("tab active"), fmt::format("+ New {} post", kNetworkLabels[form.network]))),
      div(cls("form"), text_field(form), model_area(form), language_row(form), status_line(form.status),
          button(cls("btn-primary btn-generate"), disabled(!can_act_on(form, form.text)),
                 on_click([form, keeper] { compose_network_post(form, keeper); }), "Save draft")));
}

}  // namespace inkharbour
