/*
 * Shows the toolbar's Deploy button and its dialog, and runs the site's deploy command in the
 * background. The dialog reads the site's settings, name and file check once at opening; Deploy
 * now settles on the saved or the typed command, closes the dialog and starts a task in the
 * layout's scope. The task and the button share the layout's `deploying` cell: set before the task
 * starts and cleared when it ends, it keeps the button disabled meanwhile.
 */
#include "src/screens/layout/deploy_control.h"

#include <fmt/core.h>

#include "base/text.h"
#include "hearthframe/src/restart_guard.h"
#include "src/publishing/site_commands.h"
#include "src/publishing/site_files.h"
#include "src/site/site_settings.h"
#include "webui/webui.h"

namespace inkharbour {
namespace {

using namespace webui;

// No run gives an empty text, which clears the "Deploying with" notice instead of leaving it up.
std::string describe_deploy(const std::optional<CommandRun>& run) {
  if (!run) return "";
  return run->ok ? fmt::format("Deployed: {} ran.", run->command) : "The deploy failed: " + run->output;
}

// Takes its arguments by value, because the coroutine goes on after start_deploy and the click
// that called it have returned.
Task<> deploy_task(LayoutState layout, Path site, std::string command) {
  // The closure owns what hold_off_restart returned, so that it is held for as long as the command
  // runs.
  const auto run = AWAIT(blocking(
      [site, command, running = hearthframe::hold_off_restart()] { return run_site_command(site, command); }));
  layout.notice.set(describe_deploy(run));
  layout.deploying.set(false);
}

void start_deploy(const LayoutState& layout, const Path& site, const std::string& command) {
  layout.deploying.set(true);
  layout.notice.set(fmt::format("Deploying with {}…", command));
  // This control goes away with a switch to a site that has no blog; the deploy must still end.
  spawn(layout.scope, deploy_task(layout, site, command));
}

struct DeployDialogProps {
  Workspace workspace;
  Path site;
  Signal<bool> open;

  bool operator==(const DeployDialogProps&) const = default;
};

// Reads the settings again instead of going by what the dialog showed at opening: a command that
// has come into the file since then wins over the typed one.
void run_deploy_click(const DeployDialogProps& dialog, std::string_view typed_command) {
  // Settings that fail this check end the deploy before anything is written or run.
  auto checked = checked_project_config(dialog.site);
  if (!checked) {
    dialog.open.set(false);
    return dialog.workspace.layout.notice.set("Couldn't deploy: " + checked.error().full());
  }
  ProjectConfig& settings = *checked;
  if (base::is_blank(settings.deploy_command)) {
    if (base::is_blank(typed_command)) return;
    settings.deploy_command = base::trim(typed_command);
    // Writes the command only where the file still has none, so that one saved since the check
    // above is not overwritten.
    const auto saved = update_project_config(dialog.site, [&](ProjectConfig& now) {
      if (base::is_blank(now.deploy_command)) now.deploy_command = settings.deploy_command;
    });
    // A failed save is reported but doesn't stop the deploy: the typed command still runs this
    // once.
    report_save(dialog.workspace.app, saved ? Result<>() : fail(saved.error()));
  }
  dialog.open.set(false);
  start_deploy(dialog.workspace.layout, dialog.site, settings.deploy_command);
}

/// The box only shows what the file says, since that is what publishing goes by.
void set_deploy_after_publish(const DeployDialogProps& dialog, const Signal<bool>& auto_deploy, bool on) {
  const auto saved =
      update_project_config(dialog.site, [&](ProjectConfig& settings) { settings.deploy_after_publish = on; });
  report_save(dialog.workspace.app, saved ? Result<>() : fail(saved.error()));
  if (saved) auto_deploy.set(on);
}

Node folder_field(const Path& site) {
  return div(cls("settings-field"), label("Site folder"),
             code(cls("deploy-value"), platform::path_text(site)),
             p(cls("settings-hint"), "This is the folder that is put online."));
}

Node command_input(const Signal<std::string>& typed_command) {
  return fragment(
      input(cls("deploy-command"), placeholder("e.g. git push"), autofocus(), attr("spellcheck", "false"),
            bind_value(typed_command)),
      p(cls("settings-hint"),
        "No deploy command is set for this site yet. Type the one you would run in a terminal, in the "
        "site’s folder, to put it online. For example: ",
        code("git push"), ", ", code("npm run deploy"), ", ", code("vercel --prod"),
        ". It is saved for next time."));
}

// `saved_command` has to come trimmed: one made of spaces alone would not be empty and would hide
// the input.
Node command_field(std::string_view saved_command, const Signal<std::string>& typed_command) {
  return div(cls("settings-field"), label("Command"),
             saved_command.empty() ? command_input(typed_command) : code(cls("deploy-value"), saved_command),
             p(cls("settings-hint"), "Deploy now runs it once, now, on this computer, in the site folder."));
}

Node auto_deploy_field(const DeployDialogProps& dialog, const Signal<bool>& auto_deploy) {
  const auto toggle = [=](Event& event) { set_deploy_after_publish(dialog, auto_deploy, event.checked); };
  return div(
      cls("settings-field"), label("After each publish"),
      label(cls("settings-check"), input(type("checkbox"), checked(auto_deploy.read()), on_change(toggle)),
            "Also deploy automatically after each publish"),
      p(cls("settings-hint deploy-auto"),
        auto_deploy.read()
            ? "On: it also runs by itself after each post is published, scheduled ones included."
            : "Off: it runs only when you press Deploy."));
}

/// Made anew at each opening, which is when it reads the settings it shows.
Node DeployDialog(const DeployDialogProps& dialog) {
  // use_once holds these three for as long as the dialog is open, so typing renders it again
  // without another look at the files.
  const auto& settings = use_once([&] { return load_project_config(dialog.site); });
  const auto& site_name = use_once([&] { return read_site_name(dialog.site); });
  const auto& readable = use_once([&] { return check_site_files(dialog.site); });
  const auto typed_command = use_signal<std::string>();
  // Starts from the value in the file and afterwards changes only with a save that succeeded.
  const auto auto_deploy = use_signal(settings.deploy_after_publish);

  const std::string_view saved_command = base::trim(settings.deploy_command);
  // The typed text counts only when no command is saved. With nothing saved and " git push "
  // typed, `command` is "git push", which enables the button and appears in its title.
  const std::string_view command = saved_command.empty() ? base::trim(typed_command.read()) : saved_command;
  const auto close_dialog = [open = dialog.open] { open.set(false); };
  const auto open_settings_from_deploy = [=] {
    close_dialog();
    dialog.workspace.app.settings_open.set(true);
  };

  return fragment(
      div(cls("modal-backdrop"), on_click(close_dialog)),
      div(cls("modal deploy-modal"),
          div(cls("modal-head"), h2("Deploy " + site_name),
              button(cls("modal-close"), title("Close"), on_click(close_dialog), "×")),
          div(cls("modal-body"), folder_field(dialog.site),
              readable
                  ? fragment(command_field(saved_command, typed_command),
                             auto_deploy_field(dialog, auto_deploy))
                  : p(cls("settings-hint deploy-problem"), "Couldn't deploy: " + readable.error().full())),
          div(cls("modal-footer deploy-footer"),
              button(cls("btn-link deploy-settings"),
                     title("Open Settings for everything else about this site"),
                     on_click(open_settings_from_deploy), "All settings…"),
              button(cls("btn-small"), on_click(close_dialog), "Cancel"),
              button(cls("btn-primary"), disabled(command.empty() || !readable),
                     title(command.empty() ? "Type the command first" : fmt::format("Runs {}", command)),
                     on_click([=] { run_deploy_click(dialog, typed_command.peek()); }), "Deploy now"))));
}

}  // namespace

Node DeployControl(const Workspace& workspace) {
  const auto open = use_signal(false);
  const Path site = open_site_folder(workspace.app);
  // Read here rather than handed down, so that the title knows a command that the dialog has just saved.
  const std::string command = load_project_config(site).deploy_command;
  const bool deploying = workspace.layout.deploying.read();

  // The site is the dialog's key, so a switch of site while it is open makes it anew with the new
  // site's settings, not with those that use_once still holds.
  return fragment(button(cls("hearth-btn hearth-deploy"), disabled(deploying),
                         title(base::is_blank(command) ? "Set the command that puts your site online"
                                                       : fmt::format("Runs {}, after asking", command)),
                         on_click([=] { open.set(true); }), deploying ? "Deploying…" : "Deploy"),
                  open.read() ? component(DeployDialog, {workspace, site, open}).key(site) : nothing);
}

}  // namespace inkharbour
