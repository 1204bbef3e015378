#include "src/posts/posts.h"

#include <algorithm>

#include "src/site/site_bounds.h"
#include "src/site/site_settings.h"
#include "src/posts/post_reader.h"

namespace inkharbour {
namespace {

std::vector<std::string> known_suffixes(const ProjectConfig& config) {
  std::vector<std::string> suffixes;
  if (!config.content_paths) return suffixes;
  for (const auto& [lang, paths] : config.content_paths->langs) {
    if (!paths.suffix.empty()) suffixes.push_back(paths.suffix);
  }
  return suffixes;
}

LangPosts split_by_status(std::vector<Post> all) {
  const auto is_draft = [](const Post& post) { return post.status == "draft"; };
  LangPosts posts;
  posts.queue.reserve(std::ranges::count_if(all, is_draft));
  posts.published.reserve(all.size() - posts.queue.capacity());
  for (Post& post : all) (is_draft(post) ? posts.queue : posts.published).push_back(std::move(post));
  return posts;
}

LangPosts read_blog_posts(const Path& site, const ProjectConfig& config, std::string_view lang,
                          const platform::Enclosure& within) {
  const auto known = known_suffixes(config);
  const LangPaths* paths = find_lang_paths(config, lang);
  const std::string suffix = paths ? paths->suffix : "";
  // Languages with suffixes share their folders, so each reads only its own files.
  const auto is_own = [&](const Path& file) {
    return known.empty() || matches_language_suffix(known, suffix, file);
  };

  const auto folders = language_folders(config, site, lang);
  const TeaserLayout teasers = teaser_layout(site, config);
  if (config.drafts == Drafts::flag) {
    return split_by_status(
        read_post_folder(folders.published, lang, FolderRole::flagged, teasers, within, is_own));
  }
  return {read_post_folder(folders.queue, lang, FolderRole::queue, teasers, within, is_own),
          read_post_folder(folders.published, lang, FolderRole::blog, teasers, within, is_own)};
}

LangPosts load_blog_posts(const Path& site, const ProjectConfig& config, const Plan& plan,
                          std::string_view lang, const platform::Enclosure& within) {
  LangPosts posts = read_blog_posts(site, config, lang, within);
  for (Post& post : posts.queue) {
    Entry entry = plan_draft_entry(plan, lang, post.filename);
    post.stage = entry.stage;
    post.publish_at = std::move(entry.publish_at);
  }
  return posts;
}

NetworkPosts load_network_posts(const Path& site, const ProjectConfig& config, const Plan& plan,
                                Network network, std::string_view lang, const platform::Enclosure& within) {
  const auto folders = network_folders(config, site, network, lang);
  NetworkPosts posts{read_network_folder(folders.queue, network, lang, within),
                     read_network_folder(folders.published, network, lang, within)};
  for (NetworkPost& post : posts.queue) {
    post.publish_at = plan_network_publish_at(plan, network, lang, post.filename);
  }
  return posts;
}

template <class Map, class Key>
const typename Map::mapped_type& at_or_empty(const Map& map, const Key& key) {
  static const typename Map::mapped_type empty;
  const auto found = map.find(key);
  return found == map.end() ? empty : found->second;
}

template <class Record>
void append_pointers(std::vector<const Record*>& pointers, const std::vector<Record>& posts) {
  for (const Record& post : posts) pointers.push_back(&post);
}

std::vector<const Post*> blog_posts_in(const SitePosts& posts,
                                       std::initializer_list<std::vector<Post> LangPosts::*> lists) {
  std::vector<const Post*> found;
  for (const auto& lang : posts.langs) {
    for (auto list : lists) append_pointers(found, blog_posts_for_lang(posts, lang).*list);
  }
  return found;
}

}  // namespace

std::string_view Post::body() const { return front_matter_body(content); }

SitePosts load_site_posts(const Path& site) {
  const ProjectConfig config = load_project_config(site);
  const Plan plan = load_plan(site);
  const auto within = site_enclosure(config, site);
  SitePosts posts{.langs = site_languages(config.content_paths)};
  for (const auto& lang : posts.langs) {
    posts.blog[lang] = load_blog_posts(site, config, plan, lang, within);
    for (Network network : kNetworks) {
      posts.social[network][lang] = load_network_posts(site, config, plan, network, lang, within);
    }
  }
  return posts;
}

const LangPosts& blog_posts_for_lang(const SitePosts& posts, std::string_view lang) {
  return at_or_empty(posts.blog, lang);
}

LangPosts blog_posts_for_lang(SitePosts&& posts, std::string_view lang) {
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
