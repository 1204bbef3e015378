/*
 * Builds, compares and changes single items in memory. Of the disk it asks only whether an item's
 * files exist; reading and writing items is left to others, so a change made here lasts only once
 * the caller writes the item.
 */
#include "hearthframe/src/library/item.h"

#include <algorithm>

#include "base/text.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace hearthframe::library {

bool File::operator==(const File& other) const {
  return role == other.role && (path.native() == other.path.native() ||
                                platform::normalize(path) == platform::normalize(other.path));
}

Item new_item(std::string id, std::string_view app, Kind kind, std::string title, Status status) {
  return {.id = std::move(id),
          .app = std::string(app),
          .kind = kind,
          .title = std::move(title),
          .status = status,
          .date = platform::today_text(),
          .updated = unix_now_seconds()};
}

const File* main_file_of_item(const Item& item) {
  using enum Role;
  // In order of preference: an item with a source and a video opens the video. Captions and other
  // are not in the list, so they are chosen only as the first file of an item that has nothing
  // better.
  for (const Role role : {video, audio, clip, source, text, image, thumbnail}) {
    if (auto found = std::ranges::find(item.files, role, &File::role); found != item.files.end())
      return &*found;
  }
  return item.files.empty() ? nullptr : &item.files.front();
}

// The pointers lead into `files`, which must outlive them unchanged.
std::vector<const File*> missing_item_files(const std::vector<File>& files) {
  std::vector<const File*> missing;
  for (const auto& file : files) {
    if (!platform::path_exists(file.path)) missing.push_back(&file);
  }
  return missing;
}

std::string_view item_day(const Item& item) {
  constexpr size_t kDayLength = 10;
  const std::string_view date = item.date;
  // A byte of the form 10xxxxxx continues a UTF-8 character, and cutting before it would leave
  // broken text. In 2026-11-05T09:00 the byte at 10 is T, so the day is cut off cleanly.
  const bool cuts_a_character = date.size() > kDayLength && (date[kDayLength] & 0xC0) == 0x80;
  return cuts_a_character ? date : date.substr(0, kDayLength);
}

void raise_status(Item& item, Status status) {
  // Relies on the order in which Status is declared. An equal status returns here too, so it keeps
  // its date and its manual mark.
  if (item.status >= status) return;
  item.status = status;
  // The work has passed what a person set, so the status is no longer theirs.
  item.manual = false;
  item.date = platform::today_text();
}

void put_link(Item& item, const Link& link) {
  if (auto known = std::ranges::find(item.links, link.target, &Link::target); known != item.links.end()) {
    *known = link;
  } else {
    item.links.push_back(link);
  }
}

std::optional<Kind> library_kind_of_path(const Path& path) {
  // The lists below are in lower case, so CLIP.MP4 needs this to match.
  const auto extension = base::ascii_lower(platform::extension_of(path));
  const auto is_one_of = [&](std::initializer_list<std::string_view> known) {
    return std::ranges::find(known, extension) != known.end();
  };
  if (is_one_of({"mp4", "mov", "m4v", "mkv", "webm", "gif"})) return Kind::video;
  if (is_one_of({"mp3", "wav", "m4a", "aac", "ogg", "flac", "opus"})) return Kind::audio;
  if (is_one_of({"png", "jpg", "jpeg", "webp", "heic"})) return Kind::image;
  return std::nullopt;
}

std::string_view media_kind_label(Kind kind) {
  static constexpr auto kWords = base::enum_names<Kind>("Video", "Audio", "Image", "Blog", "Social");
  return kWords[kind];
}

// A clock set before 1970 gives 0; cast as it is, a negative time would become a huge one.
uint64_t unix_now_seconds() { return static_cast<uint64_t>(std::max<int64_t>(platform::unix_seconds(), 0)); }

}  // namespace hearthframe::library
