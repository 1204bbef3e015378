/*
 * Puts posts and library items on their days, and answers for an entry's title, language and file
 * whichever type it holds. Each record is copied into its DayEntry, so the map does not depend on
 * the lists it was gathered from. calendar_moment is the one rule for an entry's day: the
 * gathering and day_entry_date both use it and so agree.
 */
#include "src/screens/planning/calendar_entries.h"

#include <algorithm>

#include "base/overloaded.h"
#include "src/program/hearth.h"

namespace inkharbour {
namespace {

using hearthframe::library::Item;

template <class AnyPost>
std::optional<PostMoment> calendar_moment(const AnyPost& post, bool scheduled) {
  return scheduled ? parse_post_date(post.publish_at.value_or("")) : post.moment;
}

// Overload resolution prefers this plain function to the template above when the record is an
// Item.
std::optional<PostMoment> calendar_moment(const Item& item, bool) { return parse_post_date(item.date); }

}  // namespace

DayMap gather_calendar_entries(const SitePosts& posts, const std::vector<Item>& items, DateRange days) {
  DayMap map;
  const auto place = [&](const auto& record, bool scheduled) {
    const auto moment = calendar_moment(record, scheduled);
    // Both ends belong to the range. A record whose date cannot be read is left out.
    if (!moment || moment->date < days.first || moment->date > days.last) return;
    map[moment->date].push_back({record, moment->time, scheduled});
  };
  const auto place_posts = [&](const auto& lists) {
    for (const auto& post : lists.published) place(post, false);
    for (const auto& post : lists.queue) place(post, true);
  };

  for (const std::string& lang : posts.langs) {
    place_posts(blog_posts_for_lang(posts, lang));
    for (Network network : kNetworks) place_posts(network_posts_for_lang(posts, network, lang));
  }
  // Our own items only mirror the posts.
  for (const Item& item : items) {
    if (item.app != kAppId) place(item, false);
  }
  // An empty time sorts before a set one: none, 09:00, 14:30. Equal times keep the order of
  // placing: language by language, blog before networks, published before queued, and library
  // items last.
  for (auto& [date, entries] : map) std::ranges::stable_sort(entries, std::less(), &DayEntry::time);
  return map;
}

std::optional<base::Date> day_entry_date(const DayEntry& day_entry) {
  const auto moment = std::visit(
      [&](const auto& record) { return calendar_moment(record, day_entry.scheduled); }, day_entry.entry);
  return moment ? std::optional(moment->date) : std::nullopt;
}

const std::string& entry_title(const CalendarEntry& entry) {
  // Visits to a pointer, since a lambda that returns plain auto would copy the string and leave
  // the reference dangling. The result is valid only as long as `entry`.
  return *std::visit(base::Overloaded{[](const NetworkPost& post) { return &post.topic; },
                                      [](const auto& record) { return &record.title; }},
                     entry);
}

std::string entry_lang(const CalendarEntry& entry) {
  return std::visit(
      base::Overloaded{[](const Item&) { return std::string(); }, [](const auto& post) { return post.lang; }},
      entry);
}

Path entry_post_path(const CalendarEntry& entry) {
  return std::visit(
      base::Overloaded{[](const Item&) { return Path(); }, [](const auto& post) { return post.path; }},
      entry);
}

}  // namespace inkharbour
