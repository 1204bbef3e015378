#pragma once

// The dates of posts and of the plan. All are wall-clock times: an offset in a post's date is dropped
// and the clock time kept as written.

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/calendar.h"
#include "src/site/project_config.h"

namespace inkharbour {

/// A post's day and, where known, its time. A bare day sorts before every time of that day.
struct PostMoment {
  base::Date date{};
  std::optional<base::TimeOfDay> time;

  auto operator<=>(const PostMoment&) const = default;
};

/// A date as the generators read a post's: 2024-05-01, with a time after T or a blank (seconds and
/// their fraction optional) and an offset (Z, +02:00, +0200, also after a blank), or with an English
/// month's name (Jul 08 2022, July 8, 2022, 8 July 2022).
std::optional<PostMoment> parse_post_date(std::string_view text);
/// From a FrontMatterMap's `date_key`, with the time of day from `time` or `publish_at` when it has none.
std::optional<PostMoment> post_publish_moment(const std::map<std::string, nlohmann::json, std::less<>>& front_matter,
                                              std::string_view date_key = "date");

/// Where a site's generator reads a post's date.
struct PostDating {
  /// In the order it tries them; kFileNameDate and kFileTimeDate stand for the file's name and its
  /// modification time among them (Hugo's :filename and :fileModTime).
  std::vector<std::string> keys;
  bool any_case = false;   ///< Whether Date counts as date, as in Hugo.
  bool file_name = false;  ///< A date that begins the file's name counts when none of the keys has one.
  bool date_folders = false;  ///< The name's date may be folders (Docusaurus's blog/2021/08/26/hello.md).

  bool operator==(const PostDating&) const = default;
  /// Whether the file's modification time is among the places read.
  bool reads_file_time() const;
  /// Whether a date-named file dates its post before any key does.
  bool file_name_first() const;
};
inline constexpr std::string_view kFileNameDate = ":filename";
inline constexpr std::string_view kFileTimeDate = ":filemodtime";
/// Of the site's generator; every key that names a date where the generator is not known.
PostDating post_dating(const ProjectConfig& config);
/// Hugo's own list for one of its dates (date, publishdate, lastmod, expirydate), lower case.
std::vector<std::string> hugo_default_date_sources(std::string_view date);
/// The same for a post whose site is not at hand.
PostDating any_post_dating();
/// The key of the post's date: the first of the keys whose value reads as a date, else the first that
/// holds a text. None when it has none of them.
std::optional<std::string> post_date_key(const std::map<std::string, nlohmann::json, std::less<>>& front_matter,
                                         const PostDating& dating);

/// A post's date: as written, or the date its file's name begins with.
struct PostDate {
  std::string text;  ///< Empty when there is none.
  std::optional<PostMoment> moment;
  bool from_file_name = false;
  std::string key;  ///< The front-matter key it was read from, as written; empty for none.
};
/// `modified` is the file's modification time, where the dating reads it.
PostDate read_post_date(const std::map<std::string, nlohmann::json, std::less<>>& front_matter,
                        std::string_view filename, const PostDating& dating,
                        std::optional<PostMoment> modified = std::nullopt);
/// The date that begins a post's file name (2024-05-01-hello.md, Zola's 2024-05-01_hello.md), or the
/// folders of a name such as 2021/08/26/hello.md or 2021-08-26-hello/index.md, as Docusaurus reads them.
std::optional<base::Date> file_name_date(std::string_view filename, bool in_folders = false);
/// 2021-08-26 or 2021/8/26 at the start of a name, followed by its end, - / . or _: the day and its length.
std::optional<std::pair<base::Date, size_t>> leading_name_date(std::string_view name);

/// 2024-05-01 or 2024-05-01T09:30.
std::string format_post_moment(const PostMoment& moment);
/// For a `date` key, in the style of the value it replaces: a bare day, or with time and local offset.
std::string format_date_like(const PostMoment& moment, std::string_view old_value);

/// A publish time; a bare day means midnight.
std::optional<base::LocalDateTime> parse_local_date_time(std::string_view text);

// A tool's argument with an offset (Z, +02:00) names an instant: it is taken in local time. Without
// one, these read as the two above.

std::optional<PostMoment> parse_date_argument(std::string_view text);
std::optional<base::LocalDateTime> parse_publish_time_argument(std::string_view text);
/// Every form the two above take, for a refusal: "a date like 2026-10-16, …".
inline constexpr std::string_view kDateArgumentForms =
    "a date like 2026-10-16, a local time like 2026-10-16T09:00 or 2026-10-16 09:00:00, or an instant "
    "with its offset like 2026-10-16T09:00Z, 2026-10-16T09:00+05:30 or 2026-10-16T09:00:00+02:00";
/// 2024-05-01T09:30.
std::string format_local_date_time(base::LocalDateTime moment);

}  // namespace inkharbour
