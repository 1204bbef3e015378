/*
 * Compares two ways of writing a queue's entries as JSON inside a quoted string:
 * write_post_entries, which works from the records, and post_entry_json, which builds a Json value
 * for each. Both must give the same bytes, for awkward text as well as for queues that change
 * between writes. The order of writes matters in the later tests, since each change is made to the
 * queue that was written last. Records are therefore shared pointers, so that an unchanged record
 * is the same object from one write to the next. The last test checks that a removed record is
 * released.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "base/json.h"
#include "src/mcp/post_entries.h"

namespace test {
namespace {

using base::Json;
using inkharbour::NetworkPost;
using inkharbour::Post;
using inkharbour::PostMoment;
using inkharbour::SitePosts;
using inkharbour::mcp::Place;

/// What the lists write of a queue, and what they would write of each record's Json value.
template <class Record>
std::pair<std::string, std::string> written_and_made(const SitePosts& posts, const std::vector<Record>& records,
                                                     inkharbour::mcp::PostKind kind) {
  // The array is opened and closed here because write_post_entries adds only the entries. The
  // records must be in the queue's own order, or the two texts would differ for that reason alone.
  // The result leaves out the outer quotes but keeps the escaping.
  base::QuotedJsonWriter written;
  written.begin_array();
  inkharbour::mcp::write_post_entries(written, std::make_shared<const SitePosts>(posts), "en", kind, Place::queue);
  written.end_array();
  base::QuotedJsonWriter made;
  made.begin_array();
  for (const auto& record : records) made.value(inkharbour::mcp::post_entry_json(record));
  made.end_array();
  return {std::move(written).take().inside(), std::move(made).take().inside()};
}

// Each entry of a queue is written straight from its record: byte for byte what its Json value writes.
TEST(PostEntries, AreWrittenAsTheirJsonValuesWouldBe) {
  const std::string body_file = "---\ntitle: x\n---\n\nThree words here.\n";
  // The three posts cover the shapes an entry can take: few fields set, nearly all of them set
  // with text that needs escaping (quotes, backslashes, a tab, a control character, accents, an
  // emoji), and one with an empty title, a date and no stage.
  std::vector<Post> blog{
      {.filename = "plain.md", .title = "Plain", .status = "draft", .draft = true, .content = body_file},
      {.filename = "odd \"name\"\\.md",
       .title = "Quotes \" and \\ and \t tabs \x01 and é ✓ 😀",
       .description = "</script> & <b>",
       .date = "2026-03-01T09:30",
       .status = "review",
       .draft = true,
       .tags = {"sea", "", "moon \"x\""},
       .content = "no front matter at all",
       .social = inkharbour::SocialPosts{},
       .publish_at = "2099-01-01T08:00",
       .moment = PostMoment{.date = {}, .time = std::chrono::hours(9) + std::chrono::minutes(30)},
       .stage = inkharbour::Stage::review,
       .problem = "Its front matter can't be read: line 2."},
      {.filename = "dated.md", .title = "", .date = "2026-01-02", .status = "published", .draft = false,
       .moment = PostMoment{}},
  };
  SitePosts posts;
  for (const auto& post : blog) posts.blog["en"].queue.push_back(post);

  std::vector<NetworkPost> network{
      {.network = inkharbour::Network::x, .filename = "hello.md", .topic = "Hello", .status = "draft",
       .body = "  Hello, wave ✓  \n", .media = {"wave.png", "b \"c\".jpg"}},
      {.network = inkharbour::Network::x, .filename = "bare.md", .topic = "", .status = "", .date = "2026-03-02",
       .publish_at = "2026-04-01T10:00",
       .moment = PostMoment{.date = {}, .time = std::chrono::hours(18)},
       .problem = "It isn't UTF-8 text."},
  };
  for (const auto& post : network) posts.social[inkharbour::Network::x]["en"].queue.push_back(post);

  // A kind of std::nullopt means blog posts; a network as the kind selects that network's queue.
  const auto [blog_written, blog_made] = written_and_made(posts, blog, std::nullopt);
  EXPECT_EQ(blog_written, blog_made);
  const auto [network_written, network_made] = written_and_made(posts, network, inkharbour::Network::x);
  EXPECT_EQ(network_written, network_made);
  // And the entries are what an assistant is told.
  const auto quoted = base::parse_json("\"" + blog_written + "\"");
  ASSERT_TRUE(quoted && quoted->is_string());
  const auto entries = base::parse_json(quoted->get_ref<const std::string&>());
  ASSERT_TRUE(entries);
  // Only the text after the front matter is counted here: "Three words here." is 3.
  EXPECT_EQ((*entries)[0]["words"], 3);
  EXPECT_EQ((*entries)[1]["time"], "09:30");
  EXPECT_EQ((*entries)[2]["stage"], nullptr);
}

// The pointers let two queues hold the very same record, which copies could not.
template <class Record>
using Records = std::vector<std::shared_ptr<const Record>>;

/// A record of its own, its entry's length varying with `n`.
template <class Record>
std::shared_ptr<const Record> numbered(int n) {
  // The digits keep names apart, while the run of x changes their length: 9 gives "xx9", as 9 % 7
  // is 2, and 100 gives "xx100". Entries of different lengths would show up text taken from the
  // wrong place.
  const std::string name = fmt::format("{}{}", std::string(static_cast<size_t>(n % 7), 'x'), n);
  if constexpr (std::is_same_v<Record, Post>) {
    return std::make_shared<const Post>(
        Post{.filename = name + ".md",
             .title = "Post \"" + name + "\"",
             .status = "draft",
             .draft = true,
             .content = fmt::format("{}end", std::string(static_cast<size_t>(2 * n), 'w'))});
  } else {
    return std::make_shared<const NetworkPost>(NetworkPost{
        .network = inkharbour::Network::x, .filename = name + ".md", .topic = name, .body = name + " é"});
  }
}

/// The queue "de" of those records as the lists write it, and as the records' Json values would write it.
template <class Record>
std::pair<std::string, std::string> queue_written_and_made(const Records<Record>& records) {
  // The queue gets the pointers themselves, so records that stay between two calls keep their
  // identity although the SitePosts around them is new each time.
  SitePosts posts;
  constexpr bool blog = std::is_same_v<Record, Post>;
  for (const auto& record : records) {
    if constexpr (blog) {
      posts.blog["de"].queue.push_back(record);
    } else {
      posts.social[inkharbour::Network::x]["de"].queue.push_back(record);
    }
  }
  base::QuotedJsonWriter written;
  written.begin_array();
  // The posts are moved into the snapshot, leaving this function no second hold on the records
  // beyond the caller's.
  inkharbour::mcp::write_post_entries(written, std::make_shared<const SitePosts>(std::move(posts)), "de",
                                      blog ? inkharbour::mcp::PostKind() : inkharbour::Network::x,
                                      Place::queue);
  written.end_array();
  base::QuotedJsonWriter made;
  made.begin_array();
  // Each entry is built from its record alone, so this text can't depend on what was written
  // before and serves as the reference.
  for (const auto& record : records) made.value(inkharbour::mcp::post_entry_json(*record));
  made.end_array();
  return {std::move(written).take().inside(), std::move(made).take().inside()};
}

/// Each change of a queue, made to the queue as it was written last, is written as a new writer writes
/// the changed queue, and so is the queue put back as it was; and so is each change made to the last.
template <class Record>
void expect_changed_queues_written_anew() {
  Records<Record> start;
  for (int n = 0; n < 12; ++n) start.push_back(numbered<Record>(n));
  // Starts above the 0 to 11 used for the first queue and only goes up, so a fresh record never
  // repeats an earlier name.
  int next = 100;
  const auto fresh = [&] { return numbered<Record>(next++); };
  const auto at = [](Records<Record>& records, size_t k) {
    return records.begin() + static_cast<ptrdiff_t>(k);
  };
  // Half the length, rounded down: 6 for 12 records, and 0 for one record or none. On an empty
  // queue that is fine for inserting but not for reading.
  const auto middle = [](const Records<Record>& records) { return records.size() / 2; };
  // Every change is made twice, once to the 12 starting records and once to whatever the changes
  // before it left. Each must therefore cope with a queue of any length, which is why many check
  // the size first. The order of the table matters for the second use.
  const struct {
    const char* change;
    std::function<void(Records<Record>&)> make;
  } changes[] = {
      {"nothing", [](Records<Record>&) {}},
      {"the first replaced",
       [&](Records<Record>& r) {
         if (!r.empty()) r.front() = fresh();
       }},
      {"the second replaced",
       [&](Records<Record>& r) {
         if (r.size() > 1) r[1] = fresh();
       }},
      {"one in the middle replaced",
       [&](Records<Record>& r) {
         if (!r.empty()) r[middle(r)] = fresh();
       }},
      {"the last replaced",
       [&](Records<Record>& r) {
         if (!r.empty()) r.back() = fresh();
       }},
      {"one replaced by a record of the very same entry",
       [&](Records<Record>& r) {
         // A copy under a new pointer: the identity changes while the entry's text stays the same.
         if (!r.empty()) r[middle(r)] = std::make_shared<const Record>(*r[middle(r)]);
       }},
      {"the first and the last replaced",
       [&](Records<Record>& r) {
         if (r.empty()) return;
         r.front() = fresh();
         r.back() = fresh();
       }},
      {"two new at the start",
       [&](Records<Record>& r) {
         r.insert(r.begin(), {fresh(), fresh()});
       }},
      {"two new in the middle",
       [&](Records<Record>& r) {
         r.insert(at(r, middle(r)), {fresh(), fresh()});
       }},
      {"two new at the end",
       [&](Records<Record>& r) {
         r.insert(r.end(), {fresh(), fresh()});
       }},
      {"two removed at the start",
       [&](Records<Record>& r) { r.erase(r.begin(), at(r, std::min<size_t>(2, r.size()))); }},
      {"two removed in the middle",
       [&](Records<Record>& r) {
         // With 12 records this removes those at 3 and 4. The upper end is held to the queue's
         // length, so a single record is removed without running past the end.
         r.erase(at(r, middle(r) / 2), at(r, std::min(r.size(), middle(r) / 2 + 2)));
       }},
      {"two removed at the end",
       [&](Records<Record>& r) { r.erase(at(r, r.size() - std::min<size_t>(2, r.size())), r.end()); }},
      {"three in the middle for one new",
       [&](Records<Record>& r) {
         if (r.size() < 4) return;
         // Takes out the records at 1, 2 and 3 and puts one in their place, so the first record
         // stays where it was.
         r.erase(at(r, 1), at(r, 4));
         r.insert(at(r, 1), fresh());
       }},
      {"one in the middle for three new",
       [&](Records<Record>& r) {
         if (r.size() < 2) return;
         // Replaces the second record and adds two after it, so three new ones stand where one
         // was.
         r[1] = fresh();
         r.insert(at(r, 2), {fresh(), fresh()});
       }},
      {"the same record moved",
       [&](Records<Record>& r) {
         // Moves the second record to the place before the last: 0 1 2 3 4 becomes 0 2 3 1 4. Both
         // ends stay put, and with exactly three records nothing moves.
         if (r.size() >= 3) std::rotate(at(r, 1), at(r, 2), r.end() - 1);
       }},
      {"a hundred new at the start",
       [&](Records<Record>& r) {
         for (int n = 0; n < 100; ++n) r.insert(r.begin(), fresh());
       }},
      {"a hundred new in the middle",
       [&](Records<Record>& r) {
         // The middle is worked out again for each insertion, so it shifts as the queue grows.
         for (int n = 0; n < 100; ++n) r.insert(at(r, middle(r)), fresh());
       }},
      {"a hundred new at the end",
       [&](Records<Record>& r) {
         for (int n = 0; n < 100; ++n) r.push_back(fresh());
       }},
      {"the first record held twice",
       [&](Records<Record>& r) {
         // The same pointer stands twice in a row, so a record's identity doesn't settle its
         // position.
         if (!r.empty()) r.insert(r.begin(), r.front());
       }},
      {"all but one removed",
       [&](Records<Record>& r) {
         if (r.size() > 1) r = {r[middle(r)]};
       }},
      {"the whole queue replaced",
       [&](Records<Record>& r) {
         for (auto& record : r) record = fresh();
       }},
      {"emptied", [](Records<Record>& r) { r.clear(); }},
      {"two new in an empty queue",
       [&](Records<Record>& r) {
         // In the running sequence the queue has just been emptied by the change before; from the
         // start, this replaces 12 records with two.
         r = {fresh(), fresh()};
       }},
  };
  Records<Record> last = start;
  for (const auto& [change, make] : changes) {
    SCOPED_TRACE(change);
    {
      SCOPED_TRACE("from the start");
      // Writing the starting queue first makes it the last one written, so the change below is
      // measured against it. The assertion stops the test here because the later comparison relies
      // on this text.
      const auto [written, made] = queue_written_and_made(start);
      ASSERT_EQ(written, made);
      Records<Record> changed = start;
      make(changed);
      const auto [changed_written, changed_made] = queue_written_and_made(changed);
      EXPECT_EQ(changed_written, changed_made);
      // And back, from a queue that was changed.
      EXPECT_EQ(queue_written_and_made(start).first, made);
    }
    // The block above ended by writing the starting queue, so the running queue is written once
    // more before its change; the result isn't needed. Afterwards the changed queue is written
    // twice, the second time with nothing changed.
    SCOPED_TRACE("from the last change");
    (void)queue_written_and_made(last);
    make(last);
    const auto [written, made] = queue_written_and_made(last);
    EXPECT_EQ(written, made);
    EXPECT_EQ(queue_written_and_made(last).first, made);
  }
}

TEST(PostEntries, AChangedQueueIsWrittenAsANewWriterWritesIt) {
  {
    // The braces end this trace before the network run, so a failure there isn't labelled blog as
    // well.
    SCOPED_TRACE("blog");
    expect_changed_queues_written_anew<Post>();
  }
  SCOPED_TRACE("network");
  expect_changed_queues_written_anew<NetworkPost>();
}

// A record that left its queue and that no snapshot holds any more is let go of at once, not kept with its
// entry until the kept entries are many.
TEST(PostEntries, ARecordThatLeftItsQueueAndEverySnapshotIsLetGo) {
  Records<Post> records{numbered<Post>(1), numbered<Post>(2), numbered<Post>(3)};
  (void)queue_written_and_made(records);
  // A weak pointer watches the record without keeping it alive. Once it is erased from the vector,
  // the test has no hold on it.
  const std::weak_ptr<const Post> left = records[1];
  records.erase(records.begin() + 1);
  // Writes the queue without the record, which is the moment the lists can notice that it has
  // left.
  const auto [written, made] = queue_written_and_made(records);
  EXPECT_EQ(written, made);
  // It is taken apart on a thread of its own.
  for (int wait = 0; wait < 1000 && !left.expired(); ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // The wait above ends as soon as the record is gone, and gives up after 1000 pauses of 5 ms,
  // about 5 seconds.
  EXPECT_TRUE(left.expired());
}

}  // namespace
}  // namespace test
