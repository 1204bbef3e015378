/*
 * Builds the screen from three routes to a site: a known one, a chosen blog folder, or a folder
 * for social posts alone. All three end in `open_site`. The two folder dialogs run as spawned
 * tasks and change nothing when no folder comes back. The social route first checks the folder and
 * makes its settings file, and reports failures in a status line of its own.
 */
#include "src/screens/layout/setup_screen.h"
#include "src/screens/status_line.h"

#include <fmt/core.h>

#include "platform/environment.h"
#include "src/program/hearth.h"
#include "src/screens/open_site.h"
#include "src/site/site_bounds.h"
#include "src/site/site_settings.h"
#include "webui/webui.h"

namespace inkharbour {
namespace {

using namespace webui;
using platform::path_text;

// Empty when the system names no Documents folder. `SocialPostsOnly` then leaves out its one-click
// button and words the other as the main choice.
std::optional<std::string> default_social_folder() {
  const auto documents = platform::documents_folder();
  if (!documents) return std::nullopt;
  return path_text(*documents / kAppName);
}

// The check comes first, so nothing is written into a refused folder. The site is opened only once
// its settings file is made; otherwise the setup screen stays and the status line says why.
void open_social_folder(const AppState& app, const Signal<std::string>& setup_status,
                        const std::string& folder) {
  if (auto can_be = check_site_folder(folder); !can_be) {
    setup_status.set(can_be.error().full());
  } else if (const auto made = create_site_config(folder)) {
    open_site(app, folder);
  } else {
    setup_status.set(fmt::format("Couldn't make {}: {}", folder, made.error().full()));
  }
}

Task<> pick_site_folder_task(AppState app) {
  const auto folder = AWAIT(choose_folder("Select blog project folder", folder_to_look_in(app)));
  if (folder) open_site(app, path_text(*folder));
}

Task<> pick_social_folder_task(AppState app, Signal<std::string> setup_status) {
  const auto folder = AWAIT(choose_folder("Pick a folder for your social posts", folder_to_look_in(app)));
  if (folder) open_social_folder(app, setup_status, path_text(*folder));
}

// Plain function, not a component: it keeps no signals. Without known sites it adds no list at
// all.
Node known_sites(const AppState& app) {
  const auto folders = known_projects(app.config.read());
  if (folders.empty()) return nothing;
  return div(cls("setup-sites"), each(folders, [&](const std::string& folder) {
               // The handler copies `app` and `folder`, because `folders` is gone by the time of a
               // click.
               return button(cls("setup-site"), title(folder), on_click([=] { open_site(app, folder); }),
                             span(cls("setup-site-name"), read_site_name(folder)),
                             span(cls("setup-site-path"), folder));
             }));
}

// A component of its own, as it holds the signal that both buttons write their errors to, the
// second one through a task that outlasts the click.
Node SocialPostsOnly(const AppState& app) {
  const auto setup_status = use_signal<std::string>();
  const auto folder = default_social_folder();
  return div(
      cls("setup-social"),
      p(cls("setup-hint"), "No website? Write, plan and keep your social posts in a folder of their own."),
      folder ? button(cls("btn-small"), title(fmt::format("Makes {} if it isn't there", *folder)),
                      on_click([=] { open_social_folder(app, setup_status, *folder); }), "Just social posts")
             : nothing,
      button(cls("btn-link"), on_click([=] { spawn(pick_social_folder_task(app, setup_status)); }),
             folder ? "…in another folder" : "Pick a folder for social posts"),
      status_line(setup_status));
}

}  // namespace

Node SetupScreen(const AppState& app) {
  return div(
      cls("setup-screen"),
      div(cls("setup-card"), h1(kAppName),
          p(cls("setup-subtitle"),
            "Select your site's folder, or keep your LinkedIn, X, Instagram and TikTok posts on their own. "
            "You can configure the LLM provider afterwards."),
          known_sites(app),
          p(cls("setup-hint"),
            "Hugo, Jekyll, Astro, Eleventy, Zola, Docusaurus and Next.js sites are recognised, as is a plain "
            "folder of markdown posts or ",
            code("content/{lang}/{queue,blog}"),
            ". Where it guesses wrong, change it in the settings: the flag at the top right, once the site is "
            "open. A site of another generator (Hexo, Gatsby, …) is said to be one when it is opened, and "
            "nothing is written into it until its folders are chosen there."),
          button(cls("btn-primary"), on_click([=] { spawn(pick_site_folder_task(app)); }),
                 "Open a site's folder"),
          component(SocialPostsOnly, app)));
}

}  // namespace inkharbour
