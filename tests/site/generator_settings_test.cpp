/*
 * Checks what is read from a site generator's own configuration: address, base path, permalinks,
 * date sources, posts folder and route. Most tests write a few files into a sandbox folder, read
 * them with read_generator_settings for one preset and compare fields of the result; two also hand
 * text straight to the JavaScript helpers. The last three go through load_project_config, to show
 * how the values read there combine with those kept in inkharbour.yaml. Tests that change a site
 * between two reads make the folder themselves, as read_site makes a new one for each call.
 */
#include "src/site/generator_settings.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "src/site/post_addresses.h"
#include "src/site/site_settings.h"
#include "tests/support/results.h"
#include "tests/support/sandbox.h"

namespace inkharbour {
namespace {

// The static counter lives as long as the process, so calls get site1, site2 and so on, and two
// sites made within one test can't mix their files.
GeneratorSettings read_site(Preset preset, const test::Files& files) {
  static int sites = 0;
  return read_generator_settings(test::make_folder(fmt::format("site{}", ++sites), files), preset);
}

/// A Zola site whose posts are the root section's own pages, with no blog or posts section.
const test::Files kZolaRootPosts = {
    {"config.toml", "base_url = \"https://zola.example\"\n"},
    {"content/_index.md", "+++\npaginate_by = 5\n+++\n"},
    {"content/some-article.md", "+++\ntitle = \"Some article\"\n+++\n"},
    {"content/code-example.md", "+++\ntitle = \"Code\"\n+++\n"},
    {"content/latex-example.md", "+++\ntitle = \"LaTeX\"\n+++\n"},
    {"content/shortcodes-demo/index.md", "+++\ntitle = \"Shortcodes\"\n+++\n"},
};

TEST(GeneratorSettings, TheSitesAddressIsTheOneItsConfigurationNames) {
  struct Case {
    Preset preset;
    test::Files files;
    const char* site_url;
    // Relative to the site's folder, and empty together with site_url when no address could be
    // taken.
    const char* file;
  };
  const Case cases[] = {
      {Preset::hugo, {{"hugo.toml", "baseURL = 'https://notes.example/'\n"}}, "https://notes.example", "hugo.toml"},
      {Preset::hugo, {{"config.yaml", "baseurl: https://notes.example/blog/\n"}}, "https://notes.example/blog",
       "config.yaml"},
      {Preset::hugo, {{"config/_default/hugo.toml", "baseURL = \"https://split.example\"\n"}},
       "https://split.example", "config/_default/hugo.toml"},
      {Preset::hugo, {{"hugo.toml", "baseURL = 'HTTPS://Notes.example/'\n"}}, "HTTPS://Notes.example", "hugo.toml"},
      {Preset::hugo, {{"hugo.toml", "baseURL = '/'\n"}}, "", ""},
      {Preset::hugo, {{"hugo.toml", "baseURL = 'https://notes.example/\n"}}, "", ""},  // Not TOML.
      {Preset::jekyll, {{"_config.yml", "url: \"https://ada.example\"\nbaseurl: \"/journal\"\n"}},
       "https://ada.example/journal", "_config.yml"},
      {Preset::jekyll, {{"_config.yml", "baseurl: /journal\n"}}, "", ""},
      {Preset::zola, {{"config.toml", "base_url = \"https://zola.example\"\n"}}, "https://zola.example",
       "config.toml"},
      {Preset::docusaurus,
       {{"docusaurus.config.ts",
         "// url: 'https://commented.example'\nconst config = {\n  title: 'Docs',\n  url: 'https://docs.example',\n"
         "  baseUrl: '/site/',\n};\n"}},
       "https://docs.example/site", "docusaurus.config.ts"},
      {Preset::astro,
       {{"astro.config.mjs", "export default defineConfig({\n  site: \"https://astro.example\",\n  base: '/b',\n});\n"}},
       "https://astro.example/b", "astro.config.mjs"},
      {Preset::astro, {{"astro.config.mjs", "export default defineConfig({ site: process.env.SITE });\n"}}, "", ""},
  };
  for (const auto& expected : cases) {
    // The cases have no names, so the text of the first file identifies a failing one. This needs
    // at least one file in each case, since begin() of an empty list can't be dereferenced.
    SCOPED_TRACE(expected.files.begin()->second);
    const auto settings = read_site(expected.preset, expected.files);
    EXPECT_EQ(settings.site_url, expected.site_url);
    EXPECT_EQ(settings.site_url_file, expected.file);
  }
  // The path below which the site is built counts whether or not an address is named.
  EXPECT_EQ(read_site(Preset::jekyll, {{"_config.yml", "url: \"\"\nbaseurl: \"/example\"\n"}}).base_path, "/example");
  // The path loses its trailing slash and keeps the leading one, so it can be put straight after a
  // host.
  EXPECT_EQ(read_site(Preset::jekyll, {{"_config.yml", "url: https://ada.example\nbaseurl: /journal/\n"}}).base_path,
            "/journal");
  // An empty baseurl means the site is built at the root, which is the empty path and not "/".
  EXPECT_EQ(read_site(Preset::jekyll, {{"_config.yml", "baseurl: \"\"\n"}}).base_path, "");
}

TEST(GeneratorSettings, HugoPermalinksAndLanguages) {
  // The permalinks are spread over the main file and one of their own, to show that the second
  // adds to the first instead of replacing it.
  const auto settings = read_site(Preset::hugo, {{"hugo.toml",
                                                  "defaultContentLanguage = 'FR'\nuglyURLs = true\n"
                                                  "[permalinks]\n  Post = '/p/:slug/'\n"},
                                                 {"config/_default/permalinks.toml", "notes = '/:year/:title/'\n"}});
  // Section names are lowered, Post becoming post, while the patterns stay as written. The
  // comparator is spelled out because it is part of the map's type, and maps of different types
  // can't be compared.
  EXPECT_EQ(settings.permalinks, (std::map<std::string, std::string, std::less<>>{
                                     {"notes", "/:year/:title/"}, {"post", "/p/:slug/"}}));
  // The language code is lowered like the section names, so 'FR' is compared as fr.
  EXPECT_EQ(settings.default_language, "fr");
  EXPECT_TRUE(settings.ugly_urls);
  // The configuration names no content folder here, so this is the default for Hugo.
  EXPECT_EQ(settings.content_root, "content");

  // Patterns may also sit one level deeper, under page; the section is then found by its plain
  // name, as in the flat form.
  const auto pages = read_site(Preset::hugo, {{"hugo.yaml", "permalinks:\n  page:\n    posts: /:slug/\n"}});
  EXPECT_EQ(pages.permalinks.at("posts"), "/:slug/");
  // Jekyll's permalink holds for the whole site and is filed under posts. The word pretty is
  // passed on as it stands, not turned into a pattern.
  EXPECT_EQ(read_site(Preset::jekyll, {{"_config.yml", "permalink: pretty\n"}}).permalinks.at("posts"), "pretty");
  // A pattern set for the posts collection wins over the site-wide one, even though both are
  // present.
  EXPECT_EQ(read_site(Preset::jekyll, {{"_config.yml", "permalink: pretty\ncollections:\n  posts:\n"
                                                       "    permalink: /blog/:title/\n"}})
                .permalinks.at("posts"),
            "/blog/:title/");
}

TEST(GeneratorSettings, HugosFrontmatterDatesAndBuildSwitches) {
  // The three keys cover the forms a value can take: a list with :default inside, a list with a
  // source that isn't kept, and a single string.
  const auto toml = read_site(Preset::hugo, {{"hugo.toml", "buildFuture = true\n[frontmatter]\n"
                                                          "  date = [':filename', ':default']\n"
                                                          "  lastmod = [':git', 'lastmod']\n"
                                                          "  publishDate = 'pubDate'\n"}});
  // :default is replaced in place by the standard names for a date, so the order of preference is
  // kept: the file name first, then date, and so on down to modified. Names come out in lower
  // case.
  EXPECT_EQ(toml.date_sources.at("date"),
            (std::vector<std::string>{":filename", "date", "publishdate", "pubdate", "published", "lastmod",
                                      "modified"}));
  // :git is dropped and the field name after it stays, so the list holds one entry.
  EXPECT_EQ(toml.date_sources.at("lastmod"), std::vector<std::string>{"lastmod"});
  // A single string becomes a list of one, and both the key and the name are lowered.
  EXPECT_EQ(toml.date_sources.at("publishdate"), std::vector<std::string>{"pubdate"});
  // A key the configuration leaves out has no entry at all, so a caller can tell it from one that
  // was set.
  EXPECT_FALSE(toml.date_sources.contains("expirydate"));
  EXPECT_TRUE(toml.builds_future);
  // The two switches are independent: buildFuture leaves this one at its default.
  EXPECT_FALSE(toml.builds_expired);
  // A split configuration names them in a file of their own.
  const auto split = read_site(Preset::hugo, {{"config/_default/hugo.toml", "baseURL = 'https://a.example'\n"},
                                              {"config/_default/frontmatter.yaml", "date: [':fileModTime']\n"}});
  // In the split file the keys stand at the top, without a frontmatter table around them. Unlike
  // :git above, :fileModTime is kept as a source.
  EXPECT_EQ(split.date_sources.at("date"), std::vector<std::string>{":filemodtime"});
  // A value of the wrong type, here a number, still makes an entry, but an empty one. That differs
  // from the next check, where no key is set and the whole map is empty.
  EXPECT_TRUE(read_site(Preset::hugo, {{"hugo.toml", "[frontmatter]\ndate = 3\n"}}).date_sources.at("date").empty());
  EXPECT_TRUE(read_site(Preset::hugo, {{"hugo.toml", "title = 'x'\n"}}).date_sources.empty());
}

// For Zola the answer rests on what the content folder holds. Pages with front matter beside
// _index.md, or a bundle such as trip/index.md, make it content. A blog section beside root pages,
// or a root page without front matter, leaves the folder empty, and that is not reported as a
// problem.
TEST(GeneratorSettings, ThePostsFolderIsTheOneTheConfigurationDeclares) {
  struct Case {
    const char* name;
    Preset preset;
    test::Files files;
    // Relative to the site, without a leading "./"; empty where the configuration doesn't settle
    // it.
    const char* folder;
    // Without slashes at either end; nullopt where no page or option gives one.
    std::optional<std::string> route;
    // Whether a message is expected. An empty folder alone doesn't call for one: Astro without a
    // content configuration has neither folder nor problem.
    bool problem = false;
  };
  // Three collections shared by several cases. Only posts has a pattern for Markdown; authors
  // loads JSON and projects names no pattern, so the right one has to be picked from among them.
  const std::string collections =
      "import { glob } from 'astro/loaders';\n"
      "const posts = defineCollection({\n"
      "  loader: glob({ base: \"./content/posts\", pattern: \"**/*.{md,mdx}\" }),\n"
      "  schema: z.object({ title: z.string() }),\n"
      "});\n"
      "const authors = defineCollection({ loader: glob({ base: './content/authors', pattern: '*.json' }) });\n"
      "const projects = defineCollection({ loader: glob({ base: './content/projects' }) });\n";
  // In Astro the folder comes from the collection and the route from the page that asks for it by
  // its exported name: posts exported as blog is found through getCollection('blog') in
  // src/pages/writing, giving content/posts and writing. Pages under tags or at the top ask for
  // posts too, but don't set the route. In the older form the folder is src/content plus the
  // exported name, not the variable's. For Docusaurus, only the blog's own path counts, './news'
  // giving news, and not that of docs or feedOptions.
  const Case cases[] = {
      {"Astro glob, route asked of the collection",
       Preset::astro,
       {{"src/content.config.ts", collections + "export const collections = { posts, authors, projects };\n"},
        {"src/pages/posts/[...slug].astro", "const entries = await getCollection(\"posts\");"},
        {"src/pages/tags/[tag].astro", "const entries = await getCollection(\"posts\");"},
        {"src/pages/[...page].astro", "getCollection('posts')"}},
       "content/posts",
       "posts"},
      {"Astro, exported under another name",
       Preset::astro,
       {{"src/content.config.ts", collections + "export const collections = { blog: posts, projects };\n"},
        {"src/pages/writing/[slug]/index.astro", "getCollection('blog')"}},
       "content/posts",
       "writing"},
      {"Astro, a page in a folder named like the collection",
       Preset::astro,
       {{"src/content.config.ts", collections + "export const collections = { post: posts };\n"},
        {"src/pages/notes/[...slug].astro", "getAllNotes()"},
        {"src/pages/posts/[...slug].astro", "const entries = await getAllPosts();"}},
       "content/posts",
       "posts"},
      {"Astro, no page found",
       Preset::astro,
       {{"src/content.config.ts", collections + "export const collections = { posts };\n"}},
       "content/posts",
       std::nullopt},
      {"Astro's older form",
       Preset::astro,
       {{"src/content/config.ts", "const blog = defineCollection({ type: 'content', schema });\n"
                                  "export const collections = { blog };\n"}},
       "src/content/blog",
       std::nullopt},
      {"Astro's older form, exported under another name than its variable's",
       Preset::astro,
       {{"src/content/config.ts", "const postsCollection = defineCollection({ schema: z.object({}) });\n"
                                  "export const collections = { posts: postsCollection, spec: specCollection };\n"},
        {"src/pages/posts/[...slug].astro", "getCollection('posts')"}},
       "src/content/posts",
       "posts"},
      {"Astro without a content configuration: each folder of src/content is a collection",
       Preset::astro,
       {{"src/content/blog/a.md", ""}, {"src/pages/posts/[...slug].astro", "getCollection('blog')"}},
       "",
       "posts"},
      {"Astro, no way to tell",
       Preset::astro,
       {{"src/content.config.ts", "const a = defineCollection({ loader: glob({ base: dir }) });\n"
                                  "const b = defineCollection({ loader: glob({ base: './b' }) });\n"
                                  "export const collections = { a, b };\n"}},
       "",
       std::nullopt,
       true},
      {"Zola, posts in the root section", Preset::zola, kZolaRootPosts, "content", std::nullopt},
      {"Zola, a bundle in the root section",
       Preset::zola,
       {{"content/_index.md", "+++\n+++\n"}, {"content/trip/index.md", "+++\n+++\n"}},
       "content",
       std::nullopt},
      {"Zola, the usual section beside root pages",
       Preset::zola,
       {{"content/_index.md", "+++\n+++\n"}, {"content/about.md", "+++\n+++\n"}, {"content/blog/a.md", "+++\n+++\n"}},
       "",
       std::nullopt},
      {"Zola, pages without front matter or a root section",
       Preset::zola,
       {{"content/_index.md", "+++\n+++\n"}, {"content/notes.md", "Text.\n"}, {"other/a.md", "+++\n+++\n"}},
       "",
       std::nullopt},
      {"Zola, nothing at all", Preset::zola, {{"config.toml", ""}}, "", std::nullopt},
      {"Docusaurus blog options",
       Preset::docusaurus,
       {{"docusaurus.config.js",
         "module.exports = { presets: [['classic', { docs: { path: 'docs', routeBasePath: '/' },\n"
         "  blog: { showReadingTime: true, path: './news', routeBasePath: '/updates', feedOptions: { path: 'x' } },\n"
         "}]] };\n"}},
       "news",
       "updates"},
      {"Docusaurus defaults",
       Preset::docusaurus,
       {{"docusaurus.config.js", "module.exports = { presets: [['classic', { blog: { showReadingTime: true } }]] };"}},
       "blog",
       "blog"},
      {"Docusaurus options kept elsewhere, and a blog folder",
       Preset::docusaurus,
       {{"docusaurus.config.js", "module.exports = {};"}, {"blog/a.md", ""}},
       "",
       "blog"},
      {"Docusaurus options kept elsewhere",
       Preset::docusaurus,
       {{"docusaurus.config.js", "module.exports = { presets: require('./config/presets') };"}},
       "",
       "blog",
       true},
      {"Docusaurus without a blog",
       Preset::docusaurus,
       {{"docusaurus.config.js", "module.exports = { presets: [['classic', { blog: false }]] };"}},
       "",
       "blog",
       true},
  };
  for (const auto& expected : cases) {
    SCOPED_TRACE(expected.name);
    const auto settings = read_site(expected.preset, expected.files);
    EXPECT_EQ(settings.posts_folder, expected.folder);
    EXPECT_EQ(settings.route, expected.route);
    // The case only states whether there is a message, so its text is reduced to a yes or no and
    // printed when the two disagree.
    EXPECT_EQ(!settings.posts_folder_problem.empty(), expected.problem) << settings.posts_folder_problem;
  }
}

TEST(GeneratorSettings, ANextBlogsRouteIsTheFolderOfItsPostPage) {
  struct Case {
    test::Files files;
    // A plain pointer lets the table write nullptr for a missing route; it is turned into an
    // optional before the comparison.
    const char* route;  ///< None: the template stays.
    const char* file;
  };
  // The route is what remains of the page's path without src, app or pages, the dynamic part and
  // the page file. A group in parentheses isn't part of an address, so
  // app/(site)/writing/[slug]/page.jsx gives writing. With several candidates a usual name such as
  // posts wins over docs, while notes and docs stay undecided. An [id] page counts under blog but
  // not under products. A literal basePath goes in front: '/log' and posts give log/posts.
  const Case cases[] = {
      {{{"src/app/posts/[slug]/page.tsx", ""}, {"src/app/categories/[category]/page.tsx", ""}}, "posts",
       "src/app/posts/[slug]/page.tsx"},
      {{{"pages/blog/[slug].tsx", ""}}, "blog", "pages/blog/[slug].tsx"},
      {{{"pages/blog/[...slug]/index.js", ""}}, "blog", "pages/blog/[...slug]/index.js"},
      {{{"app/(site)/writing/[slug]/page.jsx", ""}}, "writing", "app/(site)/writing/[slug]/page.jsx"},
      {{{"app/posts/[slug]/page.tsx", ""}, {"app/docs/[slug]/page.tsx", ""}}, "posts", "app/posts/[slug]/page.tsx"},
      {{{"app/posts/[slug]/page.tsx", ""}, {"next.config.mjs", "export default { basePath: '/log', trailingSlash: true }"}},
       "log/posts", "app/posts/[slug]/page.tsx"},
      // Not told apart, at the top where any page may be, only a layout, or a base path of code.
      {{{"app/notes/[slug]/page.tsx", ""}, {"app/docs/[slug]/page.tsx", ""}}, nullptr, ""},
      {{{"app/[slug]/page.tsx", ""}}, nullptr, ""},
      {{{"app/products/[id]/page.tsx", ""}}, nullptr, ""},
      {{{"app/blog/[id]/page.tsx", ""}}, "blog", "app/blog/[id]/page.tsx"},
      {{{"app/posts/[slug]/layout.tsx", ""}}, nullptr, ""},
      {{{"app/api/[slug]/route.ts", ""}}, nullptr, ""},
      {{{"app/posts/[slug]/page.tsx", ""}, {"next.config.js", "module.exports = { basePath: process.env.BASE }"}},
       nullptr, ""},
  };
  for (const auto& expected : cases) {
    const auto settings = read_site(Preset::next, expected.files);
    SCOPED_TRACE(expected.file);
    // The null check has to come first, because a std::string can't be built from a null pointer.
    EXPECT_EQ(settings.route, expected.route ? std::optional<std::string>(expected.route) : std::nullopt);
    // The file stays empty whenever the route does, even where a post page exists but its base
    // path is unreadable.
    EXPECT_EQ(settings.route_file, expected.file);
  }
  EXPECT_TRUE(read_site(Preset::next, {{"app/posts/[slug]/page.tsx", ""}, {"next.config.js", "module.exports = { trailingSlash: true }"}})
                  .trailing_slash);
}

TEST(GeneratorSettings, EleventysInputFolder) {
  // The comment after the value must not end up in it, and the neighbouring output must not be
  // taken for the input.
  EXPECT_EQ(read_site(Preset::eleventy, {{"eleventy.config.js",
                                          "export const config = {\n  dir: {\n    input: \"content\", // here\n"
                                          "    output: '_site'\n  }\n};\n"}})
                .content_root,
            "content");
  // Without a dir the root stays empty; there is no default folder as there is for Hugo.
  EXPECT_EQ(read_site(Preset::eleventy, {{".eleventy.js", "module.exports = () => ({});"}}).content_root, "");
}

TEST(GeneratorSettings, AChangedFileIsReadAgain) {
  // One folder is read four times here, so a result remembered from an earlier read would show up
  // as a stale address.
  const Path site = test::make_folder("site", {{"hugo.toml", "baseURL = 'https://one.example'\n"}});
  EXPECT_EQ(read_generator_settings(site, Preset::hugo).site_url, "https://one.example");
  // The new text is exactly as long as the old, so the change can't be noticed from the file's
  // size alone.
  test::write(site / "hugo.toml", "baseURL = 'https://two.example'\n");
  EXPECT_EQ(read_generator_settings(site, Preset::hugo).site_url, "https://two.example");
  // An empty file that appears in the split folder must not hide the address in the main one.
  test::write(site / "config/_default/hugo.toml", "");
  EXPECT_EQ(read_generator_settings(site, Preset::hugo).site_url, "https://two.example");
}

TEST(GeneratorSettings, JavaScriptIsReadOnlyInItsPlainForms) {
  // Comment marks inside a string must survive while the real comment goes. The same text also
  // holds a template with a placeholder, a nested object and a quoted key for the checks below.
  const std::string code = without_js_comments(
      "const a = { url: 'https://a.example' /* url: 'no' */, s: \"// not a comment\", t: `x${y}`,\n"
      "  nested: { path: 'deep' }, 'path': \"top\", };\n");
  EXPECT_EQ(js_string_member(code, "s", true), "// not a comment");
  // A template with ${y} in it has no value until the code runs, so nothing is returned rather
  // than the raw text.
  EXPECT_EQ(js_string_member(code, "t", true), std::nullopt);
  const auto object = js_object_member(code, "nested");
  ASSERT_TRUE(object);
  EXPECT_EQ(js_string_member(*object, "path"), "deep");
  // In this text a is a variable assigned with "=", not a member written with a colon, so there is
  // no such object to find.
  const auto outer = js_object_member("x = {" + code + "}", "a");
  EXPECT_EQ(outer, std::nullopt);
  // Cutting just behind the first brace puts the members of a at the outer level. The path inside
  // nested comes earlier but lies deeper, so it is passed over and "top" is found, under a quoted
  // key.
  EXPECT_EQ(js_string_member(code.substr(code.find('{') + 1), "path"), "top");
}

TEST(GeneratorSettings, AConfigurationCutOffAnywhereSaysNothingOrWhatItHolds) {
  // Holds a line comment, a block comment, three kinds of quotes and a regular expression with a
  // quote in it, so that some cut falls inside each of them.
  const std::string config =
      "// site\nexport default { url: 'https://a.example', blog: { path: \"./news\", x: `t${1}`, y: /'/ },\n"
      "  /* c */ base: '/b' };\nconst posts = defineCollection({ loader: glob({ base: './content/posts' }) });\n"
      "export const collections = { posts };\n";
  // Runs from the empty text up to and including the whole one. The values aren't compared, since
  // many cuts leave half a statement; each call just has to return without reading past the end or
  // throwing.
  for (size_t end = 0; end <= config.size(); ++end) {
    const auto code = without_js_comments(config.substr(0, end));
    (void)js_string_member(code, "url", true);
    if (const auto blog = js_object_member(code, "blog")) (void)js_string_member(*blog, "path");
    // The same cut text stands in for both generators' files, so one folder serves the two reads
    // below.
    const Path site = test::make_folder("cut", {{"src/content.config.ts", config.substr(0, end)},
                                                {"docusaurus.config.js", config.substr(0, end)}});
    (void)read_generator_settings(site, Preset::astro);
    (void)read_generator_settings(site, Preset::docusaurus);
    // The folder's name is the same in each round, so it is removed before the next cut is
    // written.
    std::filesystem::remove_all(site);
  }
  // Uncut, the text must still give the folder declared near its end. The quote inside /'/ would
  // hide it if it were taken for the start of a string.
  const auto whole = read_site(Preset::astro, {{"src/content.config.ts", config}});
  EXPECT_EQ(whole.posts_folder, "content/posts");
}

TEST(GeneratorSettings, TheUsersOwnAddressWinsAndIsNeverReplaced) {
  const Path site = test::make_folder("site", {{"hugo.toml", "baseURL = 'https://hugo.example/'\n"},
                                               {"content/posts/a.md", "+++\ntitle = 'A'\n+++\n"}});
  // Nothing is saved for this site yet, so site_url stays empty and site_address falls back on
  // Hugo's baseURL, less its trailing slash.
  auto config = load_project_config(site);
  EXPECT_EQ(config.site_url, "");
  EXPECT_EQ(site_address(config), "https://hugo.example");
  EXPECT_EQ(post_public_url(config, "en", "a.md", ""), "https://hugo.example/posts/a/");
  // Saved settings keep the address the user left empty, so that it follows the site's configuration.
  test::must(save_project_config(config, site));
  EXPECT_FALSE(test::read(site / "inkharbour.yaml").contains("hugo.example"));

  // From here the user's address is set, saved and loaded again. Only the host changes in the
  // post's address; /posts/a/ stays.
  config.site_url = "https://mine.example";
  test::must(save_project_config(config, site));
  config = load_project_config(site);
  EXPECT_EQ(site_address(config), "https://mine.example");
  EXPECT_EQ(post_public_url(config, "en", "a.md", ""), "https://mine.example/posts/a/");
}

TEST(GeneratorSettings, SettingsAnEarlierVersionWroteFollowTheDeclaredPostsFolder) {
  const std::string config = "const posts = defineCollection({ loader: glob({ base: './content/posts' }) });\n"
                             "export const collections = { posts };\n";
  // Both paths name src/content/blog, a folder this site doesn't have, while its collection is
  // declared in content/posts, where a post exists.
  const std::string stored =
      "preset: astro\ndrafts: flag\ncontent_paths:\n  langs:\n    en:\n      queue: src/content/blog\n"
      "      blog: src/content/blog\npost_url: '{site_url}/blog/{slug}/'\n";
  const Path site = test::make_folder("site", {{"astro.config.mjs", ""},
                                               {"src/content.config.ts", config},
                                               {"content/posts/a.md", "---\ntitle: A\n---\n"},
                                               {"inkharbour.yaml", stored}});
  const auto loaded = load_project_config(site);
  // The paths are corrected in the loaded settings only: the stored file is compared below and
  // must be unchanged after loading.
  EXPECT_EQ(loaded.content_paths->langs.at("en").blog, "content/posts");
  EXPECT_EQ(loaded.content_paths->langs.at("en").queue, "content/posts");
  EXPECT_TRUE(check_posts_folder(loaded));
  EXPECT_EQ(test::read(site / "inkharbour.yaml"), stored);

  // Where the folder the settings name holds posts too, Inkharbour can't tell and says so.
  test::write(site / "src/content/blog/old.md", "---\ntitle: Old\n---\n");
  EXPECT_EQ(test::error_of(check_posts_folder(load_project_config(site))),
            "The site's configuration reads its posts from content/posts, not from src/content/blog, where the "
            "content_paths of inkharbour.yaml have them: name content/posts there");
}

TEST(GeneratorSettings, SettingsAnEarlierVersionWroteFollowTheRootSectionsPosts) {
  const std::string stored =
      "preset: zola\ndrafts: flag\ncontent_paths:\n  langs:\n    en:\n      queue: content/blog\n"
      "      blog: content/blog\n";
  // A copy, because the shared list is constant and this site needs a settings file as well.
  auto files = kZolaRootPosts;
  files.emplace_back("inkharbour.yaml", stored);
  const Path site = test::make_folder("site", files);
  const auto loaded = load_project_config(site);
  // content/blog doesn't exist here and the posts are pages of the root section, so both paths
  // move up to content.
  EXPECT_EQ(loaded.content_paths->langs.at("en").blog, "content");
  EXPECT_EQ(loaded.content_paths->langs.at("en").queue, "content");
  EXPECT_TRUE(check_posts_folder(loaded));
  EXPECT_EQ(test::read(site / "inkharbour.yaml"), stored);

  // Once the named folder exists, it is a section the site builds too, and is kept.
  test::write(site / "content/blog/a.md", "+++\ntitle = \"A\"\n+++\n");
  EXPECT_EQ(load_project_config(site).content_paths->langs.at("en").blog, "content/blog");
}

}  // namespace
}  // namespace inkharbour
