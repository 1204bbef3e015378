/*
 * Checks how a post's date is found in front matter, a file's path or an argument, and how a new
 * date is written over an old one. The tests run tables of cases, and many compare results through
 * shown(), so a missing date, a bare day and a day with a time each appear as a different string.
 * Two rules for offsets stand side by side: a post's own date keeps its clock time as written,
 * while an argument is converted to local time. Tests whose result depends on the zone set TZ
 * before they parse or format.
 */
#include "src/site/post_dates.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "base/json.h"
#include "platform/clock.h"
#include "src/site/frontmatter.h"
#include "tests/support/sandbox.h"

namespace inkharbour {
namespace {

using Case = std::pair<std::string, const char*>;

// A bare day prints as "2023-08-26" and midnight as "2023-08-26T00:00", so an expected string also
// settles whether a time was given.
std::string shown(const std::optional<PostMoment>& moment) {
  return moment ? format_post_moment(*moment) : "none";
}

TEST(PostDates, KeepTheirClockTimeAsWritten) {
  // Tokyo is nine hours ahead of UTC, so an offset applied by mistake would show: 23:30 at -05:00
  // would become 13:30 on the next day, not stay 23:30.
  test::set_env("TZ", "Asia/Tokyo");
  // Offsets, fractions and seconds are accepted but leave no trace in the result. Second 60 passes
  // as a leap second and prints as 23:59. Single digits are padded, so 2022-7-8 gives 2022-07-08.
  const Case cases[] = {
      {" 2024-05-01 ", "2024-05-01"},
      {"2024-05-01 09:30", "2024-05-01T09:30"},
      {"2024-05-01T09:30:15", "2024-05-01T09:30"},
      {"2024-05-01T23:30:00-05:00", "2024-05-01T23:30"},
      {"2024-05-01t07:30:00.1234567890z", "2024-05-01T07:30"},
      {"9999-12-31 23:59:60Z", "9999-12-31T23:59"},
      {"2024-01-05 10:00:00 +0100", "2024-01-05T10:00"},  // As Jekyll writes it.
      {"2024-01-05 10:00:00 -05:30", "2024-01-05T10:00"},
      {"2024-01-05 10:00:00", "2024-01-05T10:00"},
      // The forms that Hugo, Jekyll and the sites' own JavaScript take as well.
      {"2023-08-26 00:00:00+0000", "2023-08-26T00:00"},
      {"2024-01-05T10:00:00+0100", "2024-01-05T10:00"},
      {"2024-05-01T09:30+02:00", "2024-05-01T09:30"},
      {"2024-01-05 10:00 +0100", "2024-01-05T10:00"},
      {"2024-05-01T09:30:00.5", "2024-05-01T09:30"},
      {"2024-05-01 9:30 UTC", "2024-05-01T09:30"},
      {"2022-7-8", "2022-07-08"},
      {"Jul 08 2022", "2022-07-08"},
      {"July 8, 2022", "2022-07-08"},
      {"8 july 2022", "2022-07-08"},
      {"Fri, 08 Jul 2022 10:00:00 +0000", "2022-07-08T10:00"},
      {"Sep 1 2023 18:45", "2023-09-01T18:45"},
  };
  for (const auto& [text, moment] : cases) EXPECT_EQ(shown(parse_post_date(text)), moment) << text;
  // Each text is close to an accepted form. Some break the calendar or the clock (2023-02-29,
  // T24:00, Feb 30), some cut a part short (a fraction without digits, the offset +01, the year
  // 22), and others have a second space before the offset or words after the date.
  for (auto text : {"", "2024", "01/05/2024", "2023-02-29", "2024-05-01T24:00", "2024-05-01T09:30:00.Z",
                    "2024-05-01T09:30:00+2", "2024-01-05 10:00:00 +01", "2024-01-05 10:00:00 +2400",
                    "2024-01-05 10:00:00  +0100", "2024-05-01T9", "2024-05-01-hello", "Jul 2022",
                    "Jul 32 2022", "Jul 08 22", "Jul 08 0000", "Ju 08 2022", "Feb 30 2024", "Jul 08 2022 soon", "soon"}) {
    EXPECT_EQ(parse_post_date(text), std::nullopt) << text;
  }
  // Both optionals hold a value, so this compares the moments: a bare day sorts before midnight of
  // the same day and isn't equal to it.
  EXPECT_LT(parse_post_date("2024-05-01"), parse_post_date("2024-05-01T00:00"));
  // A local date and time has no bare-day state, so here the same text becomes midnight.
  EXPECT_EQ(format_local_date_time(parse_local_date_time("2024-05-01").value()), "2024-05-01T00:00");
}

// A separate time counts only when the date itself has none. With time: 25:00 unusable, publish_at
// supplies 16:00 because it names the same day; on 2024-05-02 it is ignored and the day stays
// bare. Without a date key, publish_at alone gives no moment.
TEST(PostDates, TheTimeOfDayComesFromTheFirstKeyThatHasOne) {
  const Case cases[] = {
      {"date: 2024-05-01T08:00\ntime: 14:05", "2024-05-01T08:00"},
      {"date: 2024-05-01\ntime: 14:05:09\npublish_at: 2024-05-01T16:00", "2024-05-01T14:05"},
      {"date: 2024-05-01\ntime: 25:00\npublish_at: 2024-05-01T16:00", "2024-05-01T16:00"},
      {"date: 2024-05-01\npublish_at: 2024-05-02T16:00", "2024-05-01"},
      {"publish_at: 2024-05-02T16:00", "none"},
      {"date: 2024-01-05 10:00:00 +0100", "2024-01-05T10:00"},
  };
  for (const auto& [keys, moment] : cases) {
    EXPECT_EQ(shown(post_publish_moment(parse_front_matter("---\n" + keys + "\n---\n"))), moment) << keys;
  }
}

TEST(PostDates, AreReadWhereTheSitesGeneratorReadsThem) {
  // Hides the pair alias of the same name at the top, because these rows need more than a text and
  // a result.
  struct Case {
    Preset preset;
    const char* filename;
    const char* keys;
    // The value as it stands in its source. It is kept even if it can't be parsed: "date: soon"
    // gives the text "soon" and no moment.
    const char* text;
    const char* moment;
  };
  // The preset decides which keys and names are read: pubDate dates an Astro post but not a Jekyll
  // one, and a dated name counts for Jekyll but not for Hugo by default. An unreadable date gives
  // way to a later key that parses, and front matter wins over the name. A name with an impossible
  // day, 2021-02-30, yields not even a text.
  const Case cases[] = {
      {Preset::astro, "a.md", "pubDate: 'Jul 08 2022'", "Jul 08 2022", "2022-07-08"},
      {Preset::astro, "a.md", "published: 2022-09-05", "2022-09-05", "2022-09-05"},
      {Preset::astro, "a.md", "pubDatetime: 2022-09-23T15:22:00Z", "2022-09-23T15:22:00Z", "2022-09-23T15:22"},
      {Preset::astro, "a.md", "date: soon\npublishDate: 2023-08-12", "2023-08-12", "2023-08-12"},
      {Preset::astro, "a.md", "date: soon", "soon", "none"},
      {Preset::astro, "a.md", "published: true", "", "none"},
      {Preset::hugo, "a.md", "Date: 2023-08-26 00:00:00+0000", "2023-08-26 00:00:00+0000", "2023-08-26T00:00"},
      {Preset::hugo, "a.md", "publishDate: 2023-01-02\nlastmod: 2024-01-01", "2023-01-02", "2023-01-02"},
      {Preset::hugo, "2023-01-02-a.md", "title: A", "", "none"},
      {Preset::jekyll, "2016-05-20-welcome-to-jekyll.md", "title: W", "2016-05-20", "2016-05-20"},
      {Preset::jekyll, "2016-05-20-a.md", "date: 2016-05-21 10:00:00 +0200", "2016-05-21 10:00:00 +0200",
       "2016-05-21T10:00"},
      {Preset::jekyll, "a.md", "pubDate: 2020-01-01", "", "none"},
      {Preset::docusaurus, "2021-08-26-welcome/index.md", "title: W", "2021-08-26", "2021-08-26"},
      {Preset::eleventy, "2021-02-30-a.md", "title: A", "", "none"},
      {Preset::zola, "2021-02-03_a.md", "title: A", "2021-02-03", "2021-02-03"},
  };
  for (const auto& [preset, filename, keys, text, moment] : cases) {
    const auto date = read_post_date(parse_front_matter(fmt::format("---\n{}\n---\n", keys)), filename,
                                     post_dating({.preset = preset}));
    EXPECT_EQ(date.text, text) << keys;
    EXPECT_EQ(shown(date.moment), moment) << keys;
  }
  // A name's date counts where the site's settings say its names carry one.
  const auto own = post_dating({.preset = Preset::inkharbour, .date_in_filename = true});
  EXPECT_EQ(read_post_date({}, "2024-05-01-a.md", own).text, "2024-05-01");
  // The same name and preset without the flag: the date in the name is ignored.
  EXPECT_EQ(read_post_date({}, "2024-05-01-a.md", post_dating({.preset = Preset::inkharbour})).text, "");
}

TEST(PostDates, FollowHugosFrontmatterSettingsAndDocusaurusDatedFolders) {
  struct Case {
    std::vector<std::string> sources;  ///< Hugo's date list; empty for Docusaurus.
    const char* filename;
    const char* keys;
    const char* text;
    // True also when the date comes from folders, as with 2021/08/26/welcome.md.
    bool from_file_name;
  };
  // For Hugo the first listed source that yields a date wins, and keys match in any case, so
  // "mydate" finds MyDate. Its :filename reads the file's own name, or the folder's for a bundle's
  // index.fr.md; a dated section such as 2024-05-01-go/a.md dates nothing. Docusaurus also joins
  // folder names, so 2021/8/6-welcome.md gives 2021-08-06, but month 13 and the undivided 20210826
  // give no date.
  const Case cases[] = {
      {{":filename", "date"}, "2024-05-01-a.md", "date: 2020-01-01", "2024-05-01", true},
      {{":filename", "date"}, "a.md", "date: 2020-01-01", "2020-01-01", false},
      {{"date", ":filename"}, "2024-05-01-a.md", "date: 2020-01-01", "2020-01-01", false},
      {{"date", ":filename"}, "2024-05-01-a.md", "title: A", "2024-05-01", true},
      {{"mydate", "date"}, "a.md", "MyDate: 2021-03-04\ndate: 2020-01-01", "2021-03-04", false},
      {{":filename"}, "go/2024-05-01-a.md", "title: A", "2024-05-01", true},
      {{":filename"}, "go/2024-05-01-trip/index.fr.md", "title: A", "2024-05-01", true},
      {{":filename"}, "2024-05-01-go/a.md", "title: A", "", false},
      {{}, "2021/08/26/welcome.md", "title: W", "2021-08-26", true},
      {{}, "2021-08-26-welcome/index.md", "title: W", "2021-08-26", true},
      {{}, "2021/8/6-welcome.md", "title: W", "2021-08-06", true},
      {{}, "notes/2021-08-26-welcome.md", "title: W", "2021-08-26", true},
      {{}, "2021/08/26/welcome.md", "date: 2022-01-01", "2022-01-01", false},
      {{}, "2021/13/26/welcome.md", "title: W", "", false},
      {{}, "20210826-welcome.md", "title: W", "", false},
  };
  for (const auto& [sources, filename, keys, text, from_name] : cases) {
    // The checks below carry no message of their own, so the trace names the row that failed.
    SCOPED_TRACE(fmt::format("{} {}", filename, keys));
    // An empty list selects Docusaurus, so a Hugo row must name at least one source.
    ProjectConfig config{.preset = sources.empty() ? Preset::docusaurus : Preset::hugo};
    if (!sources.empty()) config.generator.date_sources["date"] = sources;
    const auto front_matter = parse_front_matter(fmt::format("---\n{}\n---\n", keys));
    const auto date = read_post_date(front_matter, filename, post_dating(config));
    EXPECT_EQ(date.text, text);
    EXPECT_EQ(date.from_file_name, from_name);
  }
  // The file's time, where the list names it and nothing before it dates the post.
  ProjectConfig timed{.preset = Preset::hugo};
  timed.generator.date_sources["date"] = {"date", ":filemodtime"};
  // The slashes build a calendar date, here 3 February 2025, and the hours are the time of day,
  // 04:00.
  const PostMoment modified{std::chrono::year(2025) / 2 / 3, std::chrono::hours(4)};
  // With empty front matter the "date" source yields nothing, so the list moves on to the time
  // passed in as the last argument.
  EXPECT_EQ(read_post_date({}, "a.md", post_dating(timed), modified).text, "2025-02-03T04:00");
  // The file's time is asked for only where the list names it; Hugo's default settings don't.
  EXPECT_TRUE(post_dating(timed).reads_file_time());
  EXPECT_FALSE(post_dating({.preset = Preset::hugo}).reads_file_time());
}

TEST(PostDates, AreWrittenInTheStyleOfTheOldValue) {
  // Each row holds the zone, the new moment, the old value and the expected text. A bare day stays
  // bare unless the old value is a full timestamp, when it becomes midnight with an offset. A
  // moment with a time gets seconds and an offset even over a bare old day. For a repeated or a
  // skipped hour, the offset from before the change is used: +02:00 in October, +01:00 in March.
  const std::array<const char*, 4> cases[] = {
      {"Europe/Paris", "2024-05-01", "2024-04-02t10:00", "2024-05-01"},
      {"Europe/Paris", "2024-05-01", "2024-04-02T10:00:00Z", "2024-05-01T00:00:00+02:00"},
      {"Europe/Paris", "2024-10-27T02:30", "", "2024-10-27T02:30:00+02:00"},  // The clocks repeat it.
      {"Europe/Paris", "2024-10-27T03:00", "", "2024-10-27T03:00:00+01:00"},
      {"Europe/Paris", "2024-03-31T02:30", "", "2024-03-31T02:30:00+01:00"},  // The clocks skip it.
      {"Europe/Paris", "2050-07-01T12:00", "", "2050-07-01T12:00:00+02:00"},
      {"America/St_Johns", "2024-01-01T09:30", "2023-01-01", "2024-01-01T09:30:00-03:30"},
  };
  for (auto [zone, moment, old_value, written] : cases) {
    // The offset written comes from the local zone, so the zone must be set before formatting.
    test::set_env("TZ", zone);
    EXPECT_EQ(format_date_like(parse_post_date(moment).value(), old_value), written);
  }
}

TEST(PostDates, AnArgumentWithAnOffsetIsTheInstantItNames) {
  test::set_env("TZ", "Europe/Paris");
  // Paris is at +02:00 in October and +01:00 in winter. So 23:30 at -01:00 on 31 December is 00:30
  // UTC on 1 January, which reads 01:30. Without an offset the clock time stays, and a bare day
  // stays bare. The last row would fall before year 1 once its offset is subtracted.
  const Case cases[] = {
      {"2026-10-16T09:00:00Z", "2026-10-16T11:00"},
      {" 2026-10-16T09:00:00+02:00 ", "2026-10-16T09:00"},
      {"2026-12-31T23:30:00.5-01:00", "2027-01-01T01:30"},
      {"2026-01-05 10:00:00 +0000", "2026-01-05T11:00"},
      {"2027-01-05T09:00Z", "2027-01-05T10:00"},  // Without seconds, as an assistant often writes it.
      {"2027-01-05T09:00+05:30", "2027-01-05T04:30"},
      {"2027-01-05 09:00-01:00", "2027-01-05T11:00"},
      {"2027-01-05T09:00+5", "none"},
      {"2026-10-16T09:00", "2026-10-16T09:00"},
      {"2026-10-16", "2026-10-16"},
      {"16.10.2026", "none"},
      {"4165-05-01T08:00:00Z", "none"},  // Beyond the clock: once an overflow.
      {"0001-01-01T00:00:00+23:59", "none"},
  };
  for (const auto& [text, moment] : cases) EXPECT_EQ(shown(parse_date_argument(text)), moment) << text;
  // Read as a post's date would be, the offset would be dropped and the clock time kept.
  for (const auto* text : {"2026-10-16T09:00Z", "2026-10-16 09:00:00+0000", "Oct 16 2026 09:00 +0000"}) {
    // Either a converted time or "none" passes; only the unconverted 09:00 fails.
    EXPECT_NE(shown(parse_date_argument(text)), "2026-10-16T09:00") << text;
  }
  // By 2 November the clocks have gone back, so 09:00 UTC is 10:00 here, not 11:00 as in October.
  // A publish time is a full local time, so a bare day becomes midnight.
  EXPECT_EQ(format_local_date_time(parse_publish_time_argument("2026-11-02T09:00:00Z").value()),
            "2026-11-02T10:00");
  EXPECT_EQ(format_local_date_time(parse_publish_time_argument(" 2026-11-02 ").value()), "2026-11-02T00:00");
  EXPECT_EQ(format_local_date_time(parse_publish_time_argument("2027-01-05T09:00Z").value()),
            "2027-01-05T10:00");
}

TEST(PostDates, TodayIsTheLocalDay) {
  // The clock is set in UTC: 23:30 on 8 March plus nine hours is 08:30 on 9 March, so a day taken
  // from UTC would be wrong.
  test::set_clock("2026-03-08T23:30:00");
  test::set_env("TZ", "Asia/Tokyo");
  EXPECT_EQ(base::format_date_time(platform::local_now(), "%a %b %-d, %H:%M (%B %Y)"),
            "Mon Mar 9, 08:30 (March 2026)");
}

}  // namespace
}  // namespace inkharbour
