#include "src/posts/cache_assembly.h"

#include <algorithm>
#include <set>
#include <variant>

namespace inkharbour::cache {
namespace {

/// Puts the records of one read into `list` in `in_order`, and notes where each file's record went.
template <class Record>
void place_sorted(std::vector<std::shared_ptr<const Record>>& records, SharedList<Record>& list,
                  FileIndices& origins, size_t read, bool (*in_order)(const Record&, const Record&)) {
  std::vector<size_t> order;
  for (size_t j = 0; j < records.size(); ++j) {
    if (records[j]) order.push_back(j);
  }
  std::ranges::stable_sort(order, [&](size_t a, size_t b) { return in_order(*records[a], *records[b]); });
  list.reserve(list.size() + order.size());
  for (const size_t j : order) {
    list.push_back(std::move(records[j]));
    origins.emplace_back(read, j);
  }
}

void point_at(ReadFile& file, std::shared_ptr<const Post> post) { file.post = std::move(post); }
void point_at(ReadFile& file, std::shared_ptr<const NetworkPost> post) { file.network_post = std::move(post); }

/// Queues taken whole from the last snapshot, made with the same plan.
struct KeptQueues {
  std::set<const SharedList<Post>*> blog;
  std::set<const SharedList<NetworkPost>*> network;
};

/// A record is copied only where its entry in the plan changed.
void apply_plan(SitePosts& posts, const Plan& plan, const KeptQueues& kept) {
  for (auto& [lang, lists] : posts.blog) {
    if (kept.blog.contains(&lists.queue)) continue;
    for (size_t k = 0; k < lists.queue.size(); ++k) {
      Entry entry = plan_draft_entry(plan, lang, lists.queue[k].filename);
      if (lists.queue[k].stage == entry.stage && lists.queue[k].publish_at == entry.publish_at) continue;
      Post& post = lists.queue.edit(k);
      post.stage = entry.stage;
      post.publish_at = std::move(entry.publish_at);
    }
  }
  for (auto& [network, by_lang] : posts.social) {
    for (auto& [lang, lists] : by_lang) {
      if (kept.network.contains(&lists.queue)) continue;
      for (size_t k = 0; k < lists.queue.size(); ++k) {
        auto publish_at = plan_network_publish_at(plan, network, lang, lists.queue[k].filename);
        if (lists.queue[k].publish_at != publish_at) lists.queue.edit(k).publish_at = std::move(publish_at);
      }
    }
  }
}

/// The last list of a blog read with only `change` to it, in `list` (taken over from the last snapshot, or
/// sharing its records): the records gone are left out, and the new ones put in their places, which are
/// those a sort of the whole would give (no two posts of a folder are in the same place: their file names
/// differ). Each new record gets its entry in the plan.
void change_sorted(std::vector<std::shared_ptr<const Post>>& records, SharedList<Post>& list,
                   const ListChange& change, std::vector<ReadFile>& files, const Plan& plan,
                   const std::string& lang, bool queue) {
  std::vector<const void*> gone = change.gone;
  std::ranges::sort(gone);
  std::vector<size_t> fresh;
  for (const size_t j : change.fresh) {
    if (records[j]) fresh.push_back(j);
  }
  std::ranges::stable_sort(fresh, [&](size_t a, size_t b) { return in_blog_order(*records[a], *records[b]); });
  auto& items = list.shares();
  if (!gone.empty()) {
    std::erase_if(items, [&](const auto& item) { return std::ranges::binary_search(gone, static_cast<const void*>(item.get())); });
  }
  // The list is in blog order: a new record goes after the last record that does not come after it, and
  // after the new ones before it. Its place is searched for (each comparison is a look at a record
  // elsewhere in memory), and the records after it move along.
  const size_t kept = items.size();
  std::vector<size_t> placed(fresh.size());  // Of each new record, its place.
  for (size_t k = 0, from = 0; k < fresh.size(); ++k) {
    const Post& post = *records[fresh[k]];
    from = std::upper_bound(items.begin() + from, items.begin() + kept, post,
                            [](const Post& a, const auto& b) { return in_blog_order(a, *b); }) - items.begin();
    placed[k] = from + k;
  }
  items.resize(kept + fresh.size());
  for (size_t k = fresh.size(), end = kept; k-- > 0;) {
    const size_t from = placed[k] - k;
    std::move_backward(items.begin() + from, items.begin() + end, items.begin() + end + k + 1);
    items[placed[k]] = std::move(records[fresh[k]]);
    end = from;
  }
  for (size_t k = 0; k < fresh.size(); ++k) {
    const size_t at = placed[k];
    if (queue) {
      Entry entry = plan_draft_entry(plan, lang, list[at].filename);
      if (list[at].stage != entry.stage || list[at].publish_at != entry.publish_at) {
        Post& post = list.edit(at);
        post.stage = entry.stage;
        post.publish_at = std::move(entry.publish_at);
      }
    }
    files[fresh[k]].post = list.shared(at);
  }
}

}  // namespace

std::shared_ptr<const SitePosts> assemble(const std::vector<std::string>& langs,
                                          const std::vector<FolderRead>& reads, Readings readings,
                                          const Plan& plan, std::vector<std::vector<ReadFile>>& files,
                                          const SitePosts* last, const std::vector<std::optional<ListChange>>& changes,
                                          SitePosts* spare) {
  auto posts = std::make_shared<SitePosts>(SitePosts{.langs = langs});
  KeptQueues kept;
  const auto taken = [&](const FolderRead& read) { return read.clean && last; };
  for (const FolderRead& read : reads) {
    if (!taken(read)) continue;
    if (read.is_blog()) {
      const auto& before = blog_posts_for_lang(*last, read.lang);
      auto& lists = posts->blog[read.lang];
      if (read.place != Place::blog_published) {
        lists.queue = before.queue;
        kept.blog.insert(&lists.queue);
      }
      if (read.place != Place::blog_queue) lists.published = before.published;
    } else {
      const auto& before = network_posts_for_lang(*last, read.network, read.lang);
      auto& lists = posts->social[read.network][read.lang];
      if (read.place == Place::network_queue) {
        lists.queue = before.queue;
        kept.network.insert(&lists.queue);
      } else {
        lists.published = before.published;
      }
    }
  }
  // Where each file's record went. Flagged drafts are told apart after the sort, keeping its order.
  std::vector<std::pair<FileIndices, std::variant<SharedList<Post>*, SharedList<NetworkPost>*>>> placed;
  for (size_t i = 0; i < reads.size(); ++i) {
    const FolderRead& read = reads[i];
    if (taken(read)) continue;
    if (last && i < changes.size() && changes[i] &&
        (read.place == Place::blog_queue || read.place == Place::blog_published)) {
      const bool queue = read.place == Place::blog_queue;
      auto& list = queue ? posts->blog[read.lang].queue : posts->blog[read.lang].published;
      // A list no other snapshot can see is taken over and changed in place.
      LangPosts* before = nullptr;
      if (spare) {
        const auto found = spare->blog.find(read.lang);
        if (found != spare->blog.end()) before = &found->second;
      }
      if (before) {
        list = std::move(queue ? before->queue : before->published);
      } else {
        const auto& kept_lists = blog_posts_for_lang(*last, read.lang);
        list = queue ? kept_lists.queue : kept_lists.published;
      }
      change_sorted(readings.posts[i], list, *changes[i], files[i], plan, read.lang, queue);
      if (queue) kept.blog.insert(&list);
      continue;
    }
    FileIndices origins;
    switch (read.place) {
      case Place::blog_queue:
      case Place::blog_published: {
        auto& lists = posts->blog[read.lang];
        auto& list = read.place == Place::blog_queue ? lists.queue : lists.published;
        place_sorted(readings.posts[i], list, origins, i, in_blog_order);
        placed.emplace_back(std::move(origins), &list);
        break;
      }
      case Place::blog_flagged: {
        SharedList<Post> all;
        place_sorted(readings.posts[i], all, origins, i, in_blog_order);
        auto& lists = posts->blog[read.lang];
        FileIndices queue_origins, published_origins;
        for (size_t k = 0; k < all.size(); ++k) {
          const bool draft = all[k].draft;
          (draft ? lists.queue : lists.published).push_back(all.shared(k));
          (draft ? queue_origins : published_origins).push_back(origins[k]);
        }
        placed.emplace_back(std::move(queue_origins), &lists.queue);
        placed.emplace_back(std::move(published_origins), &lists.published);
        break;
      }
      case Place::network_queue:
      case Place::network_published: {
        auto& lists = posts->social[read.network][read.lang];
        auto& list = read.place == Place::network_queue ? lists.queue : lists.published;
        place_sorted(readings.network_posts[i], list, origins, i, in_network_order);
        placed.emplace_back(std::move(origins), &list);
        break;
      }
    }
  }
  apply_plan(*posts, plan, kept);

  for (const auto& [origins, list] : placed) {
    std::visit(
        [&](const auto* records) {
          for (size_t k = 0; k < origins.size(); ++k) point_at(files[origins[k].first][origins[k].second], records->shared(k));
        },
        list);
  }
  return posts;
}

}  // namespace inkharbour::cache
