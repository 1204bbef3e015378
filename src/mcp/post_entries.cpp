#include "src/mcp/post_entries.h"

#include <algorithm>
#include <span>

#include "base/text.h"
#include "base/unicode.h"

namespace inkharbour::mcp {
namespace {

Json clock_time(const std::optional<PostMoment>& moment) {
  if (!moment || !moment->time) return nullptr;
  return base::format_time(*moment->time);
}

Json blog_post_entry_json(const Post& post) {
  return {
      {"filename", post.filename},
      {"title", post.title},
      {"description", post.description},
      {"date", post.date},
      {"time", clock_time(post.moment)},
      {"status", post.status},
      {"tags", post.tags},
      {"stage", post.status == "draft" ? Json(kStageNames[post.stage]) : Json()},
      {"publish_at", base::or_null(post.publish_at)},
      {"words", base::count_words(post.body())},
      {"has_social", post.social.has_value()},
  };
}

Json network_post_entry_json(const NetworkPost& post) {
  return {
      {"filename", post.filename},
      {"topic", post.topic},
      {"date", post.date},
      {"time", clock_time(post.moment)},
      {"status", post.status},
      {"publish_at", base::or_null(post.publish_at)},
      {"words", base::count_words(post.body)},
      {"characters", base::char_count(base::trim(post.body))},
      {"media", post.media},
  };
}

/// `lists` is a LangPosts or a NetworkPosts.
const auto& posts_in(const auto& lists, Place place) { return place == Place::queue ? lists.queue : lists.published; }

std::vector<Json> entries_of(const auto& posts, size_t offset, size_t limit, auto entry_json) {
  const auto page = std::span(posts).subspan(std::min(offset, posts.size()));
  std::vector<Json> entries;
  entries.reserve(std::min(limit, page.size()));
  for (const auto& post : page.first(std::min(limit, page.size()))) entries.push_back(entry_json(post));
  return entries;
}

}  // namespace

std::vector<Json> list_post_entries(const SitePosts& posts, std::string_view lang, PostKind kind, Place place,
                                    size_t offset, size_t limit) {
  if (kind) {
    return entries_of(posts_in(network_posts_for_lang(posts, *kind, lang), place), offset, limit,
                      network_post_entry_json);
  }
  return entries_of(posts_in(blog_posts_for_lang(posts, lang), place), offset, limit, blog_post_entry_json);
}

size_t count_post_entries(const SitePosts& posts, std::string_view lang, PostKind kind, Place place) {
  return kind ? posts_in(network_posts_for_lang(posts, *kind, lang), place).size()
              : posts_in(blog_posts_for_lang(posts, lang), place).size();
}

}  // namespace inkharbour::mcp
