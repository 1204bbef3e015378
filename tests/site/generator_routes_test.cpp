/*
 * Checks the public address worked out for a post under seven site generators, from the site's
 * settings, the post's language, its file name and its front matter. A table of cases runs through
 * post_public_url, with site_of building the settings and post_own_date supplying the date.
 * Further tests settle what wins when several sources could give the address: a template the user
 * wrote beats the generator's route, and the route beats the generator's stock template. The last
 * test checks the functions that turn titles and names into parts of an address.
 */
#include "src/site/generator_routes.h"

#include <gtest/gtest.h>

#include "src/site/post_addresses.h"
#include "src/site/preset_defaults.h"

namespace inkharbour {
namespace {

using Links = std::map<std::string, std::string, std::less<>>;

// Gives each language the same blog folder, so the language cases differ only by prefix and file
// name. The trailing slash in site_url is deliberate input: the address must not come out with two
// slashes after the host.
ProjectConfig site_of(Preset preset, std::string blog, GeneratorSettings generator = {},
                      std::vector<std::string> languages = {"en"}) {
  ProjectConfig config{.site_url = "https://site.example/", .preset = preset, .generator = std::move(generator)};
  config.content_paths.emplace();
  for (const auto& code : languages) config.content_paths->langs[code] = {blog, blog};
  return config;
}

// A date in a file name is treated differently by each generator. Jekyll's default turns
// 2026-01-05-First-Light.md into /2026/01/05/First-Light.html, and a date in the front matter
// takes the place of the one in the name. Docusaurus also makes folders of it and pads them, so
// 2021/8/6-welcome.md gives 2021/08/06/welcome. Zola drops the date from the name, and Eleventy
// leaves it in.
TEST(GeneratorRoutes, AddressesAreWhereTheGeneratorBuildsThePost) {
  const GeneratorSettings hugo{.default_language = "en", .content_root = "content"};
  // Adds the two settings the Hugo cases share to those a case sets for itself. The content root
  // is needed to tell which part of the blog folder is the section: content/post below content
  // gives /post/.
  auto hugo_with = [&](GeneratorSettings settings) {
    settings.default_language = "en";
    settings.content_root = "content";
    return settings;
  };
  struct Case {
    const char* name;
    ProjectConfig config;
    // In Hugo the default language has no prefix unless default_language_in_subdir is set, which
    // gives /en/posts/a/. Another language gets its prefix, and the language ending goes from the
    // name: a.fr.md becomes /fr/posts/a/. Zola's second language works likewise.
    const char* lang;
    // The path below the blog folder. An index file stands for the folder it is in, so
    // trip/index.md is named trip, and in Eleventy so does a file named like its folder.
    const char* filename;
    // The lines between the fences, which the loop adds. A url, permalink or path given here
    // replaces the whole route, whereas a slug replaces only the name: with Docusaurus,
    // "/my/place" still comes below /blog.
    const char* front_matter;
    // The path alone; the loop puts the site's address before it.
    const char* url;
  };
  // Hugo's date sources are tried in order. With ":filename" first, 2024-01-02-tide.md loses its
  // date and becomes /posts/tide/; with a front matter date found first, the name stays whole, as
  // /posts/2024-01-02-tide/. In a permalink pattern, :slug falls back to the title and not to the
  // file name, so "Hello, World: Again" gives /p/hello-world-again/, and :sections covers the
  // nested folders as well, here posts/go. Jekyll's pretty style puts the categories, in lower
  // case, before the date.
  const Case cases[] = {
      // Hugo: the section folder, the section's permalinks, slugs and titles.
      {"hugo post section", site_of(Preset::hugo, "content/post", hugo), "en", "hello.md", "", "/post/hello/"},
      {"hugo file name as written", site_of(Preset::hugo, "content/posts", hugo), "en", "2024-01-02-My Post.md", "",
       "/posts/2024-01-02-my-post/"},
      {"hugo dated by its name", site_of(Preset::hugo, "content/posts", hugo_with({.date_sources = {{"date", {":filename", "date"}}}})),
       "en", "2024-01-02-tide.md", "", "/posts/tide/"},
      {"hugo dated by its front matter first", site_of(Preset::hugo, "content/posts", hugo_with({.date_sources = {{"date", {"date", ":filename"}}}})),
       "en", "2024-01-02-tide.md", "date = 2020-01-01", "/posts/2024-01-02-tide/"},
      {"hugo dated bundle", site_of(Preset::hugo, "content/posts", hugo_with({.date_sources = {{"date", {":filename"}}}})),
       "en", "2024-01-02-tide/index.md", "", "/posts/tide/"},
      // Next.js: the route of the post's page, where it was found.
      {"next posts page", site_of(Preset::next, "_posts", {.route = "posts"}), "en", "hello-world.md", "", "/posts/hello-world"},
      {"next trailing slash", site_of(Preset::next, "_posts", {.route = "blog", .trailing_slash = true}), "en", "hi.mdx", "",
       "/blog/hi/"},
      {"hugo nested bundle", site_of(Preset::hugo, "content/posts", hugo), "en", "go/generics/index.md", "",
       "/posts/go/generics/"},
      {"hugo slug", site_of(Preset::hugo, "content/posts", hugo), "en", "a.md", "slug = 'Other One'",
       "/posts/other-one/"},
      {"hugo url", site_of(Preset::hugo, "content/posts", hugo), "en", "a.md", "url = '/custom/place/'",
       "/custom/place/"},
      {"hugo permalinks slug falls back to the title",
       site_of(Preset::hugo, "content/post", hugo_with({.permalinks = {{"post", "/p/:slug/"}}})), "en",
       "2023-08-26-file-name.md", "title = \"Hello, World: Again\"", "/p/hello-world-again/"},
      {"hugo permalinks slug", site_of(Preset::hugo, "content/post", hugo_with({.permalinks = {{"post", "/p/:slug/"}}})),
       "en", "file.md", "title = 'T'\nslug = 'given'", "/p/given/"},
      {"hugo dated permalinks",
       site_of(Preset::hugo, "content/posts",
               hugo_with({.permalinks = {{"posts", "/:year/:month/:day/:filename"}}})),
       "en", "trip/index.md", "date = 2026-03-07T10:00:00Z", "/2026/03/07/trip/"},
      {"hugo sections",
       site_of(Preset::hugo, "content/posts", hugo_with({.permalinks = {{"posts", "/:sections/:title/"}}})), "en",
       "go/a.md", "title = 'Go Fast'", "/posts/go/go-fast/"},
      {"hugo ugly", site_of(Preset::hugo, "content/posts", hugo_with({.ugly_urls = true})), "en", "a.md", "",
       "/posts/a.html"},
      {"hugo second language", site_of(Preset::hugo, "content/posts", hugo, {"en", "fr"}), "fr", "a.fr.md", "",
       "/fr/posts/a/"},
      {"hugo first language", site_of(Preset::hugo, "content/posts", hugo, {"en", "fr"}), "en", "a.md", "",
       "/posts/a/"},
      {"hugo language folders", site_of(Preset::hugo, "content/fr/posts", hugo, {"en", "fr"}), "fr", "a.md", "",
       "/fr/posts/a/"},
      {"hugo every language in its folder",
       site_of(Preset::hugo, "content/posts", hugo_with({.default_language_in_subdir = true})), "en", "a.md", "",
       "/en/posts/a/"},
      // Jekyll: its permalink styles and patterns, categories, the date.
      {"jekyll date", site_of(Preset::jekyll, "_posts"), "en", "2026-01-05-First-Light.md", "",
       "/2026/01/05/First-Light.html"},
      {"jekyll pretty", site_of(Preset::jekyll, "_posts", {.permalinks = {{"posts", "pretty"}}}), "en",
       "2026-01-05-first-light.md", "categories: [Sea, news]", "/sea/news/2026/01/05/first-light/"},
      {"jekyll front matter date", site_of(Preset::jekyll, "_posts", {.permalinks = {{"posts", "pretty"}}}), "en",
       "2026-01-05-first-light.md", "category: logs\ndate: 2026-03-07 10:00:00 +0100", "/logs/2026/03/07/first-light/"},
      {"jekyll pattern", site_of(Preset::jekyll, "_posts", {.permalinks = {{"posts", "/blog/:slug"}}}), "en",
       "2026-01-05-First Light.md", "", "/blog/first-light"},
      {"jekyll post's own", site_of(Preset::jekyll, "_posts"), "en", "2026-01-05-a.md", "permalink: /about-a/",
       "/about-a/"},
      // Eleventy: the path below the input folder.
      {"eleventy folder of its own", site_of(Preset::eleventy, "content/blog", {.content_root = "content"}), "en",
       "fourthpost/fourthpost.md", "", "/blog/fourthpost/"},
      {"eleventy plain", site_of(Preset::eleventy, "posts"), "en", "2024-01-02-hello.md", "",
       "/posts/2024-01-02-hello/"},
      {"eleventy permalink", site_of(Preset::eleventy, "posts"), "en", "a.md", "permalink: /here/index.html",
       "/here/"},
      // Astro: the page's folder and the entry's id.
      {"astro", site_of(Preset::astro, "content/posts", {.route = "posts"}), "en", "Hello World.md", "",
       "/posts/hello-world/"},
      {"astro folder", site_of(Preset::astro, "src/content/blog", {.route = "blog"}), "en", "trip/index.mdx", "",
       "/blog/trip/"},
      {"astro slug", site_of(Preset::astro, "content/posts", {.route = ""}), "en", "a.md", "slug: given", "/given/"},
      // Docusaurus: the route and the dated route of a date-named file.
      {"docusaurus dated", site_of(Preset::docusaurus, "blog", {.route = "blog"}), "en", "2021-08-26-welcome.md", "",
       "/blog/2021/08/26/welcome"},
      {"docusaurus dated folder", site_of(Preset::docusaurus, "blog", {.route = "news"}), "en",
       "2021-08-26-welcome/index.md", "", "/news/2021/08/26/welcome"},
      {"docusaurus dated folders", site_of(Preset::docusaurus, "blog", {.route = "blog"}), "en",
       "2021/8/6-welcome.md", "", "/blog/2021/08/06/welcome"},
      {"docusaurus plain", site_of(Preset::docusaurus, "blog", {.route = "blog"}), "en", "first.mdx", "",
       "/blog/first"},
      {"docusaurus slug", site_of(Preset::docusaurus, "blog", {.route = "blog"}), "en", "2021-08-26-x.md",
       "slug: /my/place", "/blog/my/place"},
      // Zola: slugs, dates before the name, the other languages.
      {"zola", site_of(Preset::zola, "content/blog", {.default_language = "en"}), "en", "2020-01-01-Some Post.md", "",
       "/blog/some-post/"},
      {"zola second language", site_of(Preset::zola, "content/blog", {.default_language = "en"}, {"en", "ca"}), "ca",
       "post.ca.md", "", "/ca/blog/post/"},
      {"zola path", site_of(Preset::zola, "content/blog", {.default_language = "en"}), "en", "post.md",
       "path = \"elsewhere\"", "/elsewhere/"},
  };
  for (const auto& expected : cases) {
    SCOPED_TRACE(expected.name);
    // Hugo and Zola cases write their fields as TOML and the rest as YAML, so the fence has to
    // follow the preset for the fields to be read.
    const bool toml = expected.config.preset == Preset::hugo || expected.config.preset == Preset::zola;
    const std::string text = toml ? std::string("+++\n") + expected.front_matter + "\n+++\n"
                                  : std::string("---\n") + expected.front_matter + "\n---\n";
    // As callers date a published post: by its front matter, else by its file name.
    EXPECT_EQ(post_public_url(expected.config, expected.lang, expected.filename, text,
                              post_own_date(expected.config, expected.filename, text)),
              std::string("https://site.example") + expected.url);
  }
}

TEST(GeneratorRoutes, TheUsersOwnTemplateStaysAndTheStockOneFollowsTheGenerator) {
  auto config = site_of(Preset::hugo, "content/post", {.content_root = "content"});
  // The stock template says /posts/ while the blog folder is content/post. A template equal to the
  // stock one doesn't count as the user's choice, so the route from the folder wins and gives
  // /post/hello/.
  config.post_url = std::string(stock_post_url(Preset::hugo));
  EXPECT_EQ(config.post_url, "{site_url}/posts/{slug}/");
  EXPECT_EQ(post_public_url(config, "en", "hello.md", ""), "https://site.example/post/hello/");
  // A template that differs from the stock one is the user's own and is filled in as it stands,
  // whatever route the generator would use.
  config.post_url = "{site_url}/articles/{slug}.html";
  EXPECT_EQ(post_public_url(config, "en", "hello.md", ""), "https://site.example/articles/hello.html");

  // Where Inkharbour can't tell the route, the generator's usual template stands.
  auto astro = site_of(Preset::astro, "src/content/blog");
  // No route is set here, which is not the same as the empty route in the "astro slug" case above:
  // that one means the site's root, this one falls back to /blog/.
  EXPECT_EQ(post_public_url(astro, "en", "hello.md", ""), "https://site.example/blog/hello/");
  auto next = site_of(Preset::next, "posts");
  next.post_url = std::string(stock_post_url(Preset::next));
  EXPECT_EQ(post_public_url(next, "en", "hello.md", ""), "https://site.example/blog/hello");
  // A post in a folder of its own is mapped to its page by the blog's code.
  auto found = site_of(Preset::next, "posts", {.route = "posts"});
  // The known route "posts" is not used for a post in a subfolder. The stock template is filled
  // with the file's name alone, which gives /blog/hello without the folder trip.
  EXPECT_EQ(post_public_url(found, "en", "trip/hello.md", ""), "https://site.example/blog/hello");
  found.post_url = "{site_url}/notes/{slug}";
  EXPECT_EQ(post_public_url(found, "en", "hello.md", ""), "https://site.example/notes/hello");

  // With no address anywhere, a post's address still leads from the path the site is built below.
  auto below = site_of(Preset::jekyll, "_posts", {.base_path = "/example"});
  below.site_url.clear();
  // The base path stands in for the missing address, and the route follows it. No date is passed,
  // so 2026/12/29 comes from the file name.
  EXPECT_EQ(post_public_url(below, "en", "2026-12-29-hello.md", ""), "/example/2026/12/29/hello.html");
  below.site_url = "https://own.example";  // The user's own address stands as written.
  EXPECT_EQ(post_public_url(below, "en", "2026-12-29-hello.md", ""), "https://own.example/2026/12/29/hello.html");
}

TEST(GeneratorRoutes, NamesAsTheGeneratorsMakeThem) {
  // Blanks become hyphens and punctuation is dropped without leaving one, so the comma and colon
  // don't cause double hyphens.
  EXPECT_EQ(hugo_urlize("Hello, World: Again!"), "hello-world-again");
  // Accented letters are kept, while an apostrophe vanishes and joins what it stood between.
  EXPECT_EQ(hugo_urlize("C'est l'été"), "cest-lété");
  // The second argument keeps capitals, which are otherwise turned into lower case.
  EXPECT_EQ(hugo_urlize("Keep Case", true), "Keep-Case");
  // Underscores and accented letters stay; the apostrophe goes and capitals become lower case.
  EXPECT_EQ(github_slug("Hello World's Café_2"), "hello-worlds-café_2");
}

}  // namespace
}  // namespace inkharbour
