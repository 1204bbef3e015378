/*
 * Builds the markup for the cross-posting accounts in two groups, the blog platforms and the
 * networks that take teasers. Both groups make their inputs through one AccountControls, so all of
 * them show and edit the same Accounts signal. Nothing is stored here: an edit reaches only that
 * signal, and whoever owns it has to save it.
 */
#include "src/screens/settings/accounts_section.h"

#include "src/screens/settings/fields.h"

namespace inkharbour {
namespace {

using namespace webui;
using namespace settings_ui;

/// Makes the controls, each of which edits one field of the record.
struct AccountControls {
  Signal<Accounts> accounts;

  // One member pointer picks the field for both the shown value and the listener, so the two can't
  // drift apart. With &Accounts::devto_key, typing abc sets edited.devto_key to abc and leaves the
  // other accounts as they are.
  Node plain(std::string Accounts::*member, std::string_view example, Attr kind = nothing) const {
    return input(kind, placeholder(example), value(accounts.read().*member),
                 on_input([cell = accounts, member](Event& event) {
                   // The listener holds its own copies of the signal handle and the member
                   // pointer, since it runs on later input, when the AccountControls that made it
                   // is gone.
                   cell.with_mut([&](Accounts& edited) { edited.*member = event.value; });
                 }));
  }

  // Differs from plain only in the input's type: the text reaches the record in the same way.
  Node masked(std::string Accounts::*member, std::string_view example) const {
    return plain(member, example, type("password"));
  }

  Node drafts_check() const {
    return check("Send copies as drafts, to publish there after a look", checked(accounts.read().as_draft),
                 on_change([cell = accounts](Event& event) {
                   cell.with_mut([&](Accounts& edited) { edited.as_draft = event.checked; });
                 }));
  }
};

Node blog_accounts(const AccountControls& edit) {
  return fragment(
      hint(
          "Send a published post to these platforms from its editor, with your site's address as canonical so "
          "search engines credit the original. The keys stay on this computer."),
      field("dev.to API key", edit.masked(&Accounts::devto_key, "dev.to → Settings → Extensions")),
      field("Hashnode", side_by_side(edit.masked(&Accounts::hashnode_token, "Personal access token"),
                                     edit.plain(&Accounts::hashnode_publication, "Publication ID"))),
      field(
          "WordPress", edit.plain(&Accounts::wordpress_url, "https://blog.example.com"),
          side_by_side(edit.plain(&Accounts::wordpress_user, "User name"),
                       edit.masked(&Accounts::wordpress_password, "Application password")),
          hint("An application password, from Users → Profile in WordPress — not the one you log in with.")),
      field("Ghost",
            side_by_side(edit.plain(&Accounts::ghost_url, "https://example.ghost.io"),
                         edit.masked(&Accounts::ghost_key, "Admin API key (id:secret)")),
            hint("From Settings → Integrations → Add custom integration in Ghost.")),
      edit.drafts_check());
}

Node teaser_accounts(const AccountControls& edit) {
  return fragment(
      field(
          "Bluesky",
          side_by_side(edit.plain(&Accounts::bluesky_handle, "you.bsky.social"),
                       edit.masked(&Accounts::bluesky_password, "App password")),
          hint(
              "An app password from Bluesky's Settings → Privacy and security → App passwords. Posts a post's "
              "short teaser from its preview.")),
      field("Mastodon",
            side_by_side(edit.plain(&Accounts::mastodon_instance, "mastodon.social"),
                         edit.masked(&Accounts::mastodon_token, "Access token")),
            hint("From Preferences → Development → New application, with write:statuses.")));
}

}  // namespace

// Without a blog the first group is missing from the markup only: its keys stay in the record, and
// show again once `blog` is true.
Node accounts_section(const Signal<Accounts>& accounts, bool blog) {
  const AccountControls edit{accounts};
  return fragment(blog ? blog_accounts(edit) : nothing, teaser_accounts(edit));
}

}  // namespace inkharbour
