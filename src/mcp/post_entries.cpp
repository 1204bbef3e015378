#include "src/mcp/post_entries.h"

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
std::vector<Json> entries_of(const auto& lists, Place place, auto entry_json) {
  std::vector<Json> entries;
  for (const auto& post : place == Place::queue ? lists.queue : lists.published) {
    entries.push_back(entry_json(post));
  }
  return entries;
}

}  // namespace

std::vector<Json> list_post_entries(const SitePosts& posts, std::string_view lang, PostKind kind,
                                    Place place) {
  return kind ? entries_of(network_posts_for_lang(posts, *kind, lang), place, network_post_entry_json)
              : entries_of(blog_posts_for_lang(posts, lang), place, blog_post_entry_json);
}

}  // namespace inkharbour::mcp
