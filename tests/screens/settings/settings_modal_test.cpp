/*
 * Drives the settings window through its visible labels and compares what it shows with what
 * reaches the two files behind it, the site's settings and the app's configuration. Tests open the
 * window on a temporary site, fill boxes, save, then read the files back from disk. Several change
 * those files while the window is open, because a save has to merge its edits into whatever is
 * there by then. The last ones cover drafts kept in the folder a site builds, where a save can
 * also move posts.
 */
#include "src/crosspost/record.h"
#include "src/posts/plan.h"
#include "src/screens/open_site.h"
#include "src/site/preset_defaults.h"
#include "tests/screens/fixture.h"
#include "tests/support/read_only.h"
#include "tests/support/sites.h"

namespace inkharbour {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using webui::Element;

// Helpers find controls by the text of their label, so rewording a label in the window means
// changing the tests too. Each call searches the page again, which lets the same helper work after
// the window was closed and reopened.
class Settings : public ScreenTest {
 protected:
  // A config without content paths gets the default ones before it is written, so the site always
  // names its folders. `site` has to be set before the launch and before any call to `stored()`.
  void open_on(ProjectConfig config, const test::Files& files = {}) {
    if (!config.content_paths) config.content_paths = default_content_paths();
    site = make_site(files, config);
    launch_on(site);
    open();
  }
  void open() { page->find(".hearth-model").click(); }
  void save() { window().find_text("Save").click(); }

  Element window() { return page->find(".settings-modal"); }
  Element field(std::string_view name) {
    return window().find_text(name, ".settings-field > label").parent();
  }
  // The index counts the inputs under one label: Hashnode has its token at 0 and its publication
  // at 1. An index past the last input throws.
  Element box(std::string_view name, size_t index = 0) { return field(name).find_all("input").at(index); }
  void toggle(std::string_view name) { window().find_text(name, ".settings-check").click(); }
  // Takes the option's value, such as `hugo`, and not the text shown for it. It fills the first
  // select in the window.
  void choose_generator(std::string_view id) { window().find("select").fill(id); }

  std::vector<std::string> field_names() { return window().texts(".settings-field > label"); }
  std::string problems() { return window().find(".settings-error").text(); }
  bool says_saved() { return window().has(".settings-saved"); }
  // Reads the file anew on each call, so it shows what was written and not what the window holds.
  ProjectConfig stored() { return load_project_config(site); }

  Path site;
};

TEST_F(Settings, TheBlogBoxShowsAndHidesTheBlogsFieldsAtOnce) {
  open_on({.author = "Ada", .blog = false});
  EXPECT_THAT(window().texts("h3"), ElementsAre("This folder", "Cross-posting", "General"));
  EXPECT_THAT(field_names(),
              ElementsAre("Model", "Tabs", "Name", "Language", "Writing brief", "Bluesky", "Mastodon"));
  EXPECT_TRUE(window().has(".hearth-set-general"));

  toggle("Blog");
  EXPECT_EQ(window().find("h3").text(), "This site");
  EXPECT_THAT(
      field_names(),
      ElementsAre("Model", "Tabs", "Built with", "Site name", "Site address", "A post's address", "Language",
                  "Author", "Default tags", "Writing brief", "Images", "After publishing, run", "Deploy",
                  "Deploy after each publish, scheduled ones included", "dev.to API key", "Hashnode",
                  "WordPress", "Ghost", "Bluesky", "Mastodon"));
  // The author was stored while the blog was off, and shows up as soon as the fields do, with no
  // save in between.
  EXPECT_EQ(box("Author").value(), "Ada");
}

TEST_F(Settings, EveryWayOfClosingDropsTheEdits) {
  open_on({.site_name = "Notes"});
  // Both files joined into one string, so a single comparison notices a write to either.
  const auto files = [&] { return test::read(project_config_path(site)) + test::read(app_config_path()); };
  const std::string before = files();
  const std::function<void()> ways[] = {[&] { page->find(".modal-backdrop").click(); },
                                        [&] { window().find(".modal-close").click(); },
                                        [&] { page->script("'Escape'").send("true"); }};
  // The edits touch both files: the name and the generator belong to the site, the dev.to key and
  // the region to the app. Reopening has to show the stored values again, or the old form has
  // outlived its window.
  for (const auto& close : ways) {
    box("Site name").fill("Other");
    box("dev.to API key").fill("key");
    window().find_text("Europe").click();
    choose_generator("hugo");
    close();
    EXPECT_FALSE(page->has(".settings-modal"));
    open();
    EXPECT_EQ(box("Site name").value(), "Notes");
    EXPECT_EQ(window().find(".active .region-label").text(), "China");
  }
  EXPECT_EQ(files(), before);
}

TEST_F(Settings, SaveTidiesTheSitesFieldsAndKeepsWhatItDoesNotEdit) {
  open_on({.default_tags = {"old", "tags"}});
  EXPECT_EQ(box("Default tags").value(), "old, tags");
  EXPECT_FALSE(says_saved());
  ProjectConfig expected = stored();
  // Changed on disk behind the open window, which has no field for it. A save that wrote back the
  // window's own copy of the settings would lose it.
  expected.extension = "mdx";
  test::must(save_project_config(expected, site));
  // Added after the launch, so it can be in the list at the end only if saving loads the posts
  // again.
  test::write(site / "content/en/queue/new.md", yaml_post("title: New"));

  for (const auto& [name, text] : {std::pair{"Site name", &expected.site_name},
                                   {"Site address", &expected.site_url},
                                   {"A post's address", &expected.post_url},
                                   {"Author", &expected.author},
                                   {"After publishing, run", &expected.publish_command},
                                   {"Deploy", &expected.deploy_command}}) {
    *text = std::string("my ") + name;
    box(name).fill(" " + *text + "\u00a0");
  }
  // Blank parts are dropped and the others trimmed, which leaves a, b and c. The box itself keeps
  // the text as typed, even after the save.
  box("Default tags").fill("a, ,b ,, c");
  expected.default_tags = {"a", "b", "c"};
  // The line break at the end is dropped, the one between the lines stays.
  field("Writing brief").find("textarea").fill("Be brief.\nBe kind.\n");
  expected.system_prompt = "Be brief.\nBe kind.";
  toggle("Deploy after each publish, scheduled ones included");
  expected.deploy_after_publish = true;
  save();

  // Comparing the whole YAML also catches a setting that the save changed without being asked to.
  EXPECT_EQ(write_project_config_yaml(stored()), write_project_config_yaml(expected));
  EXPECT_EQ(window().find(".settings-saved").text(), "Saved ✓");
  EXPECT_EQ(box("Default tags").value(), "a, ,b ,, c");
  EXPECT_THAT(loaded_drafts(), ElementsAre("New"));
}

TEST_F(Settings, AccountsAreSavedAsTypedAndSecretsNeverShowInTheClear) {
  site = make_site({});
  // The service address and the recent projects are in no box this test fills. They are part of
  // `expected`, so the save has to carry them over.
  launch({.project_path = site,
          .crosspost = {.bluesky_service = "https://pds.example"},
          .recent_projects = {"/old"}});
  open();
  AppConfig expected = app.config.peek();
  // A reference into `expected`: the pointers in the table below write the expected value straight
  // into it.
  Accounts& accounts = expected.crosspost;
  const std::tuple<const char*, size_t, std::string*, bool> inputs[] = {
      {"dev.to API key", 0, &accounts.devto_key, true},
      {"Hashnode", 0, &accounts.hashnode_token, true},
      {"Hashnode", 1, &accounts.hashnode_publication, false},
      {"WordPress", 0, &accounts.wordpress_url, false},
      {"WordPress", 1, &accounts.wordpress_user, false},
      {"WordPress", 2, &accounts.wordpress_password, true},
      {"Ghost", 0, &accounts.ghost_url, false},
      {"Ghost", 1, &accounts.ghost_key, true},
      {"Bluesky", 0, &accounts.bluesky_handle, false},
      {"Bluesky", 1, &accounts.bluesky_password, true},
      {"Mastodon", 0, &accounts.mastodon_instance, false},
      {"Mastodon", 1, &accounts.mastodon_token, true}};
  // Each box gets a text of its own, such as " plain 1Hashnode", so two boxes saved into each
  // other's place would fail. The leading space must survive, since accounts are not trimmed as
  // the site's fields are.
  for (const auto& [name, index, text, secret] : inputs) {
    *text = (secret ? " s3cret " : " plain ") + std::to_string(index) + name;
    box(name, index).fill(*text);
    EXPECT_EQ(box(name, index).attribute("type") == "password", secret) << *text;
  }
  // Ticked by default, so this click turns it off.
  toggle("Send copies as drafts, to publish there after a look");
  accounts.as_draft = false;
  window().find_text("United States").click();
  expected.provider.region = "usa";
  toggle("Blog");
  save();

  EXPECT_EQ(load_app_config(), expected);
  EXPECT_EQ(app.config.peek(), expected);
  // `load_app_config()` gave the secrets back above, yet the file must not contain them as
  // readable text, and neither may the page.
  EXPECT_THAT(test::read(app_config_path()) + page->text(), Not(HasSubstr("s3cret")));
}

TEST_F(Settings, ASaveChangesOnlyWhatWasTypedInTheFilesAsTheyAreThen) {
  site = make_site({});
  launch({.project_path = site, .crosspost = {.devto_key = "old key", .bluesky_handle = "ada"}});
  // Another writer, before the window opened and while it is open: the window's record is stale.
  test::must(update_app_config([](AppConfig& config) { config.crosspost.bluesky_service = "https://pds.example"; }));
  open();
  // These writes land while the window is open and touch fields that it also shows. None of them
  // may be undone by the save below.
  test::must(update_project_config(site, [](ProjectConfig& settings) {
    settings.site_name = "Theirs";
    settings.deploy_command = "rsync -a public/ host:";
    settings.hidden_networks = {"tiktok"};
  }));
  test::must(update_app_config([](AppConfig& config) {
    config.crosspost.mastodon_instance = "https://social.example";
    config.provider.region = "usa";
  }));

  box("Author").fill("Ada");
  // Emptying a box is an edit like any other: it has to replace "old key" and not pass for a box
  // left alone.
  box("dev.to API key").fill("");
  toggle("X");
  save();
  EXPECT_TRUE(says_saved()) << problems();
  EXPECT_EQ(stored().author, "Ada");
  EXPECT_EQ(stored().site_name, "Theirs");
  EXPECT_EQ(stored().deploy_command, "rsync -a public/ host:");
  // The list is merged by network: the other writer hid TikTok, this window hid X, and both stay
  // hidden.
  EXPECT_THAT(stored().hidden_networks, ElementsAre("tiktok", "x"));
  const AppConfig config = load_app_config();
  EXPECT_EQ(config.crosspost.bluesky_service, "https://pds.example");
  EXPECT_EQ(config.crosspost.mastodon_instance, "https://social.example");
  EXPECT_EQ(config.crosspost.bluesky_handle, "ada");
  EXPECT_EQ(config.crosspost.devto_key, "");
  EXPECT_EQ(config.provider.region, "usa");

  // A second save in the same window takes what was saved as its new start.
  test::must(update_project_config(site, [](ProjectConfig& settings) { settings.author = "Bob"; }));
  box("Site name").fill("Mine");
  save();
  // The Author box still says "Ada" from the first save. As it wasn't touched since, it counts as
  // unedited and Bob's name stays.
  EXPECT_EQ(stored().author, "Bob");
  EXPECT_EQ(stored().site_name, "Mine");
}

TEST_F(Settings, TheMainWindowsTabsFollowOnceSaved) {
  open_on({.hidden_networks = {"myspace", "tiktok"}});
  // X is clicked twice and ends where it began. TikTok starts hidden, so its click shows it, while
  // the others are turned off.
  for (const char* name : {"X", "Instagram", "X", "LinkedIn", "TikTok", "Blog"}) toggle(name);
  // Still the tabs from before: nothing follows the boxes until the save.
  EXPECT_EQ(page->count(".hearth-tab"), 7u);
  save();
  // "myspace" has no box in the window, yet it is kept. TikTok leaves the list and the newly
  // hidden networks come after what was there.
  EXPECT_THAT(stored().hidden_networks, ElementsAre("myspace", "instagram", "linkedin"));
  // From seven tabs to four: Instagram, LinkedIn, Blog and Board go, and TikTok comes back.
  EXPECT_THAT(page->texts(".hearth-tab"), ElementsAre("X", "TikTok", "Calendar", "Library"));
}

TEST_F(Settings, ChoosingAGeneratorFillsInItsDefaultsAndWhatIsTypedAfterwardsWins) {
  site = test::make_folder("site");
  launch_on(site);
  open();
  EXPECT_EQ(window().find("option").text(), "Not recognised yet");
  EXPECT_EQ(field("Built with").find(".settings-hint").text(), "No posts found yet.");
  // Typed before the generator is chosen, to show which boxes the choice resets: the command gives
  // way to Jekyll's empty default, while the author, which no generator decides, is still there
  // when the form is saved.
  box("After publishing, run").fill("make");
  box("Author").fill("Ada");

  choose_generator("jekyll");
  EXPECT_EQ(window().count("option"), 9u);
  EXPECT_EQ(window().find("select").value(), "jekyll");
  EXPECT_EQ(field("Built with").find(".settings-hint").text(), "drafts in _drafts, published in _posts");
  EXPECT_EQ(box("After publishing, run").value(), "");
  // Jekyll's own permalinks, unless the user writes a template.
  EXPECT_EQ(box("A post's address").value(), "");
  EXPECT_EQ(box("Images").value(), "assets/images");

  // Comes after the choice, so it replaces the generator's default and has to be what is saved.
  box("A post's address").fill("{site_url}/{slug}");
  save();
  EXPECT_EQ(stored().preset, Preset::jekyll);
  // Taken over from the Jekyll preset, although the test sets nothing of the kind in the window.
  EXPECT_TRUE(stored().date_in_filename);
  EXPECT_EQ(stored().post_url, "{site_url}/{slug}");
  EXPECT_EQ(stored().author, "Ada");
}

TEST_F(Settings, AnEmptySiteAddressShowsTheOneTheSitesConfigurationNames) {
  open_on({.preset = Preset::hugo, .post_url = "{site_url}/posts/{slug}/"},
          {{"hugo.toml", "baseURL = 'https://harbour.example/'\n"}});
  EXPECT_EQ(box("Site address").value(), "");
  EXPECT_EQ(box("Site address").attribute("placeholder"), "https://harbour.example");
  EXPECT_EQ(field("Site address").find(".settings-hint").text(),
            "From the site's configuration (hugo.toml). An address typed here is used instead.");

  // The template an earlier version wrote counts as none: Hugo's own addresses are used.
  EXPECT_EQ(box("A post's address").value(), "");
  EXPECT_EQ(box("A post's address").attribute("placeholder"), "Where the site's generator builds it");

  // The hint speaks of the configuration's address, so it goes as soon as another one is typed,
  // before any save.
  box("Site address").fill("https://mine.example");
  EXPECT_FALSE(field("Site address").has(".settings-hint"));
  save();
  EXPECT_EQ(stored().site_url, "https://mine.example");
  // The typed address and the generator's are held apart, so saving the first leaves the second as
  // it was.
  EXPECT_EQ(stored().generator.site_url, "https://harbour.example");
  // The box looked empty, but nobody edited it, so the template in the file stays as it was.
  EXPECT_EQ(stored().post_url, "{site_url}/posts/{slug}/");
}

TEST_F(Settings, AnImagesLocationIsStoredOnlyWhenItIsNotTheGenerators) {
  open_on({.preset = Preset::hugo});
  // Saves, then joins the two stored values with a bar: "|" alone means that both are empty.
  const auto saved_location = [&] {
    save();
    return stored().images_dir + "|" + stored().images_url;
  };
  EXPECT_EQ(saved_location(), "|");
  // Only the address is changed, yet the folder is stored with it: once one half differs from the
  // generator's, "static/images" is written out beside the trimmed "/pictures".
  box("Images", 1).fill(" /pictures ");
  EXPECT_EQ(saved_location(), "static/images|/pictures");

  choose_generator("astro");
  // A location that was set by hand is not replaced by the new generator's default, unlike the one
  // in the Jekyll test.
  EXPECT_EQ(box("Images").value(), "static/images");
}

TEST_F(Settings, TheOnlyLanguageTakesItsPostsPlansAndCopiesToItsNewCode) {
  open_on({}, {{"content/en/queue/a.md", yaml_post("title: A")}, {"content/en/x/queue/b.md", "Hello"}});
  // The plans and the record of copies are keyed by language and filename, so they have to be
  // renamed along with the folders or they would point at nothing. `c.md` has only a record and no
  // file, and its record must follow as well.
  test::must(plan_schedule_draft(site, "en", "a.md", "2999-01-01T09:00"));
  test::must(plan_schedule_network_post(site, Network::x, "en", "b.md", "2999-01-02T09:00"));
  test::must(record_crosspost(site, "en", "c.md", CrosspostTarget::ghost, {"7", "https://copy.example"}));
  app.selected_post.set(*each_blog_post(app.posts.peek()).front());
  // A blank code is no new code: the language stays `en`, nothing moves, and the selected post
  // stays open.
  box("Language").fill(" ");
  save();
  EXPECT_THAT(app.posts.peek().langs, ElementsAre("en"));
  EXPECT_TRUE(app.selected_post.peek());

  // A slip, mended without closing the window.
  for (const char* code : {"fe", " FR "}) {
    // The posts move from `en` to `fe` and then from `fe` to `fr`, so the second save must start
    // from the code the first one stored. " FR " is trimmed and put in lower case.
    box("Language").fill(code);
    save();
  }
  EXPECT_TRUE(says_saved());
  EXPECT_THAT(loaded_drafts("fr"), ElementsAre("A"));
  EXPECT_THAT(filenames(network_posts_for_lang(app.posts.peek(), Network::x, "fr").queue),
              ElementsAre("b.md"));
  EXPECT_EQ(plan_draft_entry(load_plan(site), "fr", "a.md").publish_at, "2999-01-01T09:00");
  EXPECT_EQ(load_network_publish_at(site, Network::x, "fr", "b.md"), "2999-01-02T09:00");
  EXPECT_EQ(post_copies(load_crossposts(site), "fr", "c.md").size(), 1u);
  // The post that was selected lay under `en`. That path is gone after the move, so the selection
  // is cleared.
  EXPECT_FALSE(app.selected_post.peek());
}

TEST_F(Settings, ANewLanguageCodeOverwritesNoPosts) {
  // Both folders hold a `b.md`, so moving `en` onto `fr` would overwrite one of them.
  open_on({}, {{"content/en/x/queue/b.md", "Hello"}, {"content/fr/x/queue/b.md", "Salut"}});
  box("Language").fill("fr");
  save();
  // The message names the folder that couldn't be moved, and both files must keep their text.
  EXPECT_THAT(problems(), HasSubstr("couldn't move " + (site / "content/en/x/queue").string()));
  EXPECT_EQ(test::read(site / "content/en/x/queue/b.md"), "Hello");
  EXPECT_EQ(test::read(site / "content/fr/x/queue/b.md"), "Salut");
}

TEST_F(Settings, AnotherSiteGetsAFormOfItsOwn) {
  open_on({.site_name = "First"});
  box("Site name").fill("Edited");
  // Switches sites with the window open and an edit unsaved. "Edited" belongs to the first site
  // and must not turn up in the second one's form.
  open_site(app, test::copy_fixture("field_notes"));
  EXPECT_EQ(box("Site name").value(), "Field Notes");
  EXPECT_THAT(field_names(), Not(testing::Contains("Language")));
}

TEST_F(Settings, AFailedSaveSaysSoKeepsTheEditsAndStillWritesTheOtherFile) {
  open_on({});
  save();
  box("Author").fill("Ada");
  window().find_text("Europe").click();
  {
    // Locks the site's folder until the end of the block, so the site's file fails while the app's
    // can still be written.
    const test::ReadOnlyFolder locked(site);
    save();
  }
  EXPECT_THAT(problems(), HasSubstr("inkharbour.yaml"));
  EXPECT_FALSE(says_saved());
  // The two files are written independently: a failure in the first doesn't hold back the second.
  EXPECT_EQ(load_app_config().provider.region, "europe");
  {
    // Now the other way round. The region was already saved and not edited since, yet the failure
    // is still reported, so an unedited configuration doesn't hide the error. The author typed
    // before the first failure is saved this time, without being typed again.
    const test::ReadOnlyFolder locked(app_config_path().parent_path());
    save();
  }
  EXPECT_THAT(problems(), AllOf(HasSubstr("config.json"), Not(HasSubstr("inkharbour.yaml"))));
  EXPECT_EQ(stored().author, "Ada");

  // With both folders writable again, a successful save has to clear the earlier error as well as
  // say that it saved.
  save();
  EXPECT_TRUE(says_saved());
  EXPECT_FALSE(page->has("[role=alert]"));
}

TEST_F(Settings, DefaultsShownForAnUnreadableFileNeverReplaceItEvenOnceItIsMended) {
  site = test::make_folder("site", {{"inkharbour.yaml", "author: [Ada"}});
  launch_on(site);
  open();
  // Said at once, and nothing of the site's can be typed.
  EXPECT_THAT(window().find(".modal-body [role=alert]").text(),
              testing::StartsWith((site / "inkharbour.yaml").string() + " can't be read: "));
  EXPECT_TRUE(box("Author").disabled());
  EXPECT_FALSE(window().find(".hearth-set-seg button").disabled()) << "the rest of the window stays open";
  // The second pass mends the file while the window is open. The save must refuse even then,
  // because the form was filled with defaults and would put them in place of what the file says.
  for (const char* text : {"author: [Ada", "author: Ada"}) {
    test::write(site / "inkharbour.yaml", text);
    save();
    EXPECT_THAT(problems(), HasSubstr("inkharbour.yaml can't be read"));
    EXPECT_EQ(test::read(site / "inkharbour.yaml"), text);
  }
}

}  // namespace
}  // namespace inkharbour

namespace inkharbour {
namespace {

// Sites whose drafts lie among the published posts, told apart only by a flag in the post.
class DraftsInTheBuild : public Settings {};

TEST_F(DraftsInTheBuild, TheListSaysSoAndTheSettingsMoveThemApartOnlyWhenTicked) {
  // Queue and published folder are the same one, and the drafts are flagged: that combination on
  // an Astro site brings up both the advice and the Drafts box.
  open_on({.content_paths = ContentPaths{{{"en", {"src/content/blog", "src/content/blog"}}}},
           .preset = Preset::astro,
           .drafts = Drafts::flag},
          {{"src/content/blog/out.md", yaml_post("title: Out")},
           {"src/content/blog/fog.md", yaml_post("title: Fog\ndraft: true")}});
  EXPECT_THAT(page->find(".site-advice").text(), HasSubstr("Astro builds every file of that folder"));
  EXPECT_TRUE(field("Drafts").has("input"));

  // Another change saves, and moves nothing.
  box("Author").fill("Ada");
  // Saving an unrelated field must not count as agreeing to the move, so both files stay where
  // they are.
  save();
  EXPECT_TRUE(says_saved());
  EXPECT_EQ(stored().drafts, Drafts::flag);
  EXPECT_THAT(test::files_in(site / "src/content/blog"), ElementsAre("fog.md", "out.md"));

  toggle("Keep drafts apart, out of the folder the site builds");
  save();
  EXPECT_TRUE(says_saved()) << problems();
  EXPECT_EQ(stored().drafts, Drafts::folder);
  EXPECT_THAT(test::files_in(site / "src/content/blog"), ElementsAre("out.md"));
  // The draft keeps its old path below `.inkharbour/drafts`, so `src/content/blog/fog.md` can be
  // traced back to where it came from.
  EXPECT_THAT(test::files_in(site / ".inkharbour/drafts/src/content/blog"), ElementsAre("fog.md"));
  EXPECT_THAT(window().text(), HasSubstr("Moved 1 draft out of the built folder, to .inkharbour/drafts/."));
  EXPECT_EQ(app.posts.peek().blog.at("en").queue.at(0).title, "Fog");
  // Gives the page's timers time to run; the advice has to be gone by then.
  page->advance(std::chrono::seconds(3));
  EXPECT_FALSE(page->has(".site-advice"));
}

TEST_F(DraftsInTheBuild, AHugoSiteIsOfferedNothing) {
  // Drafts are flagged inside the posts folder here too, but with this configuration neither the
  // box nor the advice may appear.
  open_on(flag_config(), {{"posts/fog.md", yaml_post("title: Fog\ndraft: true")}});
  EXPECT_THAT(window().text(), Not(HasSubstr("Keep drafts apart")));
  EXPECT_FALSE(page->has(".site-advice"));
}

}  // namespace
}  // namespace inkharbour
