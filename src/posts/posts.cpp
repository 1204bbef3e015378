/*
 * Looks up and walks the posts of a loaded snapshot without copying them. The walks go through
 * `langs` and fetch lists by the const lookups, so a language in `langs` with no entry adds
 * nothing, while an entry whose language is not in `langs` is not visited. The pointers they
 * return last only while the records stay held.
 */
#include "src/posts/posts.h"

#include <algorithm>

#include "src/site/frontmatter.h"

namespace inkharbour {
namespace {

template <class Map, class Key>
const typename Map::mapped_type& at_or_empty(const Map& map, const Key& key) {
  // Static, so the reference outlives the call. Lookups can be nested: a missing network gives an
  // empty inner map, in which the language is then missing too.
  static const typename Map::mapped_type empty;
  const auto found = map.find(key);
  return found == map.end() ? empty : found->second;
}

template <class Record>
void append_pointers(std::vector<const Record*>& pointers, const SharedList<Record>& posts) {
  for (const Record& post : posts) pointers.push_back(&post);
}

std::vector<const Post*> blog_posts_in(const SitePosts& posts,
                                       std::initializer_list<SharedList<Post> LangPosts::*> lists) {
  std::vector<const Post*> found;
  for (const auto& lang : posts.langs) {
    // For langs en and fr with both lists: en queue, en published, fr queue, fr published.
    for (auto list : lists) append_pointers(found, blog_posts_for_lang(posts, lang).*list);
  }
  return found;
}

}  // namespace

std::string_view Post::body() const { return front_matter_body(content); }

const LangPosts& blog_posts_for_lang(const SitePosts& posts, std::string_view lang) {
  return at_or_empty(posts.blog, lang);
}

LangPosts blog_posts_for_lang(SitePosts&& posts, std::string_view lang) {
  // Indexing adds an empty entry where there is none, which a const lookup could not do; here the
  // snapshot is given up anyway.
  return std::move(posts.blog[std::string(lang)]);
}

const NetworkPosts& network_posts_for_lang(const SitePosts& posts, Network network, std::string_view lang) {
  return at_or_empty(at_or_empty(posts.social, network), lang);
}

NetworkPosts network_posts_for_lang(SitePosts&& posts, Network network, std::string_view lang) {
  return std::move(posts.social[network][std::string(lang)]);
}

std::vector<const Post*> each_blog_post(const SitePosts& posts) {
  return blog_posts_in(posts, {&LangPosts::queue, &LangPosts::published});
}

std::vector<const Post*> each_queued_blog_post(const SitePosts& posts) {
  return blog_posts_in(posts, {&LangPosts::queue});
}

std::vector<const Post*> each_published_blog_post(const SitePosts& posts) {
  return blog_posts_in(posts, {&LangPosts::published});
}

std::vector<const NetworkPost*> each_network_post(const SitePosts& posts) {
  std::vector<const NetworkPost*> found;
  for (const auto& lang : posts.langs) {
    for (Network network : kNetworks) {
      const NetworkPosts& lists = network_posts_for_lang(posts, network, lang);
      append_pointers(found, lists.queue);
      append_pointers(found, lists.published);
    }
  }
  return found;
}

std::vector<std::string> each_blog_post_tag(const LangPosts& posts) {
  std::vector<std::string> tags;
  for (const auto* list : {&posts.queue, &posts.published}) {
    for (const Post& post : *list) tags.insert(tags.end(), post.tags.begin(), post.tags.end());
  }
  return tags;
}

}  // namespace inkharbour
