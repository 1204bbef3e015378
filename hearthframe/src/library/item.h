#pragma once

// An entry of the media library that the maker's apps share, and helpers that work on one entry.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/names.h"
#include "platform/paths.h"

namespace hearthframe::library {

using platform::Path;

enum class Kind { video, audio, image, blog, social };
inline constexpr std::array kKinds{Kind::video, Kind::audio, Kind::image, Kind::blog, Kind::social};
inline constexpr auto kKindNames = base::enum_names<Kind>("video", "audio", "image", "blog", "social");
/// What lists, filters and the search call a kind.
inline constexpr auto kKindLabels =
    base::enum_names<Kind>("Video", "Audio", "Image", "Blog post", "Social post");

/// In the order of the work: a later status is past an earlier one.
enum class Status { planned, recording, polishing, ready, queued, posted, published };
inline constexpr std::array kStatuses{Status::planned, Status::recording, Status::polishing, Status::ready,
                                      Status::queued,  Status::posted,    Status::published};
inline constexpr auto kStatusNames =
    base::enum_names<Status>("planned", "recording", "polishing", "ready", "queued", "posted", "published");
inline constexpr auto kStatusLabels =
    base::enum_names<Status>("Planned", "Recording", "Polishing", "Ready", "Queued", "Posted", "Published");

/// What a file is for its item.
enum class Role { source, video, clip, audio, thumbnail, image, captions, text, other };
inline constexpr auto kRoleNames = base::enum_names<Role>("source", "video", "clip", "audio", "thumbnail",
                                                          "image", "captions", "text", "other");
inline constexpr auto kRoleLabels = base::enum_names<Role>("Recording", "Video", "Clip", "Audio", "Thumbnail",
                                                           "Picture", "Captions", "Text", "File");

/// The `app` of files added by hand and of planned ideas.
inline constexpr std::string_view kLibraryApp = "library";

struct File {
  Path path;  ///< Absolute; the library never copies a file.
  Role role = Role::other;

  /// Paths are compared by their components.
  bool operator==(const File& other) const;
};

/// Leads to something in an app. Links with the same target are the same link.
struct Link {
  std::string app;
  std::string label;
  std::string target;  ///< In that app's own terms.

  bool operator==(const Link&) const = default;
};

/// The fields are the keys of the item's file, in the file's order.
struct Item {
  std::string id;   ///< Any text; the item's file is named after it.
  std::string app;  ///< The owner.
  Kind kind = Kind::video;
  std::string title;
  Status status = Status::planned;
  bool manual = false;                ///< A person set the status.
  std::optional<Status> auto_status;  ///< The status the owner last reported; `auto` in the file.
  std::optional<std::string> network;
  std::vector<File> files;
  std::vector<std::string> tags;
  std::vector<Link> links;
  std::string date;  ///< 2026-11-05, 2026-11-05T09:00 or empty.
  std::string open;  ///< What the owner opens for the item, in its own terms.
  std::string notes;
  std::optional<std::string> url;
  uint64_t updated = 0;  ///< UNIX seconds of the last write.

  bool operator==(const Item&) const = default;
};

/// An item dated today, with everything else empty.
Item new_item(std::string id, std::string_view app, Kind kind, std::string title, Status status);

/// A post's status and date belong to the app that keeps the post.
constexpr bool is_post_kind(Kind kind) { return kind == Kind::blog || kind == Kind::social; }

/// The file to open for the item; null when it has none.
const File* main_file_of_item(const Item& item);
/// The files at whose path there is nothing any more.
std::vector<const File*> missing_item_files(const std::vector<File>& files);
/// The item's date without its time of day.
std::string_view item_day(const Item& item);

/// Lifts the item to `status`, as of today, unless it is there or past it already.
void raise_status(Item& item, Status status);
/// Adds the link, or replaces the one with the same target.
void put_link(Item& item, const Link& link);

/// Video, audio or image by the extension; a GIF is a video.
std::optional<Kind> library_kind_of_path(const Path& path);

/// Video, Audio, Image, Blog or Social.
std::string_view media_kind_label(Kind kind);
inline std::optional<Status> parse_media_status(std::string_view text) { return kStatusNames.parse(text); }
inline std::string_view file_role_name(Role role) { return kRoleNames[role]; }

uint64_t unix_now_seconds();

}  // namespace hearthframe::library
