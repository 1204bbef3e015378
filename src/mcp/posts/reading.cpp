#include "src/mcp/posts/reading.h"

#include <fmt/format.h>

#include <atomic>
#include <set>

#include "base/text.h"
#include "platform/files.h"
#include "src/mcp/post_entries.h"
#include "src/mcp/post_lookup.h"
#include "src/posts/post_reader.h"
#include "src/publishing/checks.h"
#include "src/site/frontmatter.h"
#include "src/site/site_bounds.h"
#include "src/site/site_settings.h"

namespace inkharbour::mcp {
namespace {

constexpr size_t kDefaultPageSize = 10;

Result<std::vector<std::string>> listed_languages(const Json& arguments, const ProjectConfig& config) {
  if (!base::member(arguments, "lang").is_string()) return site_languages(config.content_paths);
  auto lang = TRY(lang_arg(arguments, config));
  return std::vector{std::move(lang)};
}

/// None for both places.
Result<std::optional<Place>> listed_place(const Json& arguments) {
  const auto where = base::text_member(arguments, "where").value_or("all");
  const auto place = kPlaceNames.parse(where);
  if (place || where == "all") return place;
  return fail(fmt::format("where is queue, published or all, not {}", where));
}

/// Only the entries shown are made: a site may have published thousands.
void write_published_page(base::QuotedJsonWriter& out, const std::shared_ptr<const SitePosts>& posts,
                          std::string_view lang, PostKind kind, size_t offset, size_t limit) {
  out.key("published").begin_array();
  write_post_entries(out, posts, lang, kind, Place::published, offset, limit);
  out.end_array();
  const size_t total = count_post_entries(*posts, lang, kind, Place::published);
  if (offset < total && limit < total - offset) {
    // The offset of a page that shows nothing would lead to that page again.
    const auto next = limit == 0 ? std::string("a limit above 0") : fmt::format("offset {}", offset + limit);
    out.key("published_older").value(fmt::format("{} more; pass {}", total - offset - limit, next));
  }
  out.key("published_total").value(total);
}

Json teasers_json(const SiteArgs& args, const Path& post) {
  const auto files = teaser_files_of(args.site, args.config, post);
  const auto teasers = load_post_teasers(files, site_enclosure(args.config, args.site)).value_or(std::nullopt);
  return teasers ? social_posts_to_json_value(*teasers) : Json();
}

Json check_entries_json(const std::vector<PostCheck>& checks) {
  Json entries = Json::array();
  for (const auto& check : checks) {
    entries.push_back({{"level", check.warning ? "warning" : "problem"}, {"message", check.message}});
  }
  return entries;
}

/// None for a file that is not one of the language's blog posts.
std::vector<PostCheck> checks_of(const PostArgs& args, const Path& path) {
  if (args.kind) return {};
  const auto all = load_shared_site_posts(args.site);
  const auto& posts = blog_posts_for_lang(*all, args.lang);
  for (const auto* list : {&posts.queue, &posts.published}) {
    for (const auto& post : *list) {
      if (post.path == path) return check_post(post, args.site, args.config);
    }
  }
  return {};
}

}  // namespace

ToolOutcome list_posts(const Json& arguments) {
  const auto site = TRY(resolve_site_folder(arguments));
  const auto kind = TRY(read_kind_arg(arguments));
  const auto langs = TRY(listed_languages(arguments, load_project_config(site)));
  const auto place = TRY(listed_place(arguments));
  const auto limit = count_arg(arguments, "limit").value_or(kDefaultPageSize);
  const auto offset = count_arg(arguments, "offset").value_or(0);

  // Written as it goes into the answer line: the whole queue of every language runs to megabytes. Keys
  // in byte order, as every object is written.
  const auto posts = load_shared_site_posts(site);
  // Room for an answer a little longer than the last: grown as it is written, megabytes would be copied
  // again at each doubling.
  static std::atomic<size_t> last_size = 0;
  base::QuotedJsonWriter out;
  out.reserve(last_size + last_size / 8);
  out.begin_object().key("kind").value(kind_name(kind)).key("posts").begin_object();
  for (const auto& lang : std::set<std::string>(langs.begin(), langs.end())) {
    out.key(lang).begin_object();
    if (place != Place::queue) write_published_page(out, posts, lang, kind, offset, limit);
    if (place != Place::published) {
      out.key("queue").begin_array();
      write_post_entries(out, posts, lang, kind, Place::queue);
      out.end_array();
    }
    out.end_object();
  }
  auto answer = std::move(out.end_object().end_object()).take();
  last_size = answer.inside().size();
  return answer;
}

void prepare_post_lists(const std::shared_ptr<const SitePosts>& posts) {
  const auto prepare = [&](const std::string& lang, PostKind kind) {
    prepare_post_entries(posts, lang, kind, Place::published, 0, kDefaultPageSize);
    prepare_post_entries(posts, lang, kind, Place::queue);
  };
  for (const auto& [lang, _] : posts->blog) prepare(lang, std::nullopt);
  for (const auto& [network, langs] : posts->social) {
    for (const auto& [lang, _] : langs) prepare(lang, network);
  }
}

ToolOutcome get_post(const Json& arguments) {
  const auto post = TRY(read_post_args(arguments));
  const auto place = TRY(where_arg(arguments));
  const auto path = TRY(post_path_for(post, place));
  auto bytes = platform::read_bytes(path);
  if (!bytes) return no_post_there(post, path);
  const PostFileText file = read_post_text(*std::move(bytes));
  const bool is_text = file.problem != kNotUtf8Problem;
  return Json{
      {"path", platform::path_text(path)},
      {"content", is_text ? Json(file.content) : Json()},
      {"front_matter", file.front_matter},
      {"words", base::count_words(file.content)},
      {"social", teasers_json(post, path)},
      {"checks", check_entries_json(checks_of(post, path))},
      {"problem", base::or_null(file.problem)},
      // Where a blog post is built on the site: the page its generator makes of it.
      {"url", post.kind ? Json() : Json(post_public_url_of_file(post, path))},
  };
}

}  // namespace inkharbour::mcp
