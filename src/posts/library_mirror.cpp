#include "src/posts/library_mirror.h"

#include <fmt/format.h>

#include <algorithm>
#include <unordered_map>

#include "base/json.h"
#include "base/web_address.h"
#include "hearthframe/src/library/file_lookup.h"
#include "hearthframe/src/library/store.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "src/posts/post_media.h"
#include "src/posts/posts.h"
#include "src/site/frontmatter.h"
#include "src/site/post_addresses.h"
#include "src/site/site_bounds.h"
#include "src/site/site_settings.h"

namespace inkharbour {
namespace {

namespace library = hearthframe::library;
using library::Item;
using library::Kind;
using library::Link;
using library::Role;
using library::Status;

constexpr std::string_view kApp = "inkharbour";
/// Posts that have been out for longer leave the library.
constexpr int kMirroredDays = 365;

/// One spelling of a path, whichever way the site folder was written.
std::string plain_text(const Path& path) { return platform::path_text(platform::normalize(path)); }

Link link_to_post(const Path& post, std::string_view channel, Status status, std::string_view title) {
  const auto* noun = status == Status::queued ? "draft" : "post";
  return {std::string(kApp), fmt::format("{} {}: {}", channel, noun, title), plain_text(post)};
}

Role role_of_media(const Path& file) {
  const auto kind = library::library_kind_of_path(file);
  return kind == Kind::image ? Role::image : kind == Kind::video ? Role::video : Role::other;
}

std::string topic_of_file(const Path& post) {
  const auto front_matter = parse_front_matter(platform::read_text(post).value_or(""));
  auto topic = front_matter_text(front_matter, "topic").value_or("");
  return topic.empty() ? platform::path_text(post.stem()) : topic;
}

/// A draft is dated by the plan, a post that is out by its own front matter.
template <class AnyPost>
std::optional<PostMoment> moment_of(const AnyPost& post, Status status) {
  if (status != Status::queued) return post.moment;
  return post.publish_at ? parse_post_date(*post.publish_at) : std::nullopt;
}

/// One run of the mirror. Failures of the store are dropped: the next run tries again.
class SiteMirror {
 public:
  SiteMirror(const Path& site, Path folder)
      : site_(site_folder_path(site)),
        folder_(std::move(folder)),
        config_(load_project_config(site_)),
        id_prefix_(fmt::format("{}:{}::", kApp, platform::path_text(site_))) {}

  void run(const SitePosts& posts) {
    for (const auto& lang : posts.langs) mirror_language(posts, lang);
    store_items();
    // A folder on an unplugged drive looks like a site without posts, and so can one with broken settings.
    if (!platform::list_folder(site_) || !check_project_config(site_)) return;
    (void)library::prune_app_items(kApp, id_prefix_, mirrored_ids_);
    update_links_to_posts();
  }

 private:
  /// What an item that uses a post shows of it.
  struct PostUse {
    Link link;
    Status status;
  };

  // Posts that are out come first: a draft of the same file name has the same id, and gives way.
  void mirror_language(const SitePosts& posts, const std::string& lang) {
    const auto& blog = blog_posts_for_lang(posts, lang);
    for (const auto& post : blog.published) mirror(post, lang, Status::published);
    for (const auto& post : blog.queue) mirror(post, lang, Status::queued);

    for (const Network network : kNetworks) {
      const auto& social = network_posts_for_lang(posts, network, lang);
      const auto queue_folder = network_folders(config_, site_, network, lang).queue;
      for (const auto& post : social.published) {
        moved_to_[plain_text(queue_folder / post.filename)] = plain_text(post.path);
        mirror(post, lang, Status::posted);
      }
      for (const auto& post : social.queue) mirror(post, lang, Status::queued);
    }
  }

  void mirror(const Post& post, const std::string& lang, Status status) {
    note_post({link_to_post(post.path, "Blog", status, post.title), status});
    auto item = start_item(post, item_id("blog", lang, post.filename), Kind::blog, post.title, status);
    if (!item) return;
    item->tags = post.tags;
    if (status == Status::published) {
      auto url = post_public_url(config_, lang, post.filename, post.content, post.moment->date);
      if (base::is_web_address(url)) item->url = std::move(url);
    }
    items_.push_back(*std::move(item));
  }

  void mirror(const NetworkPost& post, const std::string& lang, Status status) {
    const PostUse use{link_to_post(post.path, kNetworkLabels[post.network], status, post.topic), status};
    note_post(use);
    if (post.repurposed) recording_uses_.emplace_back(post.repurposed->repurposed_from, use);

    const auto network = kNetworkNames[post.network];
    auto item = start_item(post, item_id(network, lang, post.filename), Kind::social, post.topic, status);
    if (!item) return;
    item->network = network;
    if (status == Status::posted) item->url = post.url;
    for (const auto& name : post.media) {
      if (const auto file = post_media_path(post.path, name))
        item->files.push_back({platform::normalize(*file), role_of_media(*file)});
    }
    items_.push_back(*std::move(item));
  }

  /// All at once: what changed is flushed to the disk together.
  void store_items() {
    (void)library::merge_items(folder_, std::move(items_));
    items_.clear();
  }

  std::string item_id(std::string_view channel, std::string_view lang, std::string_view filename) const {
    return fmt::format("{}{}::{}::{}", id_prefix_, channel, lang, filename);
  }

  void note_post(const PostUse& use) { uses_by_path_.insert_or_assign(use.link.target, use); }

  /// What the items of all posts have in common; none when this post gets no item.
  template <class AnyPost>
  std::optional<Item> start_item(const AnyPost& post, std::string id, Kind kind, std::string title,
                                 Status status) {
    const auto moment = moment_of(post, status);
    if (status != Status::queued && (!moment || moment->date < oldest_day_)) return std::nullopt;
    if (!mirrored_ids_.insert(id).second) return std::nullopt;

    auto item = library::new_item(std::move(id), kApp, kind, std::move(title), status);
    item.files = {{platform::normalize(post.path), Role::text}};
    item.date = date_text_of_moment(moment);
    item.open = platform::path_text(item.files.front().path);
    return item;
  }

  /// Works on one listing and writes each item at most once, however many posts use it. What changes
  /// is applied again to the item as its file holds it then, which another app may have changed since.
  void update_links_to_posts() const {
    const auto stored = library::list_library_items(folder_, mirrored_ids_);
    const auto uses = recording_uses_by_item(stored);
    for (size_t i = 0; i < stored.size(); ++i) {
      const auto change = [&](Item& item) {
        for (const PostUse* use : uses[i]) {
          library::put_link(item, use->link);
          library::raise_status(item, use->status);
        }
        if (item.app != kApp) refresh_links(item);
      };
      Item changed = stored[i];
      change(changed);
      if (changed != stored[i]) (void)library::update_item(folder_, stored[i].id, change);
    }
  }

  /// For each item of the listing, the posts made from the recording it holds.
  std::vector<std::vector<const PostUse*>> recording_uses_by_item(const std::vector<Item>& items) const {
    std::vector<std::vector<const PostUse*>> uses(items.size());
    if (recording_uses_.empty()) return uses;
    const library::FileLookup lookup(items);
    for (const auto& [recording, use] : recording_uses_) {
      if (const auto holder = lookup.find(recording)) uses[*holder].push_back(&use);
    }
    return uses;
  }

  void refresh_links(Item& item) const {
    for (auto& link : std::exchange(item.links, {})) {
      if (link.app != kApp) {
        item.links.push_back(std::move(link));
      } else if (const auto* use = find_post(link.target)) {
        // The links to a post's old and new place become one.
        library::put_link(item, use->link);
        library::raise_status(item, use->status);
      } else if (!is_gone_from_site(link.target)) {
        item.links.push_back(std::move(link));
      }
    }
  }

  /// The post at this path, else the one that was queued there and has been posted since.
  const PostUse* find_post(const Path& target) const {
    const auto path = plain_text(target);
    if (const auto use = uses_by_path_.find(path); use != uses_by_path_.end()) return &use->second;
    const auto move = moved_to_.find(path);
    return move == moved_to_.end() ? nullptr : &uses_by_path_.at(move->second);
  }

  bool is_gone_from_site(const Path& target) const {
    return platform::relative_to(site_, target) && !platform::path_exists(target);
  }

  const Path site_;
  const Path folder_;
  const ProjectConfig config_;
  const std::string id_prefix_;
  const base::Date oldest_day_ = base::add_days(platform::today(), -kMirroredDays);

  library::IdSet mirrored_ids_;
  std::vector<Item> items_;  ///< Made, not yet merged into the library.
  std::unordered_map<std::string, PostUse> uses_by_path_;  ///< Also of the posts too old for an item.
  std::unordered_map<std::string, std::string> moved_to_;
  std::vector<std::pair<Path, PostUse>> recording_uses_;
};

}  // namespace

void sync_media_library(const Path& site, const SitePosts& posts) {
  if (auto folder = library::library_folder()) SiteMirror(site, *std::move(folder)).run(posts);
}

void mirror_posts_to_library(const Path& site) { sync_media_library(site, *load_shared_site_posts(site)); }

void register_post_media(const Path& post, Network network, std::span<const Path> media) {
  const auto link = link_to_post(post, kNetworkLabels[network], Status::queued, topic_of_file(post));
  const auto post_folder = platform::normalize(post).parent_path();
  for (const auto& file : media) {
    if (platform::normalize(file).parent_path() == post_folder) continue;
    (void)library::link_media_to_post(file, link, Status::queued);
  }
}

void follow_renamed_post(const Path& from, const Path& to) {
  const auto folder = library::library_folder();
  if (!folder) return;
  const auto old_target = plain_text(from);
  const auto links_to_it = [&](const Link& link) { return link.app == kApp && link.target == old_target; };
  for (const auto& item : library::list_library_items(*folder)) {
    if (std::ranges::none_of(item.links, links_to_it)) continue;
    (void)library::update_item(*folder, item.id, [&](Item& changed) {
      for (auto& link : changed.links) {
        if (links_to_it(link)) link.target = plain_text(to);
      }
    });
  }
}

std::string date_text_of_moment(const std::optional<PostMoment>& moment) {
  return moment ? format_post_moment(*moment) : "";
}

}  // namespace inkharbour
