/*
 * Reads the day, and where given the clock time, that a post is dated, and writes such moments
 * back as text. post_dating turns the site's preset into an ordered list of sources, and
 * read_post_date walks it, taking front matter values through parse_post_date, the file's name or
 * its time. A post's clock time is kept as written and its offset dropped, whereas the parsers for
 * arguments convert an instant with an offset to local time. The two paths must stay apart, or one
 * text would mean the wrong hour on one of them.
 */
#include "src/site/post_dates.h"

#include <algorithm>
#include <array>
#include <vector>

#include "base/json.h"
#include "base/text.h"
#include "platform/clock.h"
#include "src/site/frontmatter.h"
#include "src/site/post_files.h"

namespace inkharbour {
namespace {

constexpr std::string_view kDay = "%Y-%m-%d";
constexpr std::string_view kMinute = "%Y-%m-%dT%H:%M";
constexpr std::string_view kSecond = "%Y-%m-%dT%H:%M:%S";

std::optional<base::LocalDateTime> parse_any(std::string_view text,
                                             std::initializer_list<std::string_view> patterns) {
  text = base::trim(text);
  for (auto pattern : patterns) {
    if (auto moment = base::parse_date_time(text, pattern)) return moment;
  }
  return std::nullopt;
}

constexpr std::array<std::string_view, 12> kMonthNames{"january", "february", "march",     "april",
                                                       "may",     "june",     "july",      "august",
                                                       "september", "october", "november", "december"};
constexpr std::array<std::string_view, 7> kWeekdayNames{"monday", "tuesday",  "wednesday", "thursday",
                                                        "friday", "saturday", "sunday"};


// Consumes the character only when it matches, so a failed attempt leaves the text untouched and
// attempts can be chained with ||.
bool take(std::string_view& text, char c) {
  if (!text.starts_with(c)) return false;
  text.remove_prefix(1);
  return true;
}

/// 9:30, 09:30:15 or 09:30:15.250; a leap second stays within its minute.
std::optional<base::TimeOfDay> take_clock(std::string_view& text) {
  const auto hour = base::take_number(text, 1, 2);
  if (!hour || !take(text, ':')) return std::nullopt;
  const auto minute = base::take_number(text, 2, 2);
  if (!minute || *hour > 23 || *minute > 59) return std::nullopt;
  int second = 0;
  if (take(text, ':')) {
    const auto seconds = base::take_number(text, 2, 2);
    if (!seconds || *seconds > 60) return std::nullopt;
    second = std::min(*seconds, 59);
    // The fraction is consumed but not kept: 09:30:15.250 gives 09:30:15. A point with no digit
    // after it fails the whole time.
    if (take(text, '.') && !base::take_number(text, 1, std::string_view::npos)) return std::nullopt;
  }
  return std::chrono::hours(*hour) + std::chrono::minutes(*minute) + std::chrono::seconds(second);
}

/// Z, UTC, +02:00 or +0200; the whole text.
bool is_offset(std::string_view text) {
  if (text == "Z" || text == "z" || text == "UTC" || text == "GMT") return true;
  if (!take(text, '+') && !take(text, '-')) return false;
  const auto hours = base::take_number(text, 2, 2);
  // The colon is optional, but hours and minutes both need two digits, so +02 alone is refused.
  // The result is checked at the end, once the whole text should be used up.
  take(text, ':');
  const auto minutes = base::take_number(text, 2, 2);
  return hours && minutes && text.empty() && *hours <= 23 && *minutes <= 59;
}

/// A clock time and the offset after it, which is dropped: what follows a day.
std::optional<PostMoment> with_clock(base::Date day, std::string_view rest) {
  // Also reached by 2024-05-01T, where nothing follows the separator: it counts as a day without a
  // time.
  if (rest.empty()) return PostMoment{day};
  const auto time = take_clock(rest);
  if (!time) return std::nullopt;
  // One blank may stand before the offset, so "10:00 +0200" and "10:00+0200" both give 10:00. Any
  // other text left over rejects the date instead of being ignored.
  take(rest, ' ');
  if (!rest.empty() && !is_offset(rest)) return std::nullopt;
  return PostMoment{day, *time};
}

/// 2024-05-01, then a time after T or a blank, as Hugo, Jekyll and YAML write them.
std::optional<PostMoment> read_iso_date(std::string_view text) {
  // Where the whole text is digits and hyphens the search gives npos, which min turns into the
  // text's length.
  const size_t end = std::min(text.find_first_not_of("0123456789-"), text.size());
  const auto day = base::parse_date_time(text.substr(0, end), kDay);
  if (!day || day->date.year() < std::chrono::year(1)) return std::nullopt;
  auto rest = text.substr(end);
  if (rest.empty()) return PostMoment{day->date};
  if (!take(rest, 'T') && !take(rest, 't') && !take(rest, ' ')) return std::nullopt;
  return with_clock(day->date, rest);
}

// Takes a beginning of the name, in any case: "Jul" and "sept" give 7 and 9. Three letters are the
// least that tell months apart, since "ju" fits June and July.
std::optional<unsigned> month_named(std::string_view word) {
  const auto lower = base::ascii_lower(word);
  if (lower.size() < 3) return std::nullopt;
  for (size_t i = 0; i < kMonthNames.size(); ++i) {
    if (kMonthNames[i].starts_with(lower)) return static_cast<unsigned>(i + 1);
  }
  return std::nullopt;
}

// Shortened like the months. No month shares its first three letters with a weekday, so dropping a
// leading weekday can't swallow a month.
bool is_weekday(std::string_view word) {
  const auto lower = base::ascii_lower(word);
  return lower.size() >= 3 && std::ranges::any_of(kWeekdayNames, [&](auto name) { return name.starts_with(lower); });
}

/// Jul 08 2022, July 8, 2022, 8 July 2022 or Fri, 08 Jul 2022 10:00:00 +0000, as JavaScript and
/// Hugo read them.
std::optional<PostMoment> read_named_month_date(std::string_view text) {
  std::vector<std::string_view> words;
  for (const auto word : base::split(text, " ,")) {
    // A comma followed by a blank leaves an empty word between them, which would shift the
    // positions used below.
    if (!word.empty()) words.push_back(word);
  }
  if (!words.empty() && is_weekday(words.front())) words.erase(words.begin());
  if (words.size() < 3) return std::nullopt;
  // If the first word is no month, the second must be: in "8 July 2022" the day is word 0 and the
  // month word 1. The year is the third word in both orders.
  const bool month_first = month_named(words[0]).has_value();
  const auto month = month_named(words[month_first ? 0 : 1]);
  auto day_word = words[month_first ? 1 : 0], year_word = words[2];
  const auto day = base::take_number(day_word, 1, 2);
  const auto year = base::take_number(year_word, 4, 4);
  // The day and year words must be used up entirely, so "8th" or "2022x" is refused rather than
  // read in part.
  if (!month || !day || !year || *year < 1 || !day_word.empty() || !year_word.empty()) return std::nullopt;
  const base::Date date = std::chrono::year(*year) / *month / *day;
  if (!date.ok()) return std::nullopt;
  // The rest is a time and an offset, each a word.
  const auto start = words.size() > 3 ? words[3].data() - text.data() : text.size();
  // The words are views into the text, so the fourth one's pointer gives its position. In "Fri, 08
  // Jul 2022 10:00:00 +0000" that is 17, and with_clock receives "10:00:00 +0000".
  return with_clock(date, text.substr(start));
}

/// An argument's instant, written with seconds or without them (2027-01-05T09:00Z, …T09:00+05:30).
std::optional<base::OffsetDateTime> parse_offset_argument(std::string_view text) {
  text = base::trim(text);
  if (auto written = base::parse_offset_date_time(text)) return written;
  // The minutes are followed by the offset at once: seconds of zero are what that form means.
  if (text.size() < 17 || text[13] != ':' || !std::string_view("Zz+-").contains(text[16])) return std::nullopt;
  // In 2027-01-05T09:00Z the first 16 characters end with the minutes, so ":00" goes before the Z,
  // giving 2027-01-05T09:00:00Z.
  return base::parse_offset_date_time(std::string(text.substr(0, 16)) + ":00" + std::string(text.substr(16)));
}

}  // namespace

// Text that neither form reads gives nothing. Callers rely on that for empty text, which they pass
// when a key is missing.
std::optional<PostMoment> parse_post_date(std::string_view text) {
  text = base::trim(text);
  if (auto moment = read_iso_date(text)) return moment;
  return read_named_month_date(text);
}

namespace {

/// The moment of a post's date as read, with the clock time that other keys give a bare date.
std::optional<PostMoment> with_clock_time(const FrontMatterMap& front_matter, std::optional<PostMoment> moment) {
  // A time written in the date itself wins over the other keys.
  if (!moment || moment->time) return moment;
  const auto text_of = [&](std::string_view key) {
    return front_matter_text(front_matter, key).value_or("");
  };
  if (auto clock = parse_any(text_of("time"), {"%H:%M", "%H:%M:%S"}))
    return PostMoment{moment->date, clock->time};
  const auto planned = parse_post_date(text_of("publish_at"));
  // publish_at lends its clock time only on the same day. A date of 2024-05-01 becomes 09:30 with
  // a publish_at of 2024-05-01T09:30, but stays bare when publish_at names 2 May.
  return planned && planned->date == moment->date ? planned : moment;
}

}  // namespace

std::optional<PostMoment> post_publish_moment(const FrontMatterMap& front_matter, std::string_view date_key) {
  return with_clock_time(front_matter, parse_post_date(front_matter_text(front_matter, date_key).value_or("")));
}

namespace {

// What Astro themes, Next.js blogs and the like name them: their own code reads the posts.
constexpr std::string_view kAnyDateKeys[] = {"date",      "pubDate",     "pubDatetime", "publishDate",
                                             "published", "publishedAt", "pubdate"};

bool same_key(std::string_view a, std::string_view b, bool any_case) {
  return any_case ? base::ascii_lower(a) == base::ascii_lower(b) : a == b;
}

// Markers stand in the list of keys but name the file's name or time as a source, so they must not
// be looked up in the front matter.
bool is_marker(std::string_view key) { return key == kFileNameDate || key == kFileTimeDate; }

std::vector<std::string> strings_of(std::span<const std::string_view> keys) {
  return {keys.begin(), keys.end()};
}

}  // namespace

// Returns the date and how many characters it took: 10 for 2021/08/26/hello.md, 8 for
// 2021-8-6-hello.md. Hyphens and slashes may be mixed.
std::optional<std::pair<base::Date, size_t>> leading_name_date(std::string_view name) {
  std::string_view text = name;
  const auto year = base::take_number(text, 4, 4);
  if (!year || !(take(text, '-') || take(text, '/'))) return std::nullopt;
  const auto month = base::take_number(text, 1, 2);
  if (!month || !(take(text, '-') || take(text, '/'))) return std::nullopt;
  const auto day = base::take_number(text, 1, 2);
  // The day must end the text or be followed by a separator, so 2021-08-261 is not taken for the
  // 26th.
  if (!day || !(text.empty() || std::string_view("-/._").contains(text.front()))) return std::nullopt;
  const base::Date date = std::chrono::year(*year) / static_cast<unsigned>(*month) / static_cast<unsigned>(*day);
  if (!date.ok() || *year < 1) return std::nullopt;
  return std::pair{date, name.size() - text.size()};
}

// read_post_date uses its `modified` only where this is true, so a caller can skip finding the
// file's time otherwise.
bool PostDating::reads_file_time() const { return std::ranges::find(keys, kFileTimeDate) != keys.end(); }

// Looks at the list alone; the `file_name` flag, a fallback after the keys, does not count.
bool PostDating::file_name_first() const { return !keys.empty() && keys.front() == kFileNameDate; }

PostDating post_dating(const ProjectConfig& config) {
  // The starting point, kept by the presets that break without setting their own. Its keys are
  // matched in their exact case.
  PostDating dating{.keys = strings_of(kAnyDateKeys)};
  switch (config.preset.value_or(Preset::generic)) {
    case Preset::hugo: {
      // The site's [frontmatter] date list, else Hugo's own; lastmod and modified only stand in for them.
      const auto& own = config.generator.date_sources;
      const auto found = own.find("date");
      // A list from the site's configuration replaces the default whole; the two are not merged.
      dating = {.keys = found != own.end() ? found->second : hugo_default_date_sources("date"), .any_case = true};
      break;
    }
    // These take a date from the file's name when the front matter has none.
    case Preset::jekyll:
    case Preset::eleventy:
    case Preset::zola: dating = {.keys = {"date"}, .file_name = true}; break;
    case Preset::docusaurus: dating = {.keys = {"date"}, .file_name = true, .date_folders = true}; break;
    case Preset::inkharbour: dating = {.keys = {"date"}}; break;
    case Preset::astro:
    case Preset::next:
    case Preset::generic: break;
  }
  // The setting can only add the file's name as a fallback; turned off, it does not take it from
  // presets such as Jekyll that have it.
  dating.file_name |= config.date_in_filename;
  return dating;
}

// With case ignored, pubDate and pubdate find the same field; the repeat does no harm, as the
// second look gives the same answer.
PostDating any_post_dating() { return {.keys = strings_of(kAnyDateKeys), .any_case = true}; }

// The order is the precedence. A name other than the three tested gets the list for "date".
std::vector<std::string> hugo_default_date_sources(std::string_view date) {
  const auto name = base::ascii_lower(date);
  if (name == "publishdate") return {"publishdate", "pubdate", "published", "date"};
  if (name == "lastmod") return {"lastmod", "modified", "date", "publishdate", "pubdate", "published"};
  if (name == "expirydate") return {"expirydate", "unpublishdate"};
  return {"date", "publishdate", "pubdate", "published", "lastmod", "modified"};
}

// Walks the keys as read_post_date does, so the two must change together. A value that reads as a
// date beats an earlier one that doesn't: with date "soon" and pubDate 2024-05-01 the answer is
// pubDate. If none reads, the first key holding text is returned. Markers are skipped, so a date
// from the file's name has no key here.
std::optional<std::string> post_date_key(const FrontMatterMap& front_matter, const PostDating& dating) {
  std::optional<std::string> holding_text;
  for (const auto& wanted : dating.keys) {
    if (is_marker(wanted)) continue;
    for (const auto& [key, value] : front_matter) {
      if (!same_key(key, wanted, dating.any_case) || !(value.is_string() || value.is_number())) continue;
      if (parse_post_date(front_matter_text(front_matter, key).value_or(""))) return key;
      if (!holding_text) holding_text = key;
    }
  }
  return holding_text;
}

std::optional<base::Date> file_name_date(std::string_view filename, bool in_folders) {
  if (!in_folders) {
    // The post's own name, in a section's folder or naming its bundle: 2024-05-01-hello.md, Zola's
    // 2024-05-01_hello.md, 2024-05-01-trip/index.md.
    auto name = filename;
    if (const size_t slash = name.rfind('/'); slash != std::string_view::npos) {
      const auto last = name.substr(slash + 1);
      name = name.substr(0, slash);
      // For posts/2024-05-01-trip/index.md the name becomes 2024-05-01-trip. With no further
      // slash, npos + 1 wraps to 0 and the whole folder name is kept.
      if (!is_bundle_index_name(last)) name = last;
      else name = name.substr(name.rfind('/') + 1);
    }
    // An underscore at index 10 follows the ten characters of a day; the size is tested first so
    // that the index exists. Other names can have one there too, which parse_day then turns down.
    const bool dated = has_date_prefix(name) || (name.size() > 10 && name[10] == '_');
    return dated ? base::parse_day(name.substr(0, 10)) : std::nullopt;
  }
  // Docusaurus finds the date in any folder of the name: blog/2021/08/26/hello.md, 2021-08-26-hello/index.md.
  for (size_t at = 0; at < filename.size();) {
    // Tries the start of each part, and the leftmost date wins. In blog/2021/08/26/hello.md "blog"
    // gives none, then the search from position 5 reads 26 August 2021.
    if (const auto date = leading_name_date(filename.substr(at))) return date->first;
    const size_t slash = filename.find('/', at);
    if (slash == std::string_view::npos) break;
    at = slash + 1;
  }
  return std::nullopt;
}

// The first source in the list that yields a date wins. Failing that, the first matching value
// that holds text is returned without a moment, and only then is the file's name tried as a
// fallback. The result is empty when nothing applies.
PostDate read_post_date(const FrontMatterMap& front_matter, std::string_view filename, const PostDating& dating,
                        std::optional<PostMoment> modified) {
  const auto from_name = [&]() -> std::optional<PostDate> {
    const auto date = file_name_date(filename, dating.date_folders);
    if (!date) return std::nullopt;
    return PostDate{base::format_date(*date), PostMoment{*date}, true};
  };
  std::optional<std::string> holding_text;
  for (const auto& wanted : dating.keys) {
    if (wanted == kFileNameDate) {
      // A name without a date passes the turn to the next source in the list.
      if (auto named = from_name()) return *std::move(named);
      continue;
    }
    if (wanted == kFileTimeDate) {
      if (modified) return {format_post_moment(*modified), modified};
      continue;
    }
    for (const auto& [key, value] : front_matter) {
      if (!same_key(key, wanted, dating.any_case) || !(value.is_string() || value.is_number())) continue;
      // Read once: every post of a site passes through here.
      auto text = front_matter_text(front_matter, key).value_or("");
      if (const auto moment = parse_post_date(text)) {
        return {std::move(text), with_clock_time(front_matter, moment), false, key};
      }
      if (!holding_text) holding_text = key;
    }
  }
  // A value that does not read as a date is shown as written.
  if (holding_text) return {front_matter_text(front_matter, *holding_text).value_or(""), std::nullopt, false, *holding_text};
  // Reached only when no key held a value: a post named 2024-05-01-hello.md with date "soon" has
  // already returned "soon". post_own_date, which wants a day even then, asks file_name_date
  // itself.
  if (dating.file_name) {
    if (auto named = from_name()) return *std::move(named);
  }
  return {};
}

// Seconds are lost here, as the form with a time ends at the minute.
std::string format_post_moment(const PostMoment& moment) {
  return moment.time ? format_local_date_time({moment.date, *moment.time}) : base::format_date(moment.date);
}

// Keeps the shape of the value being replaced. A moment without a time stays a bare day unless the
// old value has a T; then it is written as midnight. The offset is this machine's for the new
// moment, not copied from the old value, so it follows summer time.
std::string format_date_like(const PostMoment& moment, std::string_view old_value) {
  namespace chrono = std::chrono;
  if (!moment.time && !old_value.contains('T')) return base::format_date(moment.date);
  const base::LocalDateTime local{moment.date, moment.time.value_or(base::TimeOfDay::zero())};
  auto offset = platform::utc_offset_at(local);
  // A clock time that the change to summer time skips keeps the offset in force before the change, as
  // a clock that was not put forward would show it.
  if (!offset) {
    // The local clock is read as if it were UTC, which is wrong by less than a day, so going back
    // one day lands before the change.
    const auto day_before = chrono::sys_days(local.date) + chrono::floor<chrono::seconds>(local.time) - chrono::days(1);
    offset = platform::utc_offset_at(platform::Instant(day_before));
  }
  return base::format_date_time(local, kSecond) + base::format_utc_offset(*offset);
}

std::optional<base::LocalDateTime> parse_local_date_time(std::string_view text) {
  // The bare day comes last, as a fallback for text without a clock time.
  return parse_any(text, {kMinute, "%Y-%m-%d %H:%M", kSecond, "%Y-%m-%d %H:%M:%S", kDay});
}

std::optional<base::LocalDateTime> parse_publish_time_argument(std::string_view text) {
  namespace chrono = std::chrono;
  const auto written = parse_offset_argument(text);
  // Without an offset the text is already local time and needs no conversion.
  if (!written) return parse_local_date_time(text);
  const auto [date, time] = written->clock;
  // In seconds first: the clock's own unit reaches only the years 1678 to 2261.
  const chrono::sys_seconds utc = chrono::sys_days(date) + chrono::floor<chrono::seconds>(time) - written->offset;
  // Both limits are rounded inwards and moved in by a day, which leaves room for the fraction and
  // the local offset added afterwards without overflowing the clock's unit.
  const auto earliest = chrono::ceil<chrono::seconds>(platform::Instant::min()) + chrono::days(1);
  const auto latest = chrono::floor<chrono::seconds>(platform::Instant::max()) - chrono::days(1);
  if (utc < earliest || utc > latest) return std::nullopt;
  // Puts back the fraction of a second that the floor above cut off, now that the range is known
  // to fit. 2027-01-05T09:00+05:30 is 03:30 UTC, shown in this machine's time.
  return platform::to_local(utc + (time - chrono::floor<chrono::seconds>(time)));
}

std::optional<PostMoment> parse_date_argument(std::string_view text) {
  if (!parse_offset_argument(text)) {
    // Only a local form: an offset that is not taken above must not be dropped, as a post's is.
    if (const auto day = base::parse_day(base::trim(text))) return PostMoment{*day};
    const auto local = parse_local_date_time(text);
    if (!local) return std::nullopt;
    return PostMoment{local->date, local->time};
  }
  // Conversion can change the day: 2027-01-05T23:00Z is 01:00 on 6 January where clocks are two
  // hours ahead.
  const auto local = parse_publish_time_argument(text);
  if (!local) return std::nullopt;
  return PostMoment{local->date, local->time};
}

// Writes no offset; parse_local_date_time reads this form back with its first pattern, so the two
// should keep sharing kMinute.
std::string format_local_date_time(base::LocalDateTime moment) {
  return base::format_date_time(moment, kMinute);
}

}  // namespace inkharbour
