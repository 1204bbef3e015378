/*
 * Builds the open site's part of the settings form, with its inputs bound to the cells of the
 * SettingsForm it is given. site_section reads the Blog box once and passes the answer on, so the
 * groups shown and the wording of their labels and hints agree. The small functions above it each
 * build one field or group and return nodes. Nothing here clears a cell, so a field that goes out
 * of sight keeps what was typed in it.
 */
#include "src/screens/settings/site_section.h"

#include <algorithm>

#include "base/text.h"
#include "src/screens/settings/fields.h"

namespace inkharbour {
namespace {

using namespace webui;
using namespace settings_ui;

// The example is shown as a placeholder and never gets into the cell: a field left alone stays
// empty, whatever grey text it shows.
Node text_input(const Signal<std::string>& cell, std::string_view example = {}) {
  return input(example.empty() ? nothing : placeholder(example), bind_value(cell));
}

// The box shows the opposite of what is kept: the cell lists the hidden networks, so a box is
// ticked when its network's name is missing from the list.
Node network_check(const Signal<std::vector<std::string>>& hidden_networks, Network network) {
  const std::string_view name = kNetworkNames[network];
  // Captures copies, because the event comes after this function has returned and its parameters
  // are gone.
  const auto toggle = [=](Event& event) {
    hidden_networks.with_mut([&](std::vector<std::string>& hidden) {
      // Taking the name out first keeps it in the list at most once. From [x, tiktok], ticking X
      // leaves [tiktok]; unticking it again gives [tiktok, x].
      std::erase(hidden, name);
      if (!event.checked) hidden.emplace_back(name);
    });
  };
  return check(kNetworkLabels[network], checked(std::ranges::count(hidden_networks.read(), name) == 0),
               on_change(toggle));
}

// The networks' boxes are offered whether or not Blog is ticked.
Node tabs_field(const SettingsForm& form) {
  return field(
      "Tabs",
      div(cls("settings-checks"), check("Blog", bind_checked(form.blog)),
          each(kNetworks, [&](Network network) { return network_check(form.hidden_networks, network); })),
      hint("Blog shows the Blog and Board tabs; leave it off for a folder of social posts only. Untick a "
           "network you don't post on to hide its tab: its posts stay in the folder."));
}

// Each option's value is the preset's name and its text the label. The result of parse_preset_name
// is used unchecked, so it has to know every name in kPresetIds.
Node generator_options(std::string_view chosen) {
  return each(kPresetIds.names, [&](std::string_view preset) {
    return option(attr("value", preset), selected(preset == chosen),
                  kPresetLabels[*parse_preset_name(preset)]);
  });
}

Node generator_field(const SettingsForm& form) {
  const std::string& chosen = form.preset.read();
  // While no preset is chosen, none of the generator's options is selected, and a browser would
  // show the first as if it were the choice. The extra option with an empty value prevents that,
  // and is gone once the cell holds a name.
  return field(
      "Built with",
      select(on_change([=](Event& event) { on_generator_change(form, event.value); }),
             chosen.empty() ? option(attr("value", ""), selected(true), "Not recognised yet") : nothing,
             generator_options(chosen)),
      hint(form.folders_summary.read()));
}

/// Offered to a site whose drafts lie in the folder its generator builds whole, as earlier versions set it up.
Node drafts_field(const SettingsForm& form) {
  // A message in drafts_moved takes the place of the checkbox, even while drafts_apart_offered is
  // still true. With neither, the field is left out.
  const std::string& moved = form.drafts_moved.read();
  if (!moved.empty()) return hint(moved);
  if (!form.drafts_apart_offered.read()) return nothing;
  return field("Drafts",
               check("Keep drafts apart, out of the folder the site builds", bind_checked(form.keep_drafts_apart)),
               hint("Drafts now lie among the posts, marked draft: true, and the generator builds every file of "
                    "that folder. Saving with this ticked moves them, with their teasers, to ",
                    code(".inkharbour/drafts/"), ", where they wait until they are published."));
}

// Both labels belong to the same cell, so a name typed before the Blog box is switched stays.
Node name_field(const SettingsForm& form, bool blog) {
  return field(blog ? "Site name" : "Name", text_input(form.site_name),
               blog ? nothing : hint("Yours or your brand's: the model writes the posts for it."));
}

/// An empty field takes the address that the site's own configuration names; typing one replaces it.
Node site_address_field(const SettingsForm& form) {
  // Only a blank field with a known configured address gets the hint. Without such an address the
  // placeholder is a mere example, and the hint would name a source that does not exist.
  const bool from_site = base::is_blank(form.site_url.read()) && !form.generator_site_url.empty();
  return field("Site address",
               text_input(form.site_url, form.generator_site_url.empty() ? "https://example.com"
                                                                          : form.generator_site_url),
               from_site ? hint("From the site's configuration (", code(form.generator_site_url_file),
                                "). An address typed here is used instead.")
                         : nothing);
}

// Without generator routes the example is empty, and text_input then sets no placeholder.
Node address_fields(const SettingsForm& form) {
  return fragment(
      site_address_field(form),
      field("A post's address",
            text_input(form.post_url, form.generator_routes ? "Where the site's generator builds it" : ""),
            hint("Used in the social teasers, and as the original's address on cross-posted copies. ",
                 code("{site_url}"), " ", code("{lang}"), " ", code("{slug}"), " ", code("{year}"), " ",
                 code("{month}"), " ", code("{day}"), " are filled in.")));
}

// The en shown in an empty field is an example only; it is not stored as the language.
Node language_field(const SettingsForm& form) {
  return field("Language", text_input(form.language, "en"),
               hint("The code of the language posts are written in, such as en, fr or de."));
}

Node new_post_fields(const SettingsForm& form) {
  return fragment(field("Author", text_input(form.author)),
                  field("Default tags", text_input(form.default_tags, "comma, separated")));
}

Node brief_field(const SettingsForm& form, bool blog) {
  return field("Writing brief", textarea(attr("rows", "5"), bind_value(form.system_prompt)),
               hint(blog ? "What the model is told about your site, its readers and its tone."
                         : "What the model is told about you, your audience and your tone."));
}

// Two cells side by side: where the files go on disk, and the address for the same folder on the
// site. The examples belong together, public/images being served at /images.
Node images_field(const SettingsForm& form) {
  return field(
      "Images",
      side_by_side(text_input(form.images_dir, "public/images"), text_input(form.images_url, "/images")),
      hint("The folder images added to a post are copied into, and the address the site serves it at."));
}

// The publish command, the deploy command and the box are three separate cells. The box is shown
// even while the deploy command is empty.
Node command_fields(const SettingsForm& form) {
  return fragment(
      field("After publishing, run", text_input(form.publish_command, "e.g. npm run build"),
            hint("A command run in the site's folder each time a post is published. Leave empty for none.")),
      field(
          "Deploy",
          text_input(form.deploy_command, R"(e.g. git add -A && git commit -m "New post" && git push)"),
          check("Deploy after each publish, scheduled ones included",
                bind_checked(form.deploy_after_publish)),
          hint(
              "What puts the site online, run in its folder by the Deploy button: npm run deploy, vercel --prod, "
              "a git push to a host that builds on push…")));
}

}  // namespace

// Without Blog what remains is the tabs, the name, the language if single_language is set, and the
// brief.
Node site_section(const SettingsForm& form) {
  const bool blog = form.blog.read();
  return fragment(tabs_field(form), blog ? fragment(generator_field(form), drafts_field(form)) : nothing,
                  name_field(form, blog),
                  blog ? address_fields(form) : nothing,
                  form.single_language ? language_field(form) : nothing,
                  blog ? new_post_fields(form) : nothing, brief_field(form, blog),
                  blog ? fragment(images_field(form), command_fields(form)) : nothing);
}

}  // namespace inkharbour
