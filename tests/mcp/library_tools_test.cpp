/*
 * Runs the library's MCP tools against a sandboxed library and checks their answers, their
 * refusals and what they leave stored. Tests put items in directly, call a tool with JSON
 * arguments, then compare the answer or read the store again. Most calls go through a helper that
 * parses the arguments and yields a JSON value; a few use call_library_tool itself, to see whether
 * a name is known or how the answer is written. The last test runs once per listed tool and
 * compares the library's files before and after with the access the tool declares.
 */
#include <map>

#include "base/text.h"
#include "base/unicode.h"
#include "hearthframe/src/library/mcp_tools.h"
#include "tests/support/library_items.h"
#include "tests/support/mcp_client.h"
#include "tests/support/sandbox.h"

namespace hearthframe {

// googletest finds this by the namespace of its argument, so it must stand beside Tool. It makes a
// failing parameter print as the tool's name.
inline void PrintTo(const Tool& tool, std::ostream* out) { *out << tool.name; }

namespace library {
namespace {

using base::Json;
using test::must;
using test::put_items;
using test::recording;
using testing::ElementsAre;
using Texts = std::vector<std::string>;

// The text must be valid JSON, since Json::parse throws otherwise. "null" is valid and stands for
// a call without arguments.
Result<Json> call(std::string_view tool, std::string_view arguments) {
  return test::call_tool(tool, Json::parse(arguments));
}

// Keeps the order of the answer, so comparing the result checks the sorting too.
Texts ids_in(const Json& items) {
  Texts ids;
  for (const auto& item : items) ids.push_back(item["id"]);
  return ids;
}

Item dated(std::string id, std::string date) {
  auto item = recording(std::move(id));
  item.date = std::move(date);
  return item;
}

TEST(LibraryTools, EveryListedToolAnswersAndNoOther) {
  Texts names;
  for (const auto& tool : library_tools()) {
    names.emplace_back(tool.name);
    // The outer optional says whether the name is known; the result inside may well be an error,
    // as a string is no argument object. So this checks the lookup and not the tool's success.
    EXPECT_TRUE(call_library_tool(names.back(), "no object").has_value()) << names.back();
  }
  // The order is checked as well as the names, so a new tool has to be entered here at its place
  // in the list.
  EXPECT_THAT(names, ElementsAre("list_media", "get_media", "calendar", "plan_media", "fulfil_plan",
                                 "set_media_status", "set_media_tags", "set_media_notes", "add_media"));
  // Names are matched with their case.
  EXPECT_FALSE(call_library_tool("List_media", nullptr).has_value());
  // Counts characters, not bytes. An edit that alters the length of the instructions has to alter
  // this number too.
  EXPECT_EQ(base::char_count(library_instructions()), 669u);
}

TEST(LibraryTools, ErrorsComeInOrderAndChangeNothing) {
  // A file that exists, so that the last add_media row has one good path before the bad one. That
  // call must add neither.
  const auto video = test::make_folder("media", {{"a.mp4", ""}}) / "a.mp4";
  put_items({recording("take"),
             {.id = "post", .app = "inkharbour", .kind = Kind::blog, .status = Status::queued},
             {.id = "idea", .app = "library", .kind = Kind::video, .status = Status::planned}});
  const auto before = load_library_items();

  // Many rows hold more than one fault and so fix the order of the checks. With status "Ready" and
  // the unknown id x, the status is refused; with "ready", the lookup of x fails. fulfil_plan
  // looks at the plan before the id: "take" with "post" fails because take is no planned idea.
  // Days need the full form, so 2026-1-4, a leading + and the year 0000 are refused.
  const std::array<std::string, 3> cases[] = {
      {"get_media", R"({"id": 5})", "id is required"},
      {"get_media", R"({"id": " x "})", "no item x (list_media gives them)"},
      {"calendar", R"({"from": "2026-11-02T09:00", "to": "x"})",
       "from is a day like 2026-11-02, not 2026-11-02T09:00"},
      {"calendar", R"({"to": "soon"})", "to is a day like 2026-11-02, not soon"},
      {"calendar", R"({"from": "2026-1-4"})", "from is a day like 2026-11-02, not 2026-1-4"},
      {"calendar", R"({"from": "+2026-01-04"})", "from is a day like 2026-11-02, not +2026-01-04"},
      {"calendar", R"({"to": "0000-12-31"})", "to is a day like 2026-11-02, not 0000-12-31"},
      {"calendar", R"({"from": "2026-11-02", "to": "2026-11-01"})", "to is before from"},
      {"plan_media", R"({"title": " "})", "title is required"},
      {"plan_media", R"({"title": "T"})", "date is required"},
      {"plan_media", R"({"title": "T", "date": "04/11/2026", "kind": "podcast"})",
       "date is a day like 2026-11-04, or 2026-11-04T09:00, not 04/11/2026"},
      {"plan_media", R"({"title": "T", "date": "2026-1-4"})",
       "date is a day like 2026-11-04, or 2026-11-04T09:00, not 2026-1-4"},
      {"plan_media", R"({"title": "T", "date": "2026-11-04", "kind": "Podcast"})",
       "kind is video, audio, image, blog or social, not Podcast"},
      {"fulfil_plan", "{}", "plan is required"},
      {"fulfil_plan", R"({"plan": "take"})", "id is required"},
      {"fulfil_plan", R"({"plan": "take", "id": "post"})", "take isn't a planned idea"},
      {"fulfil_plan", R"({"plan": "nope", "id": "take"})", "no item nope (list_media gives them)"},
      {"fulfil_plan", R"({"plan": "idea", "id": "nope"})", "no item nope (list_media gives them)"},
      {"set_media_status", "null", "id is required"},
      {"set_media_status", R"({"id": "x"})", "status is required"},
      {"set_media_status", R"({"id": "x", "status": "Ready"})", "no status Ready"},
      {"set_media_status", R"({"id": "x", "status": "ready"})", "no item x (list_media gives them)"},
      {"set_media_status", R"({"id": "post", "status": "ready"})",
       "a post's status is Inkharbour's: publish or schedule it there"},
      {"set_media_tags", "{}", "id is required"},
      {"set_media_tags", R"({"id": "x"})", "no item x (list_media gives them)"},
      {"set_media_notes", "{}", "id is required"},
      {"set_media_notes", R"({"id": "x", "notes": "n"})", "no item x (list_media gives them)"},
      {"add_media", R"({"paths": "/a.mp4"})", "paths is a list of absolute paths"},
      {"add_media", R"({"paths": ["/"]})", "/ isn't a file, as an absolute path"},
      {"add_media", Json{{"paths", {video.string(), "media/a.mp4"}}}.dump(),
       "media/a.mp4 isn't a file, as an absolute path"},
  };
  for (const auto& [tool, arguments, error] : cases) {
    EXPECT_EQ(test::error_of(call(tool, arguments)), error) << tool << ' ' << arguments;
  }
  // Compared once after all the rows, so a change made by any refused call shows here.
  EXPECT_EQ(load_library_items(), before);
}

TEST(LibraryTools, ListFiltersAndIgnoresWhatItCannotRead) {
  EXPECT_EQ(must(call("list_media", "null")), R"({"total": 0, "items": []})"_json);
  // The expected order is newest first with the undated idea last: talk on 3 November, demo on 2
  // November, then idea.
  put_items({dated("talk", "2026-11-03"),
             dated("demo", "2026-11-02"),
             {.id = "idea", .app = "library", .kind = Kind::audio, .title = "Talk"}});

  const Texts all{"talk", "demo", "idea"};
  // `total` counts the matches before the limit cuts the list: with limit 1 it is still 3. A kind,
  // status or limit that can't be read is ignored, so -1 and 1.5 limit nothing, while 0 is a real
  // limit and gives no items. "TALK" matches in any case, but the app filter leaves out the idea
  // titled "Talk". The last limit is the largest unsigned 64-bit number and must not wrap round to
  // a negative one.
  const std::tuple<const char*, size_t, Texts> cases[] = {
      {R"({"kind": "Podcast", "status": "Ready", "limit": -1})", 3, all},
      {R"({"kind": "VIDEO", "limit": 1.5})", 2, {"talk", "demo"}},
      {R"({"status": "planned"})", 1, {"idea"}},
      {R"({"app": " ambrosel ", "query": "TALK"})", 1, {"talk"}},
      {R"({"limit": 1})", 3, {"talk"}},
      {R"({"limit": 0})", 3, {}},
      {R"({"limit": 18446744073709551615})", 3, all},
  };
  for (const auto& [arguments, total, ids] : cases) {
    const auto answer = must(call("list_media", arguments));
    EXPECT_EQ(answer["total"], total) << arguments;
    EXPECT_EQ(ids_in(answer["items"]), ids) << arguments;
  }

  // With the three items above the library holds 53, and a call without a limit gives 50.
  for (int i = 0; i < 50; ++i) put_items({recording(std::to_string(i))});
  EXPECT_EQ(must(call("list_media", "{}"))["items"].size(), 50u);
}

TEST(LibraryTools, GetGivesOnlyWhatTheItemHas) {
  // `bare` shows which fields an answer has even when they are empty; the others appear just when
  // there is something to tell. The path "/" exists and the clip doesn't, so `missing` names the
  // clip alone. The item's own `open` isn't given; the "open" in the answer comes from its link.
  put_items({{.id = "bare"},
             {.id = "full",
              .app = "ambrosel",
              .kind = Kind::social,
              .title = "T",
              .status = Status::posted,
              .manual = true,
              .network = "x",
              .files = {{"/", Role::other}, {"/media/gone.mp4", Role::clip}},
              .tags = {"a"},
              .links = {{"inkharbour", "X post: T", "/site/t.md"}},
              .date = "2026-11-02",
              .open = "unseen",
              .notes = "outline",
              .url = "https://x.example/1"}});

  EXPECT_EQ(must(call("get_media", R"({"id": "bare"})")), R"({
    "id": "bare", "title": "", "kind": "video", "app": "", "status": "planned", "date": "", "files": [],
    "notes": ""})"_json);
  EXPECT_EQ(must(call("get_media", R"({"id": "full"})")), R"({
    "id": "full", "title": "T", "kind": "social", "app": "ambrosel", "status": "posted", "date": "2026-11-02",
    "files": [{"path": "/", "role": "other"}, {"path": "/media/gone.mp4", "role": "clip"}],
    "network": "x", "set_by_hand": true, "tags": ["a"], "url": "https://x.example/1",
    "in": [{"app": "inkharbour", "label": "X post: T", "open": "/site/t.md"}],
    "has_notes": true, "notes": "outline", "missing": ["/media/gone.mp4"]})"_json);
}

/// The list writes its answer straight: the same items as get_media gives them, without their notes, in
/// compact JSON with every object's keys in byte order, as every answer is written.
TEST(LibraryTools, ListWritesEachItemAsGetDoes) {
  // The title holds a quote, a line break and a byte that is not valid UTF-8, and a tag ends in a
  // backslash: text that a writer of its own could escape differently from the JSON library.
  put_items({{.id = "bare", .date = "2026-11-04"},
             {.id = "full",
              .app = "ambrosel",
              .kind = Kind::social,
              .title = "T \"quoted\"\n\xff",
              .status = Status::posted,
              .manual = true,
              .network = "x",
              .files = {{"/", Role::other}, {"/media/gone.mp4", Role::clip}},
              .tags = {"a", "b\\"},
              .links = {{"inkharbour", "X post: T", "/site/t.md"}, {"ambrosel", "", "take"}},
              .date = "2026-11-02",
              .open = "unseen",
              .notes = "outline",
              .url = "https://x.example/1"}});

  const auto answer = must(*call_library_tool("list_media", nullptr));
  // The answer is JSON text already escaped to stand inside a string. Putting quotes round it and
  // parsing undoes the escaping; the second parse reads the JSON itself.
  const auto text = must(base::parse_json("\"" + std::get<base::QuotedJson>(answer).inside() + "\""));
  const auto value = must(base::parse_json(text.get<std::string>()));
  // Writing the parsed value again must give the same bytes, which checks the spacing and the
  // order of keys.
  EXPECT_EQ(text.get<std::string>(), base::compact_json(value));
  ASSERT_EQ(value["items"].size(), 2u);
  EXPECT_EQ(value["total"], 2);
  for (const auto& item : value["items"]) {
    auto got = must(call("get_media", Json{{"id", item["id"]}}.dump()));
    // get_media gives the notes and looks for missing files; the list does neither, so both go
    // before comparing.
    got.erase("notes");
    got.erase("missing");
    EXPECT_EQ(item, got);
  }
}

TEST(LibraryTools, CalendarGroupsAWeekByDay) {
  // Without `to`, the range ends seven days after `from` and includes that day: 2 to 9 November.
  // An item at 23:59 on the 9th is in, one on the 10th is out, and undated items appear on no day.
  put_items({dated("before", "2026-11-01T23:59"), dated("timed", "2026-11-02T09:00"),
             dated("all day", "2026-11-02"), dated("last", "2026-11-09T23:59"), dated("after", "2026-11-10"),
             dated("undated", "")});
  const auto week = must(call("calendar", R"({"from": "2026-11-02"})"));
  EXPECT_EQ(week["from"], "2026-11-02");
  EXPECT_EQ(week["to"], "2026-11-09");
  // Days without items are left out, so the second entry is the 9th.
  ASSERT_EQ(week["days"].size(), 2u);
  EXPECT_EQ(week["days"][0]["day"], "2026-11-02");
  // The item without a time comes before the timed one of the same day, though it was put in after
  // it.
  EXPECT_THAT(ids_in(week["days"][0]["items"]), ElementsAre("all day", "timed"));
  EXPECT_THAT(ids_in(week["days"][1]["items"]), ElementsAre("last"));

  EXPECT_EQ(must(call("calendar", R"({"from": "2026-11-03", "to": "2026-11-03"})"))["days"], Json::array());
  // Seven days on would be in the year 10000, which a four-digit day can't hold, so the end stops
  // at the last day of 9999.
  EXPECT_EQ(must(call("calendar", R"({"from": "9999-12-29"})"))["to"], "9999-12-31");

  // Without `from` the range starts on the clock's day: the 10th, and so up to the 17th.
  test::set_clock("2026-11-10T12:00:00");
  EXPECT_EQ(std::get<Json>(must(*call_library_tool("calendar", nullptr)))["to"], "2026-11-17");
}

TEST(LibraryTools, IdeaIsPlannedAndFulfilledByAnAddedFile) {
  // The title is trimmed, the kind is read in any case, and the tag that isn't a string is dropped
  // without an error.
  auto idea = must(call("plan_media", R"({"title": " Demo ", "date": "2026-11-04T09:00", "kind": "Audio",
                                          "notes": "script", "tags": ["a", 1, "b"]})"));
  // The id is made by the call and can't be known beforehand, so it is kept for fulfil_plan and
  // taken out of the comparison.
  const std::string plan = idea["id"];
  idea.erase("id");
  EXPECT_EQ(idea, R"({"title": "Demo", "kind": "audio", "app": "library", "status": "planned",
                      "date": "2026-11-04T09:00", "files": [], "tags": ["a", "b"], "has_notes": true})"_json);

  const auto media = test::make_folder("media", {{"demo.wav", ""}, {"notes.txt", ""}});
  // The text file and the number are passed over and the recording is still added. A path with no
  // file behind it would refuse the whole call instead.
  const Json paths = {{"paths", {(media / "notes.txt").string(), 5, (media / "demo.wav").string()}}};
  const auto id = "library:" + (media / "demo.wav").string();
  EXPECT_THAT(ids_in(must(test::call_tool("add_media", paths))["added"]), ElementsAre(id));
  // The id is made from the path, so adding the same file again finds it there and adds nothing.
  EXPECT_EQ(must(test::call_tool("add_media", paths)), R"({"added": []})"_json);

  // Fulfilling hands the idea's tags and notes to the file's item and removes the idea, so a
  // single id is left in the store.
  EXPECT_EQ(must(test::call_tool("fulfil_plan", {{"plan", plan}, {"id", id}}))["tags"], idea["tags"]);
  EXPECT_THAT(test::stored_ids(), ElementsAre(id));
  EXPECT_EQ(test::stored_item(id).notes, "script");
}

TEST(LibraryTools, ChangesAnswerWithTheChangedItem) {
  put_items({{.id = "a", .app = "tindlewave", .kind = Kind::blog}});
  const auto changed = must(call("set_media_status", R"({"id": "a", "status": "ready"})"));
  EXPECT_EQ(changed["status"], "ready");
  EXPECT_EQ(changed["set_by_hand"], true);

  // Tags are trimmed and empty ones dropped, but notes are kept to the letter, indentation and
  // line break included.
  EXPECT_EQ(must(call("set_media_tags", R"({"id": "a", "tags": [" x ", "", "y"]})"))["tags"],
            R"(["x", "y"])"_json);
  EXPECT_EQ(must(call("set_media_notes", R"({"id": "a", "notes": "  indented\n"})"))["notes"],
            "  indented\n");
  // Clears the tags first, so that once the notes are cleared too the item must equal `changed`,
  // taken before either was set.
  must(call("set_media_tags", R"({"id": "a"})"));
  EXPECT_EQ(must(call("set_media_notes", R"({"id": "a"})")), changed) << "no value clears";
}

/// The library's files and what they hold, but for the lock file, which says nothing.
std::map<std::string, std::string> library_files() {
  std::map<std::string, std::string> files;
  for (const auto& name : test::files_in(test::library_folder())) {
    if (!name.ends_with(".lock")) files[name] = test::read(test::library_folder() / name);
  }
  return files;
}

// The parameter is the tool's entry in the list, which carries the access that the test holds it
// to.
class LibraryTool : public testing::TestWithParam<Tool> {};

// Every tool of the table is called, so that a new one cannot be left out.
TEST_P(LibraryTool, ChangesTheLibraryExactlyWhenItWrites) {
  // Each call must really change something if its tool writes: a status or tag that `take` had
  // already could leave the files as they were.
  const std::map<std::string_view, std::string> succeeding_calls = {
      {"list_media", "{}"},
      {"get_media", R"({"id": "take"})"},
      {"calendar", "{}"},
      {"plan_media", R"({"title": "Demo", "date": "2026-11-04"})"},
      {"fulfil_plan", R"({"plan": "idea", "id": "take"})"},
      {"set_media_status", R"({"id": "take", "status": "polishing"})"},
      {"set_media_tags", R"({"id": "take", "tags": ["a"]})"},
      {"set_media_notes", R"({"id": "take", "notes": "outline"})"},
      {"add_media", R"({"paths": ["{video}"]})"},
  };
  const Tool& tool = GetParam();
  const auto call = succeeding_calls.find(tool.name);
  ASSERT_NE(call, succeeding_calls.end()) << "give " << tool.name << " arguments that succeed";
  const auto video = test::make_folder("media", {{"a.mp4", ""}}) / "a.mp4";
  // `take` is what most of the calls name, and `idea` is the planned item that fulfil_plan needs.
  put_items({recording("take"), {.id = "idea", .app = "library", .kind = Kind::video, .status = Status::planned}});

  const auto before = library_files();
  // The call has to succeed, since a refused one leaves the files alone and would pass for a tool
  // that reads.
  must(*call_library_tool(tool.name, Json::parse(base::replace_all(call->second, "{video}", video.string()))));
  EXPECT_EQ(library_files() != before, tool.access == ToolAccess::writes);
}

// The tool's name becomes part of the test's name, where googletest accepts just letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(EveryTool, LibraryTool, testing::ValuesIn(library_tools()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace library
}  // namespace hearthframe
