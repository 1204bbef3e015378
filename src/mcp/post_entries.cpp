#include "src/mcp/post_entries.h"

#include <algorithm>
#include <mutex>
#include <span>
#include <unordered_map>

#include "base/text.h"
#include "base/unicode.h"

namespace inkharbour::mcp {
namespace {

Json clock_time(const std::optional<PostMoment>& moment) {
  if (!moment || !moment->time) return nullptr;
  return base::format_time(*moment->time);
}

/// Made member by member: an initializer list would copy every value once more.
class Entry {
 public:
  Entry&& with(const char* key, Json value) && {
    members_.emplace(key, std::move(value));
    return std::move(*this);
  }
  operator Json() && { return Json(std::move(members_)); }

 private:
  Json::object_t members_;
};

/// Counting words is most of making an entry, and an assistant lists the same posts again and again:
/// the counts of the posts of the snapshot last listed are kept.
class WordCounts {
 public:
  explicit WordCounts(const std::shared_ptr<const SitePosts>& posts) : lock_(mutex_) {
    if (counted_ != posts) {
      counted_ = posts;
      counts_.clear();
    }
  }

  size_t of(const void* post, std::string_view text) {
    auto [count, added] = counts_.try_emplace(post);
    if (added) count->second = base::count_words(text);
    return count->second;
  }

 private:
  static inline std::mutex mutex_;
  static inline std::shared_ptr<const SitePosts> counted_;  ///< Held, so that no post moves or goes.
  static inline std::unordered_map<const void*, size_t> counts_;
  std::lock_guard<std::mutex> lock_;
};

Json blog_post_entry_json(const Post& post, WordCounts& words) {
  return Entry()
      .with("filename", post.filename)
      .with("title", post.title)
      .with("description", post.description)
      .with("date", post.date)
      .with("time", clock_time(post.moment))
      .with("status", post.status)
      .with("tags", post.tags)
      .with("stage", post.draft ? Json(kStageNames[post.stage]) : Json())
      .with("publish_at", base::or_null(post.publish_at))
      .with("words", words.of(&post, post.body()))
      .with("has_social", post.social.has_value())
      .with("problem", base::or_null(post.problem));
}

Json network_post_entry_json(const NetworkPost& post, WordCounts& words) {
  return Entry()
      .with("filename", post.filename)
      .with("topic", post.topic)
      .with("date", post.date)
      .with("time", clock_time(post.moment))
      .with("status", post.status)
      .with("publish_at", base::or_null(post.publish_at))
      .with("words", words.of(&post, post.body))
      .with("characters", base::char_count(base::trim(post.body)))
      .with("media", post.media)
      .with("problem", base::or_null(post.problem));
}

/// `lists` is a LangPosts or a NetworkPosts.
const auto& posts_in(const auto& lists, Place place) { return place == Place::queue ? lists.queue : lists.published; }

Json::array_t entries_of(const auto& posts, size_t offset, size_t limit, auto entry_json,
                         WordCounts& words) {
  const auto page = std::span(posts).subspan(std::min(offset, posts.size()));
  Json::array_t entries;
  entries.reserve(std::min(limit, page.size()));
  for (const auto& post : page.first(std::min(limit, page.size()))) entries.push_back(entry_json(post, words));
  return entries;
}

}  // namespace

Json::array_t list_post_entries(const std::shared_ptr<const SitePosts>& posts, std::string_view lang,
                                PostKind kind, Place place, size_t offset, size_t limit) {
  WordCounts words(posts);
  if (kind) {
    return entries_of(posts_in(network_posts_for_lang(*posts, *kind, lang), place), offset, limit,
                      network_post_entry_json, words);
  }
  return entries_of(posts_in(blog_posts_for_lang(*posts, lang), place), offset, limit, blog_post_entry_json,
                    words);
}

size_t count_post_entries(const SitePosts& posts, std::string_view lang, PostKind kind, Place place) {
  return kind ? posts_in(network_posts_for_lang(posts, *kind, lang), place).size()
              : posts_in(blog_posts_for_lang(posts, lang), place).size();
}

}  // namespace inkharbour::mcp
