/*
 * Lays out the settings window and connects its Save button to the form. The sections edit the
 * signals of one SettingsForm, which is loaded when the window first renders; Save hands that form
 * to save_settings and keeps the outcome in a SaveStatus, from which the next render shows either
 * the confirmation or the problems. Closing by the button, the backdrop or Escape writes nothing,
 * so unsaved edits don't reach the files.
 */
#include "src/screens/settings/settings_modal.h"

#include "base/text.h"
#include "hearthframe/src/ui/escape.h"
#include "hearthframe/src/ui/settings.h"
#include "src/screens/settings/accounts_section.h"
#include "src/screens/settings/model_section.h"
#include "src/screens/settings/site_section.h"
#include "webui/webui.h"

namespace inkharbour {
namespace {

using namespace webui;

/// How the last click on Save went.
struct SaveStatus {
  // Zero until the first save, which keeps "Saved" from showing in a window just opened; later it
  // gives the confirmation a new key each time.
  int attempts = 0;
  std::vector<std::string> problems;
};

Node heading(std::string_view name) { return h3(cls("settings-section"), name); }

/// Keyed, so that its animation plays again at every save.
Node saved_line(const SaveStatus& status) {
  if (status.attempts == 0 || !status.problems.empty()) return nothing;
  return p(cls("settings-saved"), attr("role", "status"), "Saved ✓").key(std::to_string(status.attempts));
}

Node unreadable_site_file(const SettingsForm& form) {
  if (form.site_file_readable) return nothing;
  return p(cls("settings-error"), attr("role", "alert"),
           form.site_file_readable.error().full() +
               ". These fields show defaults and can't be changed until it is mended and the settings are "
               "opened again.");
}

Node problem_lines(const SaveStatus& status) {
  if (status.problems.empty()) return nothing;
  return p(cls("settings-error"), attr("role", "alert"), base::join(status.problems, "\n"));
}

}  // namespace

Node SettingsModal(const AppState& app) {
  const auto close = [open = app.settings_open] { open.set(false); };
  hearthframe::use_escape(close);
  // Loaded once and kept across renders: loading again would replace what the user has typed with
  // the stored values.
  const SettingsForm& form = use_once([&] { return load_settings_form(app.config.peek()); });
  const auto status = use_signal<SaveStatus>();
  // Captures a copy of the form, whose signals still lead to the cells that the fields edit. The
  // count goes up after a failed save too.
  const auto save = [=] { status.set({status.peek().attempts + 1, save_settings(app, form)}); };
  // Follows the unsaved choice, so the heading and the account groups change as soon as it does.
  const bool blog = form.blog.read();

  return fragment(div(cls("modal-backdrop"), on_click(close)),
                  div(cls("modal settings-modal"),
                      div(cls("modal-head"), h2("Settings"),
                          button(cls("modal-close"), title("Close"), on_click(close), "×")),
                      div(cls("modal-body"), component(ModelSection, form.region),
                          heading(blog ? "This site" : "This folder"), unreadable_site_file(form),
                          // Read-only until the file is mended: it holds what the form would overwrite.
                          element("fieldset", cls("settings-fieldset"), disabled(!form.site_file_readable),
                                  site_section(form)),
                          heading("Cross-posting"), accounts_section(form.accounts, blog), heading("General"),
                          component(hearthframe::SettingsGeneral, {app.theme}), saved_line(status.read())),
                      div(cls("modal-footer"), problem_lines(status.read()),
                          button(cls("btn-primary"), on_click(save), "Save"))));
}

}  // namespace inkharbour
