/*
 * Shows a post in the preview panel and follows what leaves it: text to the clipboard, a seed to a
 * network's compose view, a teaser to a fake Mastodon server. Tests put a Post straight into
 * selected_post, so the post itself need not be a file; its pictures are looked up from its path
 * and the site's folder. Outcomes land in the panel's status line or in the layout's notice,
 * depending on whether the post they belong to is still on show.
 */
#include "src/screens/blog/preview_panel.h"

#include "tests/screens/fixture.h"
#include "tests/support/fake_server.h"
#include "tests/support/sites.h"

namespace inkharbour {
namespace {

using testing::ElementsAre;
using testing::StartsWith;

class Preview : public ScreenTest {
 protected:
  // The account points at the fake server, so posting really sends a request but never leaves the
  // test.
  Preview() {
    mastodon.on("POST", "/api/v1/statuses", test::Reply{.body = R"({"url": "https://m.example/1"})"});
    app.config.set({.project_path = site,
                    .crosspost = {.mastodon_instance = mastodon.url(), .mastodon_token = "token"}});
    // The panel is there on the blog tab alone, as in the app, so sharing, which changes the tab,
    // takes it away. The layout's scope is that of this outer function, which stays.
    page.emplace([this] {
      workspace.layout.scope = webui::Scope::current();
      return app.tab.read() == Tab::blog ? webui::component(PreviewPanel, workspace) : webui::nothing;
    });
  }

  void show(Post shown) {
    app.selected_post.set(std::move(shown));
    // Lets the page catch up with the signal before the test reads it.
    page->settle();
  }
  // Has another path but the same teasers, so a difference in what is shown comes from the post
  // and not from its text.
  void show_another() { show({.path = site / "other.md", .social = post.social}); }
  void set_site(ProjectConfig config) { make_site({}, std::move(config)); }

  // Sharing leaves the blog tab, so each call goes back there first to find the button again.
  // Returns the seed left for the compose view after checking that its tab was opened.
  ComposeSeed share(const std::string& label) {
    app.tab.set(Tab::blog);
    page->find_text("Share on " + label + "…").click();
    EXPECT_EQ(kTabLabels[app.tab.peek()], label);
    return workspace.layout.compose_seed.peek().value();
  }

  test::FakeServer mastodon;
  Path site = make_site({{"images/cat.png", "cat"}});
  Workspace workspace{app};
  // The blanks around the description and the script in the content are there to be removed: the
  // seed carries “Why”, and the preview has no script element.
  Post post{.path = site / "tides.md",
            .filename = "tides.md",
            .title = "Tides",
            .description = " Why ",
            .date = "2024-05-01",
            .lang = "fr",
            .status = "published",
            .content = yaml_post("date: 2024-05-01", "# Tides\n\n![](/images/cat.png)<script>x()</script>"),
            .social = SocialPosts{"Long <b>", "Short"}};
};

TEST_F(Preview, ShowsTheSelectedPost) {
  EXPECT_EQ(page->text(), "Select a post or generate a new one to preview it here.");

  show(post);
  EXPECT_THAT(page->texts(".preview-meta span"), ElementsAre("FR", "2024-05-01", "published"));
  EXPECT_TRUE(page->has(".status-badge.published"));
  EXPECT_THAT(page->texts(".social-card-body"), ElementsAre("Long <b>", "Short"));
  EXPECT_EQ(page->find(".blog-content h1").text(), "Tides");
  EXPECT_EQ(page->find(".blog-content img").attribute("src"), "data:image/png;base64,Y2F0");
  EXPECT_FALSE(page->has("script"));

  // The status is compared exactly: with a capital it gets the draft badge, though its text is
  // shown as written.
  post.status = "Published";
  post.social.reset();
  post.content = "*Typed*";
  show(post);
  EXPECT_EQ(page->find(".status-badge.draft").text(), "Published");
  EXPECT_FALSE(page->has(".social-section"));
  EXPECT_EQ(page->find(".blog-content em").text(), "Typed");
}

// The first two links name the same file, a&b c.png: one in angle brackets, the other with an
// entity and a percent code, so both must be decoded before the lookup. The third file exists but
// lies outside the site, so its address is left as it was and its bytes aren't embedded.
TEST_F(Preview, ShowsPicturesAsCommonMarkNamesThemAndOnlyFromTheSite) {
  test::write(site / "a&b c.png", "ab");
  test::write(site / "../outside/private.png", "private");
  post.content = "![one](<a&b c.png>) ![two](a&amp;b%20c.png) ![three](../outside/private.png)";
  show(post);
  const auto pictures = page->find_all(".blog-content img");
  ASSERT_EQ(pictures.size(), 3u);
  EXPECT_EQ(pictures[0].attribute("src"), "data:image/png;base64,YWI=");
  EXPECT_EQ(pictures[1].attribute("src"), "data:image/png;base64,YWI=");
  EXPECT_EQ(pictures[2].attribute("src"), "../outside/private.png");
}

TEST_F(Preview, SharingSeedsANetworksComposeView) {
  test::set_clock("2026-11-02T09:00:00");
  set_site({.hidden_networks = {"tiktok"}});
  show(post);
  EXPECT_THAT(page->texts(".share-row button"),
              ElementsAre("Share on LinkedIn…", "Share on X…", "Share on Instagram…"));
  // Without a site address there is no link, and the text is the title alone.
  EXPECT_EQ(share("X"), (ComposeSeed{"fr", "Tides", "Why", "", "Tides", Network::x}));

  set_site({.site_url = "https://s.example", .post_url = "{site_url}/{year}/{slug}"});
  // The year comes from the post's date and the slug from its file name, tides.md.
  EXPECT_EQ(share("LinkedIn").text, "Tides\n\nhttps://s.example/2024/tides");
  EXPECT_EQ(share("Instagram").text, "Tides\n\nLink in bio.");
  post.status = "draft";
  post.draft = true;
  show(post);
  // A draft will go out later than its date says, so its link takes the year from the clock set
  // above: 2026, not 2024.
  EXPECT_EQ(share("X").link, "https://s.example/2026/tides");

  // The scheme may be in capitals, and the address is kept as typed. “httpsite” merely begins like
  // one and gives no link.
  set_site({.site_url = "HTTPS://S.example", .post_url = "{site_url}/{slug}"});
  EXPECT_EQ(share("X").link, "HTTPS://S.example/tides");
  set_site({.site_url = "httpsite", .post_url = "{site_url}/{slug}"});
  EXPECT_EQ(share("X").link, "");
}

TEST_F(Preview, TheCopiedMarkTellsTheTruth) {
  const auto marks = [&] { return page->texts(".social-card-header button"); };
  const auto copy = [&](size_t card) { page->find_all(".social-card-header button").at(card).click(); };
  show(post);
  copy(0);
  EXPECT_EQ(page->clipboard(), "Long <b>");
  copy(1);
  EXPECT_EQ(page->clipboard(), "Short");
  // Showing the same post again keeps the mark, which sits on the card copied last.
  show(post);
  EXPECT_THAT(marks(), ElementsAre("Copy", "Copied ✓"));

  // The teasers are the same here, so the mark must be tied to the post and not to the copied
  // text.
  show_another();
  EXPECT_THAT(marks(), ElementsAre("Copy", "Copy"));
  page->break_clipboard("no owner");
  copy(0);
  EXPECT_THAT(marks(), ElementsAre("Copy", "Copy"));
  EXPECT_EQ(workspace.layout.notice.peek(), "Couldn't copy: no owner");
}

TEST_F(Preview, OffersTheAccountsThatAreSetUp) {
  const auto offered = [&](Accounts accounts) {
    app.config.set({.project_path = site, .crosspost = std::move(accounts)});
    return page->texts(".social-share button");
  };
  show(post);
  EXPECT_THAT(
      offered(
          {.bluesky_handle = "me", .bluesky_password = "p", .mastodon_instance = "m", .mastodon_token = "t"}),
      ElementsAre("Post on Bluesky", "Post on Mastodon"));
  // The config is replaced whole, so Mastodon is gone too, and a blank password counts as none.
  // With no account left the section itself disappears.
  EXPECT_THAT(offered({.bluesky_handle = "me", .bluesky_password = " "}), ElementsAre());
  EXPECT_FALSE(page->has(".social-share"));
}

TEST_F(Preview, PostsTheShortTeaser) {
  show(post);
  const auto button = page->find_text("Post on Mastodon");
  // Jobs are held before the click so that the state in between can be seen: the button off, to
  // prevent a second post, and the status line filled.
  page->hold_jobs();
  button.click();
  EXPECT_TRUE(button.disabled());
  EXPECT_EQ(page->find(".status-msg").text(), "Posting on Mastodon…");
  page->release_jobs();
  EXPECT_EQ(page->find(".status-msg").text(), "On Mastodon: https://m.example/1");
  EXPECT_EQ(mastodon.requests().at(0).body, R"({"status":"Short"})");

  mastodon.on("POST", "/api/v1/statuses", test::Reply{401, "who?"});
  button.click();
  EXPECT_EQ(page->find(".status-msg").text(), "Couldn't post on Mastodon: 401 Unauthorized: who?");
  EXPECT_FALSE(button.disabled());
  // The post is still on show, so its status line is enough and the notice stays empty.
  EXPECT_EQ(workspace.layout.notice.peek(), "");
}

TEST_F(Preview, AnOutcomeIsNotShownUnderAnotherPost) {
  show(post);
  page->hold_jobs();
  page->find_text("Post on Mastodon").click();
  show_another();
  // The button stays off for the other post as well while the job runs. Its outcome then goes to
  // the notice, as under this post it would seem to be about the wrong one.
  EXPECT_TRUE(page->find_text("Post on Mastodon").disabled());
  page->release_jobs();
  EXPECT_FALSE(page->has(".status-msg"));
  EXPECT_THAT(workspace.layout.notice.peek(), StartsWith("On Mastodon: "));
}

}  // namespace
}  // namespace inkharbour
