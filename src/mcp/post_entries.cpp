#include "src/mcp/post_entries.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <ranges>
#include <type_traits>
#include <unordered_map>

#include "base/text.h"
#include "base/unicode.h"
#include "platform/parallel.h"
#include "src/posts/post_paging.h"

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

/// A text with room before and after it, so that a change near either end moves only the bytes between
/// it and that end: a queue mostly changes at its start, where new and undated posts go. The text stays
/// one block, written out with one copy.
class RoomyText {
 public:
  std::string_view view() const { return {bytes_.get() + start_, size_}; }
  size_t size() const { return size_; }

  /// Puts `middle` where the bytes [from, to) were.
  void replace(size_t from, size_t to, std::string_view middle) {
    const size_t gone = to - from, after = size_ - to;
    char* const text = bytes_.get() + start_;
    if (middle.size() > gone) {
      const size_t more = middle.size() - gone;
      const bool room_before = start_ >= more, room_after = capacity_ - start_ - size_ >= more;
      if (room_before && (from <= after || !room_after)) {
        std::memmove(text - more, text, from);
        start_ -= more;
      } else if (room_after) {
        std::memmove(text + to + more, text + to, after);
      } else {
        return lay_out(from, to, middle);
      }
    } else if (middle.size() < gone) {
      const size_t less = gone - middle.size();
      if (from <= after) {
        std::memmove(text + less, text, from);
        start_ += less;
      } else {
        std::memmove(text + from + middle.size(), text + to, after);
      }
    }
    if (!middle.empty()) std::memcpy(bytes_.get() + start_ + from, middle.data(), middle.size());
    size_ += middle.size() - gone;  // Modulo 2^64, as it shrinks.
    if (size_ < capacity_ / 4 && capacity_ > kLeastRoom * 4) lay_out(size_, size_, {});
  }

 private:
  static constexpr size_t kLeastRoom = 4096;

  /// The text with `middle` in place of [from, to), in a new block with room on both sides.
  void lay_out(size_t from, size_t to, std::string_view middle) {
    const size_t size = size_ - (to - from) + middle.size();
    const size_t room = size / 8 + kLeastRoom;
    auto bytes = std::make_unique_for_overwrite<char[]>(size + 2 * room);
    const std::string_view old = view();
    char* at = bytes.get() + room;
    at = std::ranges::copy(old.substr(0, from), at).out;
    at = std::ranges::copy(middle, at).out;
    std::ranges::copy(old.substr(to), at);
    bytes_ = std::move(bytes);
    start_ = room;
    size_ = size;
    capacity_ = size + 2 * room;
  }

  std::unique_ptr<char[]> bytes_;
  size_t start_ = 0, size_ = 0, capacity_ = 0;
};

/// A language's queue of blog posts, or of one network's posts.
using QueueKey = std::pair<std::string, PostKind>;

/// The entries made of one kind of record in one place, each kept with the record it was made of.
template <class Record>
using KeptEntries =
    std::unordered_map<const Record*, std::pair<std::shared_ptr<const Record>, base::QuotedJson>>;

/// An assistant lists the same posts again and again: each entry, once written, is kept with the record
/// it was made of, for as long as a snapshot holds that record. Snapshots share the records of files
/// that did not change, so after a change only the changed posts' entries are made again.
class WrittenEntries {
 public:
  explicit WrittenEntries(const std::shared_ptr<const SitePosts>& posts) : lock_(mutex_) {
    if (!of_.owner_before(posts) && !posts.owner_before(of_)) return;
    of_ = posts;
    // Where these maps hold a record's last share, no snapshot has it any more. Each entry keeps its
    // record, so no other takes its address: the maps are swept only once they hold many more entries
    // than the snapshot has records, and a change costs what it changed.
    const auto unheld = [](const auto& kept) { return kept.second.first.use_count() == 1; };
    std::array<size_t, 2> blog{}, network{};
    for (const auto& [lang, lists] : posts->blog) {
      blog[0] += lists.queue.size();
      blog[1] += lists.published.size();
    }
    for (const auto& [kind, by_lang] : posts->social) {
      for (const auto& [lang, lists] : by_lang) {
        network[0] += lists.queue.size();
        network[1] += lists.published.size();
      }
    }
    const auto sweep = [&](auto& entries, size_t held) {
      if (entries.size() > held + held / 8 + kEntriesPerRun) std::erase_if(entries, unheld);
    };
    for (size_t place = 0; place < 2; ++place) {
      sweep(blog_[place], blog[place]);
      sweep(network_[place], network[place]);
    }
  }

  /// Writes the entries of every record of `list`, a language's queue, where `out` is given; made ready
  /// to be written where not. The entries written last of that queue are kept as one text with the
  /// records they are of, and go in again as that text while the queue holds the very same records in
  /// the same order: a change to one folder leaves the others' queues to a copy each. Where the queue
  /// changed, only the records between the run of the same records at its start and the one at its end
  /// have their entries looked up, and the text is patched there: a change costs what changed, and the
  /// answer stays one copy of one text.
  template <class Record>
  void write_queue(base::QuotedJsonWriter* out, const QueueKey& key, const SharedList<Record>& list,
                   base::QuotedJson (*make)(const Record&)) {
    auto& run = runs_of<Record>()[key];
    const size_t had = run.records.size();
    const size_t has = list.size();
    const size_t both = std::min(had, has);
    size_t head = 0;
    while (head < both && run.records[head].get() == &list[head]) ++head;
    if (head == had && head == has) {
      if (out) out->values(run.text.view());
      return;
    }
    size_t tail = 0;
    while (tail < both - head && run.records[had - 1 - tail].get() == &list[has - 1 - tail]) ++tail;
    const auto entries = of(list, head, has - head - tail, Place::queue, make);
    // A record that left the queue and that only this run and its entry still hold is in no snapshot:
    // its entry goes now, rather than at a sweep of every entry, and they are freed on a thread of their
    // own, as a hundred deleted posts are a hundred records to take apart.
    auto& kept = entries_of<Record>(Place::queue);
    struct Gone {
      std::vector<typename KeptEntries<Record>::node_type> entries;
      std::vector<std::shared_ptr<const Record>> records;
    };
    std::shared_ptr<Gone> gone;
    for (size_t k = head; k < had - tail; ++k) {
      if (run.records[k].use_count() != 2) continue;
      if (!gone) gone = std::make_shared<Gone>();
      gone->entries.push_back(kept.extract(run.records[k].get()));
      gone->records.push_back(std::move(run.records[k]));
    }
    if (gone) platform::let_go(std::move(gone));
    run.patch(head, had - head - tail, entries);
    for (size_t k = head; k < has - tail; ++k) run.records[k] = list.shared(k);
    if (out) out->values(run.text.view());
  }

  /// The entries of `count` records of `list` from `from` on, made on all cores where they are missing.
  template <class Record>
  std::vector<const base::QuotedJson*> of(const SharedList<Record>& list, size_t from, size_t count,
                                          Place place, base::QuotedJson (*make)(const Record&)) {
    auto& entries = entries_of<Record>(place);
    // One look-up an entry: the kept are found at once, and the missing get their place once made.
    std::vector<const base::QuotedJson*> found(count);
    std::vector<size_t> missing;
    for (size_t k = 0; k < count; ++k) {
      const auto kept = entries.find(&list[from + k]);
      if (kept == entries.end()) {
        missing.push_back(from + k);
      } else {
        found[k] = &kept->second.second;
      }
    }
    if (missing.empty()) return found;
    std::vector<std::optional<base::QuotedJson>> made(missing.size());
    // The entries of a few changed posts are shared among all cores too.
    const size_t per_run = std::clamp<size_t>(missing.size() / platform::usable_cores(), 1, kEntriesPerRun);
    const size_t runs = (missing.size() + per_run - 1) / per_run;
    platform::parallel_for(runs, platform::usable_cores(), [&](size_t run) {
      for (size_t k = run * per_run; k < std::min(missing.size(), (run + 1) * per_run); ++k) {
        made[k] = make(list[missing[k]]);
      }
    });
    // A map's elements stay where they are as it grows, so what was found above stays found.
    for (size_t k = 0; k < missing.size(); ++k) {
      const auto [entry, _] =
          entries.emplace(&list[missing[k]], std::pair(list.shared(missing[k]), *std::move(made[k])));
      found[missing[k] - from] = &entry->second.second;
    }
    return found;
  }

 private:
  /// Fewer entries than this are made faster than another thread starts.
  static constexpr size_t kEntriesPerRun = 64;

  template <class Record>
  static KeptEntries<Record>& entries_of(Place place) {
    if constexpr (std::is_same_v<Record, Post>) {
      return blog_[place == Place::queue ? 0 : 1];
    } else {
      return network_[place == Place::queue ? 0 : 1];
    }
  }

  /// A queue's entries as written last, and the records they were written of, held so that no other
  /// record takes one's address while it is here.
  template <class Record>
  struct WrittenQueue {
    std::vector<std::shared_ptr<const Record>> records;
    RoomyText text;            ///< The entries, parted by commas.
    std::vector<size_t> ends;  ///< Where each record's entry ends in the text.

    /// Where the entry of record `at` begins.
    size_t begin(size_t at) const { return at == 0 ? 0 : ends[at - 1] + 1; }

    /// Puts `entries` where the `count` records from `at` on were, in the text and its ends; `records`
    /// keeps the records around them where they are, and has its new middle's places, to be filled.
    void patch(size_t at, size_t count, const std::vector<const base::QuotedJson*>& entries) {
      const size_t after = at + count;  // The first record kept at the end.
      const bool before_kept = at > 0, after_kept = after < records.size();
      // The bytes [from, to) of the text go, `middle` comes in their place.
      size_t from = 0, to = 0;
      std::string middle;
      size_t size = entries.size() + 1;
      for (const auto* entry : entries) size += entry->inside().size();
      middle.reserve(size);
      if (entries.empty()) {
        // The comma that parted the removed from the kept goes with them.
        if (after_kept) {
          from = begin(at), to = begin(after);
        } else if (before_kept) {
          from = ends[at - 1], to = text.size();
        } else {
          from = 0, to = text.size();
        }
      } else if (count == 0) {
        from = to = after_kept ? begin(at) : text.size();
        if (!after_kept && before_kept) middle += ',';
      } else {
        from = begin(at), to = ends[after - 1];
      }
      // Each new entry's end, counted from the text's start.
      std::vector<size_t> new_ends;
      new_ends.reserve(entries.size());
      for (const auto* entry : entries) {
        if (!new_ends.empty()) middle += ',';
        middle += entry->inside();
        new_ends.push_back(from + middle.size());
      }
      if (count == 0 && after_kept) middle += ',';
      text.replace(from, to, middle);
      // The ends after the change move by as much as the text grew or shrank.
      const size_t moved = middle.size() - (to - from);  // Modulo 2^64: shrinking wraps, as it should.
      for (size_t k = after; k < ends.size(); ++k) ends[k] += moved;
      replace_range(ends, at, count, new_ends.begin(), new_ends.end());
      // The middle's records are given by the caller; the kept ones keep their shares.
      if (entries.size() < count) {
        records.erase(records.begin() + static_cast<ptrdiff_t>(at + entries.size()),
                      records.begin() + static_cast<ptrdiff_t>(after));
      } else {
        records.insert(records.begin() + static_cast<ptrdiff_t>(after), entries.size() - count, nullptr);
      }
    }

    template <class Iterator>
    static void replace_range(std::vector<size_t>& values, size_t at, size_t count, Iterator first,
                              Iterator last) {
      const size_t given = static_cast<size_t>(last - first);
      const size_t same = std::min(count, given);
      std::copy(first, first + static_cast<ptrdiff_t>(same), values.begin() + static_cast<ptrdiff_t>(at));
      if (given < count) {
        values.erase(values.begin() + static_cast<ptrdiff_t>(at + given),
                     values.begin() + static_cast<ptrdiff_t>(at + count));
      } else {
        values.insert(values.begin() + static_cast<ptrdiff_t>(at + count),
                      first + static_cast<ptrdiff_t>(same), last);
      }
    }
  };
  template <class Record>
  static std::map<QueueKey, WrittenQueue<Record>>& runs_of() {
    static std::map<QueueKey, WrittenQueue<Record>> runs;
    return runs;
  }

  static inline std::mutex mutex_;
  /// The snapshot listed last. Not a share of it: the last share of a snapshot that the cache let go of
  /// would go here, and the answer after a change would pay for taking the snapshot before it apart.
  static inline std::weak_ptr<const SitePosts> of_;
  static inline std::array<KeptEntries<Post>, 2> blog_;  ///< Queued, published.
  static inline std::array<KeptEntries<NetworkPost>, 2> network_;
  std::lock_guard<std::mutex> lock_;
};

Json blog_post_entry_json(const Post& post) {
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
      .with("words", base::count_words(post.body()))
      .with("has_social", post.social.has_value())
      .with("problem", base::or_null(post.problem));
}

Json network_post_entry_json(const NetworkPost& post) {
  return Entry()
      .with("filename", post.filename)
      .with("topic", post.topic)
      .with("date", post.date)
      .with("time", clock_time(post.moment))
      .with("status", post.status)
      .with("publish_at", base::or_null(post.publish_at))
      .with("words", base::count_words(post.body))
      .with("characters", base::char_count(base::trim(post.body)))
      .with("media", post.media)
      .with("problem", base::or_null(post.problem));
}

/// A clock time as `clock_time` gives it.
void write_clock_time(base::QuotedJsonWriter& out, const std::optional<PostMoment>& moment) {
  if (moment && moment->time) {
    out.text(base::format_time(*moment->time));
  } else {
    out.null();
  }
}

void write_text_or_null(base::QuotedJsonWriter& out, const std::optional<std::string>& text) {
  if (text) {
    out.text(*text);
  } else {
    out.null();
  }
}

void write_texts(base::QuotedJsonWriter& out, const std::vector<std::string>& texts) {
  out.begin_array();
  for (const auto& text : texts) out.text(text);
  out.end_array();
}

/// A queued post's entry, written as `blog_post_entry_json` makes it, with no Json made first: the first
/// list of a site writes ten thousand of them.
base::QuotedJson blog_post_entry(const Post& post) {
  base::QuotedJsonWriter out;
  // Room for the keys and the texts as they most often are, so that the entry is written in one place.
  size_t texts = post.date.size() + post.description.size() + post.filename.size() + post.status.size() +
                 post.title.size() + (post.problem ? post.problem->size() : 0);
  for (const auto& tag : post.tags) texts += tag.size() + 6;
  out.reserve(texts + texts / 8 + 240);
  out.begin_object();
  out.key("date").text(post.date);
  out.key("description").text(post.description);
  out.key("filename").text(post.filename);
  out.key("has_social").boolean(post.social.has_value());
  write_text_or_null(out.key("problem"), post.problem);
  write_text_or_null(out.key("publish_at"), post.publish_at);
  if (post.draft) {
    out.key("stage").text(kStageNames[post.stage]);
  } else {
    out.key("stage").null();
  }
  out.key("status").text(post.status);
  write_texts(out.key("tags"), post.tags);
  write_clock_time(out.key("time"), post.moment);
  out.key("title").text(post.title);
  out.key("words").number(base::count_words(post.body()));
  out.end_object();
  return std::move(out).take();
}

/// The same of a network's post, as `network_post_entry_json` makes it.
base::QuotedJson network_post_entry(const NetworkPost& post) {
  base::QuotedJsonWriter out;
  size_t texts = post.date.size() + post.filename.size() + post.status.size() + post.topic.size() +
                 (post.problem ? post.problem->size() : 0);
  for (const auto& file : post.media) texts += file.size() + 6;
  out.reserve(texts + texts / 8 + 240);
  out.begin_object();
  out.key("characters").number(base::char_count(base::trim(post.body)));
  out.key("date").text(post.date);
  out.key("filename").text(post.filename);
  write_texts(out.key("media"), post.media);
  write_text_or_null(out.key("problem"), post.problem);
  write_text_or_null(out.key("publish_at"), post.publish_at);
  out.key("status").text(post.status);
  write_clock_time(out.key("time"), post.moment);
  out.key("topic").text(post.topic);
  out.key("words").number(base::count_words(post.body));
  out.end_object();
  return std::move(out).take();
}

/// `lists` is a LangPosts or a NetworkPosts.
const auto& posts_in(const auto& lists, Place place) {
  return place == Place::queue ? lists.queue : lists.published;
}

/// A published post's entry as a page shows it.
template <class Record, Json (*entry_json)(const Record&)>
base::QuotedJson paged_entry(const Record& post) {
  return base::quoted_json(page_post_entries(std::array{entry_json(post)}, 0, 1).at(0));
}

template <class Record, Json (*entry_json)(const Record&), base::QuotedJson (*queued_entry)(const Record&)>
void write_entries(base::QuotedJsonWriter* out, const SharedList<Record>& posts, const QueueKey& key,
                   Place place, size_t offset, size_t limit, WrittenEntries& written) {
  // A page of the published is a few entries; the queue is written whole.
  if (place == Place::queue && offset == 0 && limit >= posts.size())
    return written.write_queue(out, key, posts, queued_entry);
  const size_t from = std::min(offset, posts.size());
  const auto make = place == Place::queue ? queued_entry : paged_entry<Record, entry_json>;
  const auto entries = written.of(posts, from, std::min(limit, posts.size() - from), place, make);
  if (!out) return;
  for (const auto* entry : entries) out->value(*entry);
}

void write_or_prepare(base::QuotedJsonWriter* out, const std::shared_ptr<const SitePosts>& posts,
                      std::string_view lang, PostKind kind, Place place, size_t offset, size_t limit) {
  WrittenEntries written(posts);
  const QueueKey key(lang, kind);
  if (kind) {
    write_entries<NetworkPost, network_post_entry_json, network_post_entry>(
        out, posts_in(network_posts_for_lang(*posts, *kind, lang), place), key, place, offset, limit,
        written);
  } else {
    write_entries<Post, blog_post_entry_json, blog_post_entry>(
        out, posts_in(blog_posts_for_lang(*posts, lang), place), key, place, offset, limit, written);
  }
}

}  // namespace

void write_post_entries(base::QuotedJsonWriter& out, const std::shared_ptr<const SitePosts>& posts,
                        std::string_view lang, PostKind kind, Place place, size_t offset, size_t limit) {
  write_or_prepare(&out, posts, lang, kind, place, offset, limit);
}

void prepare_post_entries(const std::shared_ptr<const SitePosts>& posts, std::string_view lang, PostKind kind,
                          Place place, size_t offset, size_t limit) {
  write_or_prepare(nullptr, posts, lang, kind, place, offset, limit);
}

Json post_entry_json(const Post& post) { return blog_post_entry_json(post); }
Json post_entry_json(const NetworkPost& post) { return network_post_entry_json(post); }

size_t count_post_entries(const SitePosts& posts, std::string_view lang, PostKind kind, Place place) {
  return kind ? posts_in(network_posts_for_lang(posts, *kind, lang), place).size()
              : posts_in(blog_posts_for_lang(posts, lang), place).size();
}

}  // namespace inkharbour::mcp
