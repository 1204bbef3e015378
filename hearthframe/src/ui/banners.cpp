/*
 * Draws the update, notice and consent banners from one set of signals. Banners creates the
 * signals and passes them to background tasks, while the banner functions read them and return
 * nothing as long as their own signal is empty or false. Clicks write to the same signals:
 * installing sets the progress and starts a task that reports through it, and closing or answering
 * a banner empties or clears the signal that shows it.
 */
#include "hearthframe/src/ui/banners.h"

#include <fmt/format.h>

#include "hearthframe/src/detail/usage_statistics.h"
#include "hearthframe/src/identity.h"
#include "hearthframe/src/open.h"
#include "hearthframe/src/ui/detail/banner_tasks.h"
#include "hearthframe/src/ui/styles.h"
#include "webui/webui.h"

namespace hearthframe {
namespace {

using namespace webui;
using Stage = InstallProgress::Stage;

// The state shared by the tasks, the banner functions and the click handlers. Handlers capture
// these signals by value and set them, which relies on copies of a signal standing for one state.
struct BannerCells {
  Signal<std::optional<UpdateOffer>> offer;
  Signal<bool> installable;
  Signal<std::optional<InstallProgress>> progress;
  Signal<std::optional<std::string>> error;
  Signal<std::optional<Notice>> notice;
  Signal<bool> show_consent;
  Signal<std::optional<std::string>> consent_error;  ///< Why the user's answer could not be saved.
};

struct AppWords {
  std::string name;
  std::string version;
};

AppWords app_words() {
  // Without a registered application both words are empty, so the banner functions need no null
  // check.
  const AppIdentity* app = registered_app();
  return app ? AppWords{app->name, app->version} : AppWords{};
}

Node banner_text(const std::string& before, const std::string& version, const std::string& after) {
  return span(cls("hearth-banner-text"), before, strong(version), after);
}

Node update_text(const BannerCells& cells, const UpdateOffer& offer, const AppWords& app) {
  // Progress hides an error, and an error hides the plain offer. An install that fails therefore
  // has to empty the progress signal before its message can be seen.
  const auto& progress = cells.progress.read();
  if (progress) {
    switch (progress->stage) {
      case Stage::downloading:
        // Megabytes are decimal: 12,345,678 bytes read as "12.3 MB".
        return banner_text("Downloading " + app.name + " ", offer.version,
                           fmt::format("… {:.1f} MB", static_cast<double>(progress->bytes) / 1e6));
      case Stage::checking: return banner_text("Checking the download of " + app.name + " ", offer.version, "…");
      case Stage::installing:
        return banner_text("Installing " + app.name + " ", offer.version, ": it restarts in a moment.");
    }
  }
  // The message is set inside a sentence whose full stop is added here.
  if (const auto& error = cells.error.read())
    return banner_text("Couldn't install " + app.name + " ", offer.version, ": " + *error + ".");
  return banner_text(app.name + " ", offer.version, " is available (you have " + app.version + ").");
}

/// The host's handler, or else a usage event.
void report_update_click(const BannersProps& props, const std::string& version) {
  // With neither a handler nor a usage switch the click goes unreported.
  if (props.update_click_handler) {
    props.update_click_handler(version);
  } else if (props.usage_switch) {
    record_usage_event(UsageEvent::update_clicked(version));
  }
}

Node update_buttons(const BannersProps& props, const BannerCells& cells, const UpdateOffer& offer,
                    const AppWords& app) {
  // While an install is under way there are no buttons, so it can't be started a second time or
  // hidden. They return once the progress is emptied.
  if (cells.progress.read()) return nothing;
  // The parameters are references, but [=] copies the objects they refer to, so a click can come
  // long after this call has returned.
  Node main_button =
      cells.installable.read()
          ? button(cls("hearth-banner-link"),
                   title("Download " + offer.version + ", check it, install it in place of this version and restart " +
                         app.name),
                   on_click([=] {
                     report_update_click(props, offer.version);
                     cells.error.set(std::nullopt);
                     // Set before the task is spawned, so that the buttons give way to the
                     // download text without waiting for the task's first report. The error of an
                     // earlier try is cleared first, or it would show again as soon as the
                     // progress is emptied.
                     cells.progress.set(InstallProgress{.stage = Stage::downloading, .bytes = 0});
                     spawn(install_update_task(offer, cells.progress, cells.error));
                   }),
                   "Install & restart")
          : button(cls("hearth-banner-link"), on_click([=] {
                     report_update_click(props, offer.version);
                     open_url(offer.url);
                   }),
                   "Download");
  // Hiding empties the signal and records nothing, so a later launch can make the offer again.
  // Closing a notice, by contrast, also passes its id to dismiss_notice.
  return fragment(std::move(main_button),
                  button(cls("hearth-banner-close"), title("Hide until the next launch"),
                         attr("aria-label", "Hide the update notice"),
                         on_click([offer = cells.offer] { offer.set(std::nullopt); }), "×"));
}

Node update_banner(const BannersProps& props, const BannerCells& cells, const AppWords& app) {
  const auto& offer = cells.offer.read();
  if (!offer) return nothing;
  return div(cls("hearth-banner"), attr("role", "status"), update_text(cells, *offer, app),
             update_buttons(props, cells, *offer, app));
}

Node notice_banner(const BannerCells& cells) {
  const auto& notice = cells.notice.read();
  if (!notice) return nothing;
  return div(cls("hearth-banner hearth-notice"), attr("role", "status"), span(cls("hearth-banner-text"), notice->text),
             notice->url ? button(cls("hearth-banner-link"), on_click([url = *notice->url] { open_url(url); }),
                                  notice->link_text.value_or("Open"))
                         : nothing,
             button(cls("hearth-banner-close"), title("Don't show this message again"),
                    attr("aria-label", "Dismiss the message"), on_click([cell = cells.notice, id = notice->id] {
                      // The handler holds its own copy of the id, since `notice` refers into the
                      // signal that the next line empties.
                      dismiss_notice(id);
                      cell.set(std::nullopt);
                    }),
                    "×"));
}

Node consent_text(const BannerCells& cells, const AppWords& app) {
  // A failed save replaces the explanation with its message; the two buttons stay as they are.
  if (const auto& error = cells.consent_error.read()) return span(cls("hearth-banner-text"), *error);
  return span(cls("hearth-banner-text"), strong(app.name + " shares anonymous usage statistics. "),
              "Whether it is installed and opened, and its version and operating system — never your files, "
              "data, accounts or anything you type.");
}

Node consent_banner(const BannerCells& cells, const AppWords& app) {
  if (!cells.show_consent.read()) return nothing;
  // An answer that could not be saved would be asked again at the next start, and a refusal would seem
  // to have been taken: so the banner stays and says so, and either button tries again.
  auto answer = [show = cells.show_consent, error = cells.consent_error, name = app.name](bool given) {
    return [show, error, given, name] {
      const auto saved = set_usage_consent(given);
      // The old error is cleared along with hiding the banner, so it would not greet the user if
      // the banner were shown again.
      if (saved) {
        error.set(std::nullopt);
        show.set(false);
      } else if (given) {
        error.set("Couldn't save your answer: " + saved.error().full() + ".");
      } else {
        error.set("Couldn't save that usage statistics are off: " + saved.error().full() +
                  ". This window sends none until it closes, and you'll be asked again when " + name +
                  " next starts.");
      }
    };
  };
  return div(cls("hearth-banner hearth-consent"), attr("role", "status"), consent_text(cells, app),
             button(cls("hearth-banner-link"), on_click(answer(true)), "OK"),
             button(cls("hearth-banner-link"), on_click(answer(false)), "Turn off"));
}

}  // namespace

Node Banners(const BannersProps& props) {
  // The use_ calls stand ahead of every branch, so they run in the same order on each call, as
  // hooks that are matched by call order require. Keep new ones up here too.
  const BannerCells cells{
      .offer = use_signal<std::optional<UpdateOffer>>(),
      .installable = use_signal(false),
      .progress = use_signal<std::optional<InstallProgress>>(),
      .error = use_signal([] { return check_pending_update(); }),
      .notice = use_signal<std::optional<Notice>>(),
      .show_consent = use_signal(false),
      .consent_error = use_signal<std::optional<std::string>>(),
  };
  // The tasks get the signals they are to fill, and no value is returned to this function. The
  // offer and whether it can be installed come from the same task.
  use_task(update_check_task, cells.offer, cells.installable, props.update_handler, props.usage_switch);
  use_task(notice_task, cells.notice);
  use_task(usage_ping_task, props.usage_switch, cells.show_consent);
  // The mark depends on the consent banner being shown, not on a button being pressed: it is made
  // even if the user gives no answer, and not while the signal is false.
  use_effect([show = cells.show_consent] {
    if (show.read()) mark_usage_informed();
  });

  const AppWords app = app_words();
  // The host's children share a container with the update and notice banners and follow them,
  // while the consent banner stands outside it.
  return fragment(style_sheet(banner_styles),
                  div(cls("hearth-banners"), update_banner(props, cells, app), notice_banner(cells), props.children),
                  consent_banner(cells, app));
}

}  // namespace hearthframe
