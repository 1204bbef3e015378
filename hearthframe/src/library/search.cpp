/*
 * Filters items by a linear scan that keeps their order. The query is lowered and cut into words
 * once, then tested against a lowered text built afresh for each item that passes the cheaper
 * filters. The view's filter runs on top of that scan and copies what is left.
 */
#include "hearthframe/src/library/search.h"

#include <algorithm>

#include "base/text.h"
#include "base/unicode.h"

namespace hearthframe::library {
namespace {

// Notes are not searched, and of a file only its name, not its folders. The spaces keep
// neighbouring pieces from running together into a false match.
std::string search_text(const Item& item) {
  std::string text = item.title;
  const auto add = [&](std::string_view piece) { (text += ' ') += piece; };
  for (const auto& tag : item.tags) add(tag);
  add(kKindLabels[item.kind]);
  add(kStatusLabels[item.status]);
  if (item.network) add(*item.network);
  for (const auto& file : item.files) add(platform::file_name_of(file.path));
  return base::to_lower(text);
}

class Query {
 public:
  explicit Query(std::string_view text) {
    const auto lowered = base::to_lower(text);
    for (const auto word : base::words(lowered)) words_.emplace_back(word);
  }

  bool matches(const Item& item) const {
    if (words_.empty()) return true;
    const auto text = search_text(item);
    // Every word must occur, in any order and also inside a longer word: "arb our" finds
    // "harbour".
    return std::ranges::all_of(words_, [&](const std::string& word) { return text.contains(word); });
  }

 private:
  std::vector<std::string> words_;
};

bool lets_through(KindFilter filter, const Item& item) {
  if (const auto* kind = std::get_if<Kind>(&filter)) return item.kind == *kind;
  // Under media_and_ideas a post passes only while it is planned.
  return filter == KindFilter(KindGroup::everything) || !is_post_kind(item.kind) ||
         item.status == Status::planned;
}

}  // namespace

// The pointers lead into `items`, so they hold only while that vector lives unchanged.
std::vector<const Item*> items_matching_query(const std::vector<Item>& items, std::optional<Kind> kind,
                                              std::optional<Status> status,
                                              std::optional<std::string_view> app, std::string_view query) {
  const Query words(query);
  std::vector<const Item*> found;
  for (const auto& item : items) {
    if ((!kind || item.kind == kind) && (!status || item.status == status) && (!app || item.app == *app) &&
        words.matches(item)) {
      found.push_back(&item);
    }
  }
  return found;
}

std::vector<Item> visible_library_items(const std::vector<Item>& items, KindFilter kinds,
                                        std::optional<Status> status, std::string_view query) {
  std::vector<Item> visible;
  for (const auto* item : items_matching_query(items, std::nullopt, status, std::nullopt, query)) {
    if (lets_through(kinds, *item)) visible.push_back(*item);
  }
  return visible;
}

std::vector<std::string> split_tag_list(std::string_view text) {
  // Blank pieces and outer spaces are left for set_item_tags to remove.
  const auto pieces = base::split(text, ",");
  return {pieces.begin(), pieces.end()};
}

}  // namespace hearthframe::library
