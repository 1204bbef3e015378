/*
 * Checks the usage events kept on disk: when one may be written, what its line holds, and how
 * lines are taken for sending and dropped afterwards. Two files in one folder work together,
 * telemetry.json with the consent and the installation's id, and events.jsonl with one event per
 * line. The process holds state of its own besides, such as the snapshot of the environment and a
 * refusal that couldn't be saved, so the fixture resets it around each test. An event counts only
 * after the user was told or agreed, and taking a batch leaves its lines in the file until they
 * are dropped.
 */
#include "hearthframe/src/detail/usage_statistics.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <future>
#include <thread>

#include "base/text.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/process.h"
#include "tests/support/read_only.h"
#include "tests/support/registered_app.h"
#include "tests/support/fake_disk.h"
#include "tests/support/results.h"
#include "tests/support/sandbox.h"

namespace hearthframe {
namespace {

using namespace std::chrono_literals;
using platform::Path;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::MatchesRegex;
using testing::SizeIs;

// In the order usage_opt_out_vars returns them. The last name is made from the id of the fixture's
// app.
constexpr const char* kOptOuts[] = {"DISABLE_UPDATE_CHECK", "DO_NOT_TRACK", "TOVELUND_NO_TELEMETRY",
                                    "INKHARBOUR_NO_TELEMETRY"};

class UsageStatistics : public testing::Test {
 protected:
  UsageStatistics() {
    // A variable set on the computer that runs the tests would switch the counting off and fail
    // most of them.
    for (const char* name : kOptOuts) test::set_env(name, std::nullopt);
    reset_usage_process_state();
    // Even an empty snapshot has to be filled in, because until then the user counts as opted out.
    fill_env_snapshot({});
    test::set_clock("2026-12-15T08:30:05");
  }
  // The state belongs to the process and would otherwise leak into the next test.
  ~UsageStatistics() override { reset_usage_process_state(); }

  // A missing file gives an empty list. Blank lines are passed over, but a line that can't be
  // parsed is not: its value is asked for all the same.
  std::vector<UsageLine> stored_lines() const {
    std::vector<UsageLine> lines;
    const auto text = platform::read_text(events);
    if (!text) return lines;
    for (std::string_view line : base::lines(*text)) {
      if (!base::is_blank(line)) lines.push_back(parse_usage_line(line).value());
    }
    return lines;
  }
  std::vector<std::string> stored_names() const {
    std::vector<std::string> names;
    for (const UsageLine& line : stored_lines()) names.push_back(line.n);
    return names;
  }

  // The data id differs from the id on purpose, which shows that the folder is named after the
  // former and the opt-out variable after the latter.
  const test::RegisteredApp app{{.id = "inkharbour", .version = "0.1.61", .data_id = "vellum-quire"}};
  const Path folder = *platform::local_data_folder() / "tovelund/telemetry/vellum-quire";
  const Path events = folder / "events.jsonl";
  const Path state_file = folder / "telemetry.json";
  const uint64_t now = 1'797'323'405;  // 2026-12-15T08:30:05Z
};

TEST_F(UsageStatistics, TheEnvironmentSwitchesThemOff) {
  EXPECT_EQ(usage_opt_out_vars(), std::vector<std::string>(std::begin(kOptOuts), std::end(kOptOuts)));
  EXPECT_FALSE(usage_opted_out());
  // DISABLE_UPDATE_CHECK works by being set at all, even to 0 or nothing. DO_NOT_TRACK is read for
  // its meaning: 0, no, false and an empty value leave the counting on, whatever their case and
  // outer blanks.
  const std::vector<std::tuple<const char*, const char*, bool>> cases{
      {"DISABLE_UPDATE_CHECK", "0", true}, {"DISABLE_UPDATE_CHECK", "", true}, {"DO_NOT_TRACK", "0", false},
      {"DO_NOT_TRACK", "No", false},       {"DO_NOT_TRACK", " FALSE ", false}, {"DO_NOT_TRACK", "", false},
      {"DO_NOT_TRACK", "1", true},         {"DO_NOT_TRACK", "yes", true},      {"TOVELUND_NO_TELEMETRY", "on", true},
      {"INKHARBOUR_NO_TELEMETRY", "1", true},
  };
  for (const auto& [name, value, off] : cases) {
    test::set_env(name, value);
    EXPECT_EQ(usage_opted_out(), off) << name << "=" << value;
    // Cleared after each row, or a switch that is on would decide the rows after it.
    test::set_env(name, std::nullopt);
  }
}

TEST_F(UsageStatistics, TheApplicationsOwnSwitchIsNamedAfterIt) {
  const test::RegisteredApp other({.id = "my-app.pro"});
  // Letters become capitals, and the dash and the dot become underscores, as neither may stand in
  // a shell variable's name.
  EXPECT_EQ(usage_opt_out_vars().back(), "MY_APP_PRO_NO_TELEMETRY");
}

TEST_F(UsageStatistics, NothingCountsBeforeTheEnvironmentHasBeenLookedAt) {
  // Undoes the fixture's snapshot. Consent is given next, so the missing snapshot is the only
  // thing left to stop the event.
  reset_usage_process_state();
  set_usage_consent(true);
  EXPECT_TRUE(usage_opted_out());
  record_usage_event(UsageEvent::app_started());
  EXPECT_FALSE(platform::path_exists(events));

  fill_env_snapshot({{"DO_NOT_TRACK", "1"}});
  // Only the first filling counts; a later one reports false and changes nothing.
  EXPECT_FALSE(fill_env_snapshot({}));
  EXPECT_TRUE(usage_opted_out()) << "the snapshot stands in for a variable that is not set";
}

TEST_F(UsageStatistics, CountOnlyOnceTheUserWasToldOrAgreed) {
  EXPECT_EQ(usage_consent(), Consent::undecided);
  record_usage_event(UsageEvent::app_started());
  EXPECT_FALSE(platform::path_exists(events)) << "not informed yet";

  mark_usage_informed();
  EXPECT_TRUE(usage_enabled());
  // The first event that counts brings app_installed along ahead of it, and with it the id and the
  // first day. The app_started from before the notice is lost, not kept for later.
  record_usage_event(UsageEvent::update_offered("0.1.62"));
  const UsageState state = load_usage_state(folder);
  EXPECT_THAT(state.install_id, MatchesRegex("[0-9a-f]{32}"));
  EXPECT_EQ(state.first_seen, "2026-12-15");
  EXPECT_THAT(stored_names(), ElementsAre("app_installed", "update_offered"));
  EXPECT_EQ(stored_lines()[0].t, now);
  EXPECT_EQ(stored_lines()[1].t, now);
  EXPECT_EQ(stored_lines()[1].l, launch_id());
  EXPECT_EQ(stored_lines()[1].av, "0.1.61");
  EXPECT_EQ(stored_lines()[1].p, (std::map<std::string, std::string>{{"to", "0.1.62"}}));
  // The first 25 characters fix the order of the fields, with the name ahead of the time.
  EXPECT_EQ(test::read(events).substr(0, 25), R"({"n":"app_installed","t":)");
  // The exact text: an open consent is written as null, milestones are left out while there are
  // none, and no line break ends the file.
  EXPECT_EQ(test::read(state_file), "{\n  \"consent\": null,\n  \"informed\": true,\n  \"install_id\": \"" +
                                        state.install_id + "\",\n  \"first_seen\": \"2026-12-15\"\n}");

  set_usage_consent(true);
  EXPECT_EQ(usage_consent(), Consent::given);
  record_usage_event(UsageEvent::app_started());
  // Agreeing later doesn't count the installation a second time.
  EXPECT_THAT(stored_names(), ElementsAre("app_installed", "update_offered", "app_started"));

  set_usage_consent(false);
  EXPECT_EQ(usage_consent(), Consent::refused);
  // Refusing deletes the events not yet sent, while the installation's id stays in the state, as
  // the last check shows.
  EXPECT_FALSE(platform::path_exists(events));
  record_usage_event(UsageEvent::app_started());
  EXPECT_FALSE(platform::path_exists(events));
  EXPECT_EQ(load_usage_state(folder).install_id, state.install_id);
}

TEST_F(UsageStatistics, AgreedStillCountsNothingWhileSwitchedOff) {
  set_usage_consent(true);
  // The environment outranks the user's agreement.
  test::set_env("DO_NOT_TRACK", "1");
  record_usage_event(UsageEvent::app_started());
  EXPECT_FALSE(platform::path_exists(events));
}

TEST_F(UsageStatistics, AMilestoneCountsOnceWithTheDaysSinceTheFirstEvent) {
  set_usage_consent(true);
  record_usage_event(UsageEvent::app_started());
  // Five days and over fifteen hours after the first event. Only the dates are compared, so this
  // gives 5 days and is not rounded up to 6.
  test::set_clock("2026-12-20T23:59:00");
  record_usage_event(UsageEvent::milestone("tenth_post"));
  record_usage_event(UsageEvent::milestone("tenth_post"));
  EXPECT_THAT(stored_names(), ElementsAre("app_installed", "app_started", "tenth_post"));
  EXPECT_EQ(stored_lines()[2].p, (std::map<std::string, std::string>{{"days", "5"}}));
  // The state remembers the name, which is what keeps the second call from counting.
  EXPECT_EQ(load_usage_state(folder).milestones, std::vector<std::string>{"tenth_post"});
}

TEST_F(UsageStatistics, AVersionTravelsOnlyWhenItIsPlain) {
  // Up to 20 characters pass if they are letters, digits, dots or dashes. A longer or empty
  // version, or one with a blank or a plus, travels as "unknown", so free text can't slip into an
  // event.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"v2.0.0-beta.1", "v2.0.0-beta.1"}, {std::string(20, '1'), std::string(20, '1')},
      {std::string(21, '1'), "unknown"},  {"0.1 62", "unknown"},
      {"1.2.3+build", "unknown"},         {"", "unknown"},
  };
  for (const auto& [version, sent] : cases)
    EXPECT_EQ(usage_event_line(UsageEvent::update_clicked(version), 0).p.at("to"), sent) << version;
  // An event without properties has no p field at all.
  EXPECT_EQ(write_usage_line(usage_event_line(UsageEvent::app_started(), 7)),
            R"({"n":"app_started","t":7,"l":")" + launch_id() + R"(","av":"0.1.61"})");
}

TEST_F(UsageStatistics, StopsAddingOnceTheFileIsOverItsSize) {
  set_usage_consent(true);
  record_usage_event(UsageEvent::app_started());
  // Exactly at the limit one more event is still added, so the file may end up larger by a line.
  // The filler is line breaks, which the reading skips.
  test::write(events, std::string(kUsageEventsMaxBytes, '\n'));
  record_usage_event(UsageEvent::app_started());
  EXPECT_THAT(stored_names(), ElementsAre("app_started"));

  // One byte over the limit is enough to stop.
  test::write(events, std::string(kUsageEventsMaxBytes + 1, '\n'));
  record_usage_event(UsageEvent::app_started());
  EXPECT_THAT(stored_names(), ElementsAre());
}

/// A fresh event whose line is `bytes` long.
UsageLine line_of(size_t bytes, uint64_t at) {
  // Measures the line with an empty name and fills the rest with e's. With a ten-digit time the
  // empty line takes 76 bytes, so 80 gives a name of four letters. A length below that of the
  // empty line would wrap around in the unsigned subtraction.
  UsageLine line{.n = "", .t = at, .l = std::string(32, 'a'), .av = "0.1.61"};
  line.n = std::string(bytes - write_usage_line(line).size(), 'e');
  return line;
}

TEST_F(UsageStatistics, ABatchHoldsAtMost4000Bytes) {
  set_usage_consent(true);
  // Creates the installation's id, without which no batch is given out. The rewriting below then
  // replaces the lines this call stored.
  record_usage_event(UsageEvent::app_started());
  const std::string install_id = load_usage_state(folder).install_id;

  test::must(rewrite_usage_lines(folder, std::vector<UsageLine>(250, line_of(80, now))));
  const auto batch = take_usage_events(folder, now);
  ASSERT_TRUE(batch);
  // Fifty lines of 80 bytes are 4,000 bytes before anything separates them. Counting a line break
  // for each, 49 lines take 3,969 bytes and a fiftieth would make 4,050.
  EXPECT_THAT(batch->lines, SizeIs(49));
  EXPECT_EQ(batch->install_id, install_id);

  // A line that is too long by itself goes out alone; if it were held back, it would block those
  // behind it.
  test::must(rewrite_usage_lines(folder, {line_of(5000, now), line_of(80, now)}));
  EXPECT_THAT(take_usage_events(folder, now)->lines, ElementsAre(line_of(5000, now)));
}

TEST_F(UsageStatistics, StaleAndBrokenLinesLeaveTheFile) {
  set_usage_consent(true);
  record_usage_event(UsageEvent::app_started());
  // Exactly seven days old still counts as fresh, eight days is too old.
  const UsageLine fresh = line_of(80, now - 7 * 86'400);
  // In order: a stale line, one with a name of the wrong type, a blank one, and a fresh one with a
  // Windows line end.
  test::write(events, write_usage_line(line_of(80, now - 8 * 86'400)) + "\n{\"n\":1}\n\n" +
                          write_usage_line(fresh) + "\r\n");
  EXPECT_THAT(take_usage_events(folder, now)->lines, ElementsAre(fresh));
  // Taking a batch also cleans the file, but the fresh line stays in it until it is dropped as
  // sent.
  EXPECT_EQ(test::read(events), write_usage_line(fresh) + "\n");

  // Asking for more lines than there are is allowed, and a file left without lines is removed.
  drop_sent_usage_events(folder, 5);
  EXPECT_FALSE(platform::path_exists(events));
  EXPECT_EQ(take_usage_events(folder, now), std::nullopt);
}

TEST_F(UsageStatistics, DroppingTakesTheOldestFirst) {
  // The times lie far in the past, yet the third line survives: dropping goes by position in the
  // file and doesn't sort out stale lines.
  test::must(rewrite_usage_lines(folder, {line_of(80, 1), line_of(81, 2), line_of(82, 3)}));
  drop_sent_usage_events(folder, 2);
  EXPECT_THAT(stored_lines(), ElementsAre(line_of(82, 3)));
}

TEST_F(UsageStatistics, EventsWithoutAnInstallationWaitForOne) {
  // No state file exists yet, so the batch would have no installation to name. The line isn't
  // lost, as it leads the three taken below.
  test::must(rewrite_usage_lines(folder, {line_of(80, now)}));
  EXPECT_EQ(take_usage_events(folder, now), std::nullopt);

  set_usage_consent(true);
  record_usage_event(UsageEvent::app_started());
  const auto batch = take_usage_events(folder, now);
  EXPECT_THAT(batch->lines, SizeIs(3));
  EXPECT_EQ(batch->lines[1].n, "app_installed");
}

TEST_F(UsageStatistics, ReadsTheStateStrictly) {
  // A key given twice makes the whole state unreadable, so even the valid "informed" is not taken
  // over.
  test::write(state_file, R"({"consent": true, "consent": true, "informed": true})");
  EXPECT_EQ(load_usage_state(folder), UsageState{});
  // Keys that are left out keep their defaults.
  test::write(state_file, R"({"consent": false})");
  EXPECT_EQ(load_usage_state(folder), UsageState{.consent = false});
  // A number is not accepted for a yes or no.
  test::write(state_file, R"({"informed": 1})");
  EXPECT_EQ(load_usage_state(folder), UsageState{});
}

TEST_F(UsageStatistics, AStateFileThatCannotBeReadIsReplacedOnlyByTheUsersAnswer) {
  const std::string broken = R"({"consent": true, "informed": "yes"})";
  test::write(state_file, broken);
  // Writing here would replace the unreadable file with defaults and wipe out whatever answer it
  // held, so the notice is not saved and the event not counted.
  mark_usage_informed();
  record_usage_event(UsageEvent::app_started());
  EXPECT_EQ(test::read(state_file), broken);
  EXPECT_FALSE(platform::path_exists(events));

  // An explicit answer settles the question and may overwrite the file. Nothing of the old content
  // is carried over.
  set_usage_consent(false);
  EXPECT_EQ(load_usage_state(folder), UsageState{.consent = false});
}

TEST_F(UsageStatistics, ARefusalThatCannotBeSavedSaysWhyAndStillHoldsForTheRun) {
  mark_usage_informed();
  record_usage_event(UsageEvent::app_started());
  {
    // Keeps the new state from being written. The error has to name the file, so that the user can
    // find the cause.
    const test::ReadOnlyFolder read_only(folder);
    const auto refused = set_usage_consent(false);
    ASSERT_FALSE(refused);
    EXPECT_THAT(refused.error().full(), HasSubstr("telemetry.json"));
  }
  // The answer is held in memory for this run, although the file still says otherwise.
  EXPECT_EQ(usage_consent(), Consent::refused);
  EXPECT_FALSE(usage_enabled());
  record_usage_event(UsageEvent::update_offered("0.1.62"));
  EXPECT_THAT(stored_names(), ElementsAre("app_installed", "app_started"));

  // Stands in for a new start of the program, where only the file counts.
  reset_usage_process_state();
  EXPECT_EQ(usage_consent(), Consent::undecided) << "the next run asks again";
}

TEST_F(UsageStatistics, WaitsForAnotherProcessChangingTheFiles) {
  set_usage_consent(true);
  record_usage_event(UsageEvent::app_started());
  // Another window drops the two events it has sent: it reads the file, and writes what is left once
  // ours waits for it.
  const Path held = test::sandbox() / "held";
  const Path release = test::sandbox() / "release";
  // Holds the lock file and copies all from the third line on, leaving out app_installed and
  // app_started. It then signals by creating one file, waits for another, and only at the end puts
  // the copy in place. An event added to the old file in between would vanish with it.
  const std::string other = fmt::format(
      "cd {} && flock telemetry.lock sh -c 'tail -n +3 events.jsonl >events.new; touch {}; "
      "until [ -e {} ]; do sleep 0.01; done; mv events.new events.jsonl'",
      platform::shell_quoted(folder.string()), platform::shell_quoted(held.string()),
      platform::shell_quoted(release.string()));
  auto dropping = std::async(std::launch::async, [&] { return platform::run_shell(other, test::sandbox()); });
  // Waits up to ten seconds for the other process to have the lock and its copy.
  for (int i = 0; i < 1000 && !platform::path_exists(held); ++i) std::this_thread::sleep_for(10ms);
  // Set up before our own recording starts, so that its taking of the lock is the one seen.
  test::WatchedLocks locks;
  auto mine = std::async(std::launch::async, [] { record_usage_event(UsageEvent::update_offered("0.1.62")); });
  // The other process is released only once ours is known to wait; otherwise the test could pass
  // without the two ever meeting.
  EXPECT_EQ(locks.next(), test::WatchedLocks::Taking::after_waiting);
  test::write(release, "");
  mine.get();
  ASSERT_TRUE(test::must(dropping.get()).succeeded());
  // Ours was written after the exchange of the files, so it survives and the two sent events stay
  // gone.
  EXPECT_THAT(stored_names(), ElementsAre("update_offered"));
}

TEST_F(UsageStatistics, NeedAFolderForTheirFiles) {
  // The data folder is found through these two variables, so without both there is no place for
  // the files. The fixture has worked out its own paths before this.
  test::set_env("HOME", std::nullopt);
  test::set_env("XDG_DATA_HOME", std::nullopt);
  EXPECT_EQ(usage_dir(), std::nullopt);
  set_usage_consent(true);
  record_usage_event(UsageEvent::app_started());
  // Without a folder the agreement isn't remembered, not even for this run.
  EXPECT_EQ(usage_consent(), Consent::undecided);
  EXPECT_THAT(test::files_in(test::sandbox()), ElementsAre()) << "nothing below the current folder";

  hearthframe::unregister_app();
  EXPECT_EQ(usage_dir(), std::nullopt);
}

TEST(UsageDates, CountDaysAndWriteUtcTimes) {
  EXPECT_EQ(days_from_date("1970-01-01"), 0);
  EXPECT_EQ(days_from_date("2026-12-20").value() - days_from_date("2026-12-15").value(), 5);
  // 2024 is a leap year, so the 29th of February lies between the two dates.
  EXPECT_EQ(days_from_date("2024-03-01").value() - days_from_date("2024-02-28").value(), 2);
  EXPECT_EQ(days_from_date("1969-12-31"), -1);
  EXPECT_EQ(days_from_date("+2026-01-01"), days_from_date("2026-01-01"));
  for (const char* text : {"2026-12", "2026-xx-01", "", "2026-01-01x"}) EXPECT_EQ(days_from_date(text), std::nullopt);
  EXPECT_EQ(days_from_date("2024-03-01").value() - days_from_date("2024-02-29").value(), 1);
  // Each part has to fit the calendar, including the length of the month in that year. The last
  // day is 2 to the power of 32 plus 1, which would pass as day 1 if it were cut to 32 bits.
  for (const char* impossible : {"2026-02-30", "2025-02-29", "2026-13-01", "2026-04-31", "2026-00-10", "2026-01-00",
                                 "99999-01-01", "2026-01-4294967297"}) {
    EXPECT_EQ(days_from_date(impossible), std::nullopt) << impossible;
  }
  EXPECT_EQ(utc_timestamp(1'797'323'405), "2026-12-15T08:30:05Z");
  EXPECT_EQ(utc_date(0), "1970-01-01");
}

}  // namespace
}  // namespace hearthframe
