/*
 * Runs the banners in a headless page against local servers and checks updates, notices and usage
 * statistics together. A page looks for an update 3 s after its start, for a notice at 4 s and
 * sends usage counts at 10 s, then every 300 s. Two clocks are in play: page.advance moves the
 * page's timers, while test::set_clock sets the time of day, which stands still between calls.
 * Events wait in events.jsonl until the maker's server accepts them, so that file shows what is
 * still unsent.
 */
#include "hearthframe/src/ui/banners.h"

#include <gmock/gmock.h>

#include <future>
#include <thread>

#include "base/crypto.h"
#include "base/encoding.h"
#include "base/json.h"
#include "base/text.h"
#include "hearthframe/src/detail/notices.h"
#include "hearthframe/src/detail/update_install.h"
#include "hearthframe/src/detail/usage_statistics.h"
#include "hearthframe/src/restart_guard.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/process.h"
#include "tests/support/fake_server.h"
#include "tests/support/read_only.h"
#include "tests/support/recorded_program.h"
#include "tests/support/registered_app.h"
#include "tests/support/results.h"
#include "tests/support/sandbox.h"
#include "webui/headless/headless_host.h"
#include "webui/webui.h"

namespace hearthframe {
namespace {

using namespace std::chrono_literals;
using namespace webui;
using platform::Path;
using testing::AllOf;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;
using testing::StartsWith;

/// The maker's site, with its manifest, notices and usage ping, and the downloads on a TLS server of their own.
class BannersTest : public testing::Test {
 protected:
  // The members below are built before this body runs, so the servers can already give their
  // addresses. The usage state belongs to the process, so it is reset here and in the destructor
  // to keep one test from leaking into the next.
  BannersTest() {
    // Opt-out variables from the surrounding environment would silence the very requests these
    // tests wait for.
    for (const char* name : {"DISABLE_UPDATE_CHECK", "DO_NOT_TRACK", "TOVELUND_NO_TELEMETRY", "INKHARBOUR_NO_TELEMETRY"})
      test::set_env(name, std::nullopt);
    test::set_env("TOVELUND_SITE_URL", maker.url());
    test::set_env("TOVELUND_UPDATE_URL", maker.url("/latest.json"));
    test::set_env("TOVELUND_PING_URL", maker.url("/ping"));
    // Lets the download accept the self-signed certificate of the local server.
    test::set_env("CURL_CA_BUNDLE", downloads.certificate_file());
    test::set_clock("2026-12-15T08:30:05");
    reset_usage_process_state();
    downloads.on("GET", "/inkharbour-0.1.62.tar.gz", test::Reply{.body = tarball});
    maker.on("GET", "/ping", test::Reply{.status = 204});
  }
  ~BannersTest() override { reset_usage_process_state(); }

  // Publishes a manifest for Linux, replacing the one before. The file name doesn't follow the
  // version, so an offer of 0.1.63 still points to the 0.1.62 archive unless told otherwise.
  void offer(const std::string& version, const std::string& sha256, const std::string& file = "inkharbour-0.1.62.tar.gz") {
    maker.on("GET", "/latest.json",
             test::Reply{.body = base::compact_json(base::Json{
                             {"version", version},
                             {"platforms", {{"linux", {{"tarball", {{"url", downloads.url("/" + file)}, {"sha256", sha256}}}}}}}})});
  }

  // Matches by prefix, query included, and keeps the order in which the requests came.
  std::vector<std::string> asked(const std::string& path) const {
    std::vector<std::string> targets;
    for (const auto& request : maker.requests()) {
      if (request.target.starts_with(path)) targets.push_back(request.target);
    }
    return targets;
  }

  /// The bodies of the usage pings so far.
  std::vector<base::Json> pings() const {
    std::vector<base::Json> bodies;
    for (const std::string& target : asked("/ping?")) {
      // The batch is the last parameter, in URL-safe base64 without padding. The two swapped
      // characters and the padding are put back before decoding: 10 characters get (4 - 2) % 4 = 2
      // signs, 12 get (4 - 0) % 4 = 0.
      std::string code = target.substr(target.find("b=") + 2);
      code = base::replace_all(base::replace_all(code, "-", "+"), "_", "/");
      code.append((4 - code.size() % 4) % 4, '=');
      bodies.push_back(base::parse_json(test::must(base::base64_decode(code))).value());
    }
    return bodies;
  }

  std::vector<std::string> stored_events() const {
    std::vector<std::string> names;
    // No file reads as no events. Each line has to parse, since the result is used unchecked.
    const std::string text = platform::read_text(*usage_dir() / "events.jsonl").value_or("");
    for (std::string_view line : base::lines(text)) names.push_back(parse_usage_line(line)->n);
    return names;
  }

  // Members are initialized in this order, and digest reads tarball just as app reads
  // program_folder, so neither pair may be swapped.
  const std::string tarball = "the new version";
  const std::string digest = base::hex_encode(base::sha256(tarball));
  test::FakeServer maker;
  test::FakeServer downloads{test::Transport::self_signed_tls};
  const Path program_folder = test::make_folder("opt/inkharbour", {{"inkharbour", ""}, {"uninstall.sh", ""}});
  const test::RegisteredApp app{{.id = "inkharbour",
                                 .name = "Inkharbour",
                                 .version = "0.1.61",
                                 .data_id = "vellum-quire",
                                 .http = test::send_request,
                                 .program = program_folder / "inkharbour"}};
};

TEST_F(BannersTest, OfferAnUpdateThreeSecondsAfterTheStart) {
  offer("0.1.62", digest);
  HeadlessHost page(component(Banners, {}));
  // 2.9 s and then 0.1 s pin the delay to 3 s from below and above.
  page.advance(2900ms);
  EXPECT_FALSE(page.has(".hearth-banners > .hearth-banner"));
  page.advance(100ms);

  const Element banner = page.find(".hearth-banners > .hearth-banner[role=status]");
  EXPECT_EQ(banner.find(".hearth-banner-text").text(), "Inkharbour 0.1.62 is available (you have 0.1.61).");
  EXPECT_EQ(banner.find(".hearth-banner-text > strong").text(), "0.1.62");
  EXPECT_THAT(banner.texts("button"), ElementsAre("Install & restart", "×"));
  EXPECT_EQ(banner.find_text("Install & restart").attribute("title"),
            "Download 0.1.62, check it, install it in place of this version and restart Inkharbour");
  EXPECT_EQ(banner.find(".hearth-banner-close").attribute("title"), "Hide until the next launch");
  EXPECT_EQ(banner.find(".hearth-banner-close").attribute("aria-label"), "Hide the update notice");
  EXPECT_THAT(asked("/latest.json"), SizeIs(1));
  // The first request is the manifest's, as notices and pings come later.
  EXPECT_EQ(maker.requests()[0].header("user-agent"), "inkharbour/0.1.61 (updater)");
}

TEST_F(BannersTest, OfferALinkForWhatCannotBeInstalledInPlace) {
  test::RecordedProgram browser("xdg-open");
  offer("v0.2.0", "");
  HeadlessHost page(component(Banners, {}));
  page.advance(3s);
  EXPECT_EQ(page.find(".hearth-banner-text").text(), "Inkharbour v0.2.0 is available (you have 0.1.61).");
  // A plain link carries no title, unlike the install button, which explains what it will do.
  const Element link = page.find_text("Download");
  EXPECT_EQ(link.attribute("title"), std::nullopt);
  link.click();
  // The download address gets a marker added before it goes to the browser.
  EXPECT_THAT(browser.next_start(), ElementsAre(downloads.url("/inkharbour-0.1.62.tar.gz?src=updater")));
  EXPECT_TRUE(page.has(".hearth-banner-text")) << "the offer stays";
  EXPECT_THAT(stored_events(), ElementsAre("app_installed", "update_offered", "update_clicked"));
}

TEST_F(BannersTest, OfferAVersionOncePerRunAndLookAgainDaily) {
  offer("0.1.62", digest);
  // A refused ping keeps the events in the file, so they can be counted at the end.
  maker.on("GET", "/ping", test::Reply{.status = 500});
  HeadlessHost page(component(Banners, {}));
  page.advance(3s);
  page.find(".hearth-banner-close").click();
  EXPECT_FALSE(page.has(".hearth-banners > .hearth-banner"));

  // The last look was at 08:30:05 the day before, 23 h 29 min 55 s ago. The hourly timer fires but
  // must not ask. At 08:31:00 it is 24 h and 55 s, and it does.
  test::set_clock("2026-12-16T08:00:00");
  page.advance(3600s);
  EXPECT_THAT(asked("/latest.json"), SizeIs(1)) << "not a day yet";
  test::set_clock("2026-12-16T08:31:00");
  page.advance(3600s);
  EXPECT_THAT(asked("/latest.json"), SizeIs(2));
  EXPECT_FALSE(page.has(".hearth-banners > .hearth-banner")) << "the same version again";

  offer("0.1.63", digest);
  // The time now lies before the last look. Waiting for a full day to pass would stop the checks
  // for over two weeks, so a clock behind the last look makes one due.
  test::set_clock("2026-12-01T00:00:00");
  page.advance(3600s);
  EXPECT_THAT(asked("/latest.json"), SizeIs(3)) << "a clock put back";
  EXPECT_THAT(page.find(".hearth-banner-text > strong").text(), "0.1.63");
  // Three looks but two offers: seeing 0.1.62 a second time adds no event.
  EXPECT_THAT(stored_events(), ElementsAre("app_installed", "update_offered", "update_offered"));
}

TEST_F(BannersTest, ShowTheInstallAndWhyItFailed) {
  // The server has no reply for this archive, so the download ends in a 404.
  offer("0.1.62", digest, "gone.tar.gz");
  HeadlessHost page(component(Banners, {}));
  page.advance(3s);
  // Holding the background jobs freezes the download at its start. Without that, the progress text
  // could be gone before it is read.
  page.hold_jobs();
  page.find_text("Install & restart").click();
  EXPECT_EQ(page.find(".hearth-banner-text").text(), "Downloading Inkharbour 0.1.62… 0.0 MB");
  EXPECT_FALSE(page.has(".hearth-banners button"));

  page.release_jobs();
  page.advance(200ms);
  const std::string text = page.find(".hearth-banner-text").text();
  EXPECT_THAT(text, StartsWith("Couldn't install Inkharbour 0.1.62: the download failed ("));
  EXPECT_THAT(text, HasSubstr("404"));
  EXPECT_THAT(page.texts(".hearth-banners button"), ElementsAre("Install & restart", "×"));
  EXPECT_FALSE(page.window_closed());

  // A second try must replace the failure with the progress text again.
  page.hold_jobs();
  page.find_text("Install & restart").click();
  EXPECT_THAT(page.find(".hearth-banner-text").text(), StartsWith("Downloading "));
  page.release_jobs();
}

TEST_F(BannersTest, WaitForWorkThatMustNotBeCutOff) {
  offer("0.1.62", digest);
  HeadlessHost page(component(Banners, {}));
  page.advance(3s);
  // Kept in a variable to the end of the test, so the work counts as unfinished through the whole
  // wait.
  const RestartGuard publishing = hold_off_restart();
  page.find_text("Install & restart").click();
  page.advance(200ms);
  EXPECT_EQ(page.find(".hearth-banner-text").text(), "Installing Inkharbour 0.1.62: it restarts in a moment.");
  // 200 ms + 29'800 ms make 30 s since the click, and the banner still waits. The next 200 ms take
  // it past the limit.
  page.advance(29800ms);
  EXPECT_THAT(page.find(".hearth-banner-text").text(), StartsWith("Installing "));

  page.advance(200ms);
  EXPECT_EQ(page.find(".hearth-banner-text").text(),
            "Couldn't install Inkharbour 0.1.62: the app was still busy after 30 s; try again once its work is done.");
  EXPECT_FALSE(page.window_closed());
  // Giving up also removes the downloaded files. Without a record of the install, the next start
  // has no failed update to report.
  EXPECT_FALSE(platform::path_exists(update_download_folder("inkharbour", "0.1.62")));
  EXPECT_FALSE(platform::path_exists(*update_record_path())) << "the install was not started";
}

TEST_F(BannersTest, ShowAnEarlierFailedUpdateWithTheNextOffer) {
  // The first line is the version and the second the reason. The banner puts its own full stop
  // after the reason.
  test::write(*update_record_path(), "0.1.62\nthe setup stopped with code 2\n");
  offer("0.1.62", digest);
  HeadlessHost page(component(Banners, {}));
  // The record alone shows nothing; it waits for the offer that lets the user try again.
  EXPECT_FALSE(page.has(".hearth-banners > .hearth-banner"));
  page.advance(3s);
  EXPECT_EQ(page.find(".hearth-banner-text").text(), "Couldn't install Inkharbour 0.1.62: the setup stopped with code 2.");
  // The record is removed once shown, so the same failure isn't reported at each start.
  EXPECT_FALSE(platform::path_exists(*update_record_path()));
}

TEST_F(BannersTest, ShowTheMakersNoticeBelowTheUpdate) {
  test::RecordedProgram browser("xdg-open");
  offer("0.1.62", "");
  maker.on("GET", "/downloads/notice.json",
           test::Reply{.body = R"({"id": "n1", "text": "<b>{app}</b> news", "url": "https://maker.example/news"})"});
  // The child is there to show the order: update, notice, then the caller's own content.
  HeadlessHost page(component(Banners, {.children = span(cls("child"), "child")}));
  page.advance(3s);
  EXPECT_FALSE(page.has(".hearth-notice"));
  page.advance(1s);

  EXPECT_THAT(page.texts(".hearth-banners > *"), ElementsAre(HasSubstr("is available"), HasSubstr("news"), "child"));
  const Element notice = page.find(".hearth-banners > .hearth-banner.hearth-notice[role=status]");
  // The {app} mark is replaced by the name, while the tags stay visible as text: a notice can't
  // bring markup into the page.
  EXPECT_EQ(notice.find(".hearth-banner-text").text(), "<b>Inkharbour</b> news");
  notice.find_text("Open").click();
  EXPECT_THAT(browser.next_start(), ElementsAre("https://maker.example/news"));
  EXPECT_EQ(notice.find(".hearth-banner-close").attribute("title"), "Don't show this message again");
  EXPECT_EQ(notice.find(".hearth-banner-close").attribute("aria-label"), "Dismiss the message");

  notice.find(".hearth-banner-close").click();
  EXPECT_FALSE(page.has(".hearth-notice"));
  EXPECT_THAT(load_dismissed_notices(), ElementsAre("n1"));
  // The notice for this one application is asked for first, and the general one after it has no
  // answer.
  EXPECT_THAT(asked("/downloads/"), ElementsAre("/downloads/inkharbour/notice.json", "/downloads/notice.json"));
}

TEST_F(BannersTest, ANoticeLinkNeedsAnAddress) {
  // link_text names the button, but without an address there is nothing to open, so just the cross
  // is left.
  maker.on("GET", "/downloads/inkharbour/notice.json", test::Reply{.body = R"({"id": "n", "text": "t", "link_text": "Read"})"});
  HeadlessHost page(component(Banners, {}));
  page.advance(4s);
  EXPECT_THAT(page.texts(".hearth-notice button"), ElementsAre("×"));
}

TEST_F(BannersTest, AskAboutUsageStatisticsAtOnce) {
  HeadlessHost page(component(Banners, {}));
  const Element consent = page.find("body > .hearth-banner.hearth-consent[role=status]");
  EXPECT_EQ(consent.find(".hearth-banner-text > strong").text(), "Inkharbour shares anonymous usage statistics. ");
  EXPECT_EQ(consent.find(".hearth-banner-text").text(),
            "Inkharbour shares anonymous usage statistics. Whether it is installed and opened, and its version and "
            "operating system — never your files, data, accounts or anything you type.");
  // Showing the banner is what marks the user as informed, before any button is pressed.
  EXPECT_TRUE(load_usage_state(*usage_dir()).informed);
  consent.find_text("Turn off").click();
  EXPECT_FALSE(page.has(".hearth-consent"));
  EXPECT_EQ(usage_consent(), Consent::refused);

  // A second page stands for the next window and must find the stored answer.
  const HeadlessHost again(component(Banners, {}));
  EXPECT_FALSE(again.has(".hearth-consent")) << "answered";
}

TEST_F(BannersTest, SayWhenTheRefusalCouldNotBeSaved) {
  HeadlessHost page(component(Banners, {}));
  // Puts an event in the file, so there is something to send and later something to delete.
  record_usage_event(UsageEvent::update_offered("0.1.62"));
  {
    // The folder is read-only within this block alone, so the first refusal can't be saved and the
    // second one can.
    const test::ReadOnlyFolder read_only(*usage_dir());
    page.find_text("Turn off").click();
  }
  const Element consent = page.find(".hearth-consent");
  EXPECT_THAT(consent.find(".hearth-banner-text").text(),
              AllOf(StartsWith("Couldn't save that usage statistics are off: "), HasSubstr("telemetry.json"),
                    EndsWith(". This window sends none until it closes, and you'll be asked again when "
                             "Inkharbour next starts.")));
  EXPECT_THAT(consent.texts("button"), ElementsAre("OK", "Turn off"));
  // Ten seconds is when counts normally go out. The refusal must hold in this window though it was
  // not saved.
  page.advance(10s);
  EXPECT_THAT(asked("/ping"), IsEmpty()) << "nothing is sent";

  consent.find_text("Turn off").click();
  EXPECT_FALSE(page.has(".hearth-consent"));
  EXPECT_EQ(load_usage_state(*usage_dir()).consent, false);
  // A saved refusal also deletes the events collected so far.
  EXPECT_FALSE(platform::path_exists(*usage_dir() / "events.jsonl"));
}

TEST_F(BannersTest, SendOneBatchAtATimeAmongAllTheWindows) {
  // Consent is given before the page opens, so its start is counted as well.
  test::must(set_usage_consent(true));
  // Another window is sending a batch.
  const Path held = test::sandbox() / "held";
  // The shell takes the same lock file as the app and keeps it until a file named release appears.
  // Both names are relative to the sandbox it runs in.
  const std::string other = "flock " + platform::shell_quoted((*usage_dir() / "ping.lock").string()) +
                            " sh -c 'touch held; until [ -e release ]; do sleep 0.02; done'";
  auto sending = std::async(std::launch::async, [&] { return platform::run_shell(other, test::sandbox()); });
  // Waits up to 1000 × 10 ms = 10 s for the lock to be taken. Without this the page could get
  // there first.
  for (int i = 0; i < 1000 && !platform::path_exists(held); ++i) std::this_thread::sleep_for(10ms);

  HeadlessHost page(component(Banners, {}));
  page.advance(10s);
  page.advance(500ms);
  EXPECT_THAT(asked("/ping"), IsEmpty()) << "its turn";
  // Must be written before the test can end: a future from std::async waits in its destructor for
  // its task, and this one runs until the file exists.
  test::write(test::sandbox() / "release", "");
  ASSERT_TRUE(test::must(sending.get()).succeeded());
  // The page tries again on its own soon after the lock is free and doesn't wait for the next
  // five-minute round.
  page.advance(100ms);
  ASSERT_THAT(pings(), SizeIs(1));
  // No manifest is set up here, so there is no offer among the events: they are the installation
  // and the start.
  EXPECT_THAT(pings()[0]["events"], SizeIs(2));
  EXPECT_THAT(stored_events(), IsEmpty());
}

TEST_F(BannersTest, SendTheCountsTenSecondsAfterTheStartAndThenEveryFiveMinutes) {
  offer("0.1.62", "");
  // The first ping is turned down, to see that the same events are sent again.
  maker.on("GET", "/ping", test::Reply{.status = 500});
  HeadlessHost page(component(Banners, {}));
  page.find_text("OK").click();
  page.advance(9999ms);
  EXPECT_THAT(asked("/ping"), IsEmpty());
  page.advance(1ms);

  ASSERT_THAT(pings(), SizeIs(1));
  const base::Json body = pings()[0];
  std::vector<std::string> keys;
  for (const auto& [key, value] : body.items()) keys.push_back(key);
  EXPECT_THAT(keys, ElementsAre("app", "arch", "events", "install_id", "os", "sent_at", "v"));
  EXPECT_EQ(body["app"], "inkharbour");
  EXPECT_EQ(body["arch"], platform::machine_architecture());
  EXPECT_EQ(body["os"], "linux");
  EXPECT_EQ(body["sent_at"], "2026-12-15T08:30:05Z");
  EXPECT_EQ(body["v"], 1);
  EXPECT_EQ(body["install_id"], load_usage_state(*usage_dir()).install_id);
  // The start came before the user was told, so it was not counted.
  EXPECT_EQ(base::compact_json(body["events"]),
            R"([{"av":"0.1.61","l":")" + launch_id() + R"(","n":"app_installed","t":1797323405},)" +
                R"({"av":"0.1.61","l":")" + launch_id() + R"(","n":"update_offered","p":{"to":"0.1.62"},"t":1797323405}])");
  EXPECT_EQ(maker.requests().back().header("user-agent"), "inkharbour/0.1.61 (telemetry)");
  EXPECT_THAT(stored_events(), SizeIs(2)) << "kept, as the maker did not take them";

  maker.on("GET", "/ping", test::Reply{.status = 200});
  // 299 s and then 1 s pin the interval to five minutes.
  page.advance(299s);
  EXPECT_THAT(pings(), SizeIs(1));
  page.advance(1s);
  EXPECT_THAT(pings(), SizeIs(2));
  EXPECT_EQ(pings()[1]["events"], body["events"]);
  EXPECT_THAT(stored_events(), IsEmpty());
}

TEST_F(BannersTest, SendABacklogInBatchesOfAtMost4000Bytes) {
  // The ping address has a query of its own, so the batch has to be joined to it with & and not
  // with a second question mark.
  test::set_env("TOVELUND_PING_URL", maker.url("/ping?k=1"));
  set_usage_consent(true);
  fill_env_snapshot({});
  // The installation is recorded now and then overwritten by the backlog, so the page adds just
  // its start: 450 + 1 = 451 events.
  record_usage_event(UsageEvent::app_installed());
  std::vector<UsageLine> backlog;
  for (int i = 0; i < 450; ++i) {
    UsageLine line{.n = "", .t = usage_clock(), .l = std::string(32, 'a'), .av = "0.1.61"};
    // The name is padded by what the line with an empty name lacks, which makes each line exactly
    // 100 bytes.
    line.n = std::string(100 - write_usage_line(line).size(), 'e');
    backlog.push_back(line);
  }
  test::must(rewrite_usage_lines(*usage_dir(), backlog));

  HeadlessHost page(component(Banners, {}));
  page.advance(10s);
  const auto sent = asked("/ping?k=1&b=");
  // 40 lines would fill 4000 bytes before any separator, so a batch holds 39. One round sends ten
  // batches, 390 of the 451 events, and leaves 61.
  ASSERT_THAT(sent, SizeIs(10));
  for (const auto& body : pings()) EXPECT_THAT(body["events"], SizeIs(39));
  EXPECT_THAT(stored_events(), SizeIs(61)) << "60 of the backlog and the start";
  page.advance(300s);
  // The next round needs two more batches, 39 + 22 = 61.
  EXPECT_THAT(pings(), SizeIs(12));
  EXPECT_THAT(stored_events(), IsEmpty());
}

TEST_F(BannersTest, DoNothingWhenUpdatesAreSwitchedOff) {
  test::set_env("DISABLE_UPDATE_CHECK", "");
  offer("0.1.62", digest);
  maker.on("GET", "/downloads/notice.json", test::Reply{.body = R"({"id": "n1", "text": "news"})"});
  HeadlessHost page(component(Banners, {.children = span("child")}));
  // Long enough for the update, the notice, the first ping at 10 s and the second at 310 s, had
  // they been on.
  page.advance(400s);
  EXPECT_EQ(page.find(".hearth-banners").text(), "child");
  EXPECT_FALSE(page.has(".hearth-banner"));
  EXPECT_THAT(maker.requests(), IsEmpty());
}

TEST_F(BannersTest, WithoutUsageCountNothingButStillOfferUpdates) {
  offer("0.1.62", "");
  // Declared before the page, because its handlers write to them by reference.
  std::vector<std::string> offered, clicked;
  test::RecordedProgram browser("xdg-open");
  HeadlessHost page(component(Banners, {.update_handler = [&](std::string version) { offered.push_back(version); },
                                        .update_click_handler = [&](std::string version) { clicked.push_back(version); },
                                        .usage_switch = false}));
  EXPECT_FALSE(page.has(".hearth-consent"));
  page.advance(400s);
  page.find_text("Download").click();
  browser.next_start();
  EXPECT_THAT(offered, ElementsAre("0.1.62"));
  EXPECT_THAT(clicked, ElementsAre("0.1.62"));
  EXPECT_THAT(asked("/ping"), IsEmpty());
  EXPECT_FALSE(platform::path_exists(*usage_dir() / "events.jsonl"));
}

}  // namespace
}  // namespace hearthframe
