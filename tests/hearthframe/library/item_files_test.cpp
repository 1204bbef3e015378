/*
 * Checks how library items are kept on disk: one JSON file per item, named by a hash of its id, in
 * a folder taken from the environment. Strict reading and stable writing are tested on text first,
 * then loading and listing whole folders. The last tests cover the fingerprint, a number that
 * changes when the folder does, so that a reader can tell whether to load again.
 */
#include "base/text.h"
#include "hearthframe/src/library/item_files.h"
#include "platform/files.h"
#include "tests/support/fake_disk.h"
#include "tests/support/library_items.h"
#include "tests/support/sandbox.h"

namespace hearthframe::library {
namespace {

using test::error_of;
using test::must;
using testing::ElementsAre;
using testing::HasSubstr;

// The keys that a document can't do without. "files" and "updated" aren't among them, although the
// writer puts them into a bare item too.
const std::string kRequiredKeys =
    R"("id": "a", "app": "x", "kind": "video", "title": "T", "status": "ready", "date": "")";
const Item kBareItem{.id = "a", .app = "x", .kind = Kind::video, .title = "T", .status = Status::ready};

// The extra text follows the required keys, so naming one of them again makes a duplicate key.
std::string document_with(std::string_view more) {
  return "{" + kRequiredKeys + ", " + std::string(more) + "}";
}

TEST(LibraryItemFiles, NameIsTheFnv1aHashOfTheId) {
  EXPECT_EQ(item_file_name(""), "cbf29ce484222325.json");
  EXPECT_EQ(item_file_name("a"), "af63dc4c8601ec8c.json");
  EXPECT_EQ(item_file_name("foobar"), "85944171f73967e8.json");
  // The hash runs over the two UTF-8 bytes of the letter, and the name keeps its leading zero to
  // stay 16 digits long.
  EXPECT_EQ(item_file_name("é"), "0ac21707b7181e01.json");
}

TEST(LibraryItemFiles, FolderComesFromTheEnvironment) {
  test::set_env("XDG_CONFIG_HOME", "/config");
  test::set_env("TOVELUND_LIBRARY", "/shared/library");
  // The library's own variable names the folder itself, while the fallback adds tovelund/library
  // below the settings folder.
  EXPECT_EQ(library_folder(), "/shared/library");
  for (const auto& unset : {std::optional<std::string>(), std::optional<std::string>("")}) {
    test::set_env("TOVELUND_LIBRARY", unset);
    EXPECT_EQ(library_folder(), "/config/tovelund/library");
  }
}

TEST(LibraryItemFiles, BareItemHasEightKeys) {
  // Fields at their default, such as manual, tags or notes, are left out of the file, but files,
  // date and updated are written regardless.
  test::put_items({kBareItem});
  EXPECT_EQ(test::read(test::item_path("a")), R"({
  "id": "a",
  "app": "x",
  "kind": "video",
  "title": "T",
  "status": "ready",
  "files": [],
  "date": "",
  "updated": 0
})");
  EXPECT_EQ(load_item("a"), kBareItem);
}

TEST(LibraryItemFiles, FullItemIsWrittenBackByteForByte) {
  // Fixes the order of the keys, the two-space indent, letters beyond ASCII left as they are and
  // control characters escaped. The stamp is the largest 64-bit number, which would lose digits if
  // it passed through a double.
  const std::string text = R"({
  "id": "a",
  "app": "inkharbour",
  "kind": "social",
  "title": "Été \"2026\"",
  "status": "posted",
  "manual": true,
  "auto": "queued",
  "network": "x",
  "files": [
    {
      "path": "/site/a.md",
      "role": "text"
    }
  ],
  "tags": [
    "one",
    "two"
  ],
  "links": [
    {
      "app": "ambrosel",
      "label": "Take 1",
      "target": "take:1"
    }
  ],
  "date": "2026-11-05T09:00",
  "open": "/site/a.md",
  "notes": "first\nsecond\u0001",
  "url": "https://x.example/1",
  "updated": 18446744073709551615
})";
  EXPECT_EQ(must(write_item_json(must(read_item_json(text)))), text);
}

TEST(LibraryItemFiles, ReaderSkipsUnknownKeysAndEmptyValues) {
  // Keys are matched by case, so "ID" is merely unknown. Null is accepted for auto, network and
  // url, but the next test shows that it is refused for notes and files.
  for (const auto* more : {R"("later": {"a": [1]})", R"("ID": 5)", R"("manual": false, "tags": [])",
                           R"("auto": null, "network": null, "url": null)"}) {
    EXPECT_EQ(must(read_item_json(" \n" + document_with(more) + "\r\n")), kBareItem) << more;
  }
}

TEST(LibraryItemFiles, ReaderRefusesAnythingElse) {
  const auto valid = "{" + kRequiredKeys + "}";
  // Among the refused are a byte order mark, text after the object, the fields as a bare array, a
  // repeated key and a file or link with a part left out. The last "updated" is one more than 64
  // bits can hold: 18446744073709551615 + 1.
  const std::string texts[] = {
      "\xEF\xBB\xBF" + valid,
      valid + " x",
      R"(["a", "x", "video", "T", "ready", false, null, null, [], [], [], "", "", "", null, 0])",
      base::replace_all(valid, "ready", "Ready"),
      base::replace_all(valid, R"("T")", "5"),
      document_with(R"("title": "again")"),
      document_with(R"("notes": null)"),
      document_with(R"("files": null)"),
      document_with(R"("manual": 1)"),
      document_with(R"("tags": ["a", 1])"),
      document_with(R"("updated": -1)"),
      document_with(R"("updated": 1.5)"),
      document_with(R"("updated": 18446744073709551616)"),
      document_with(R"("files": [{"path": "/a"}])"),
      document_with(R"("files": [["/a", "video"]])"),
      document_with(R"("links": [{"app": "a", "label": "b"}])"),
  };
  for (const auto& text : texts) EXPECT_FALSE(read_item_json(text)) << text;
}

TEST(LibraryItemFiles, OnlyLoadItemFromSaysWhatIsWrong) {
  // Renamed to "day", the key is skipped as unknown, and the required "date" is then missing.
  test::write(test::item_path("a"), base::replace_all("{" + kRequiredKeys + "}", "date", "day"));
  // Here a damaged item looks the same as an absent one. Callers that must tell them apart need
  // load_item_from, whose error names the file and the key, or says not found.
  EXPECT_EQ(load_item("a"), std::nullopt);
  const auto error = error_of(load_item_from(test::library_folder(), "a"));
  EXPECT_THAT(error, HasSubstr(test::item_path("a").string()));
  EXPECT_THAT(error, HasSubstr("date"));
  EXPECT_TRUE(load_item_from(test::library_folder(), "b").error().not_found());
}

TEST(LibraryItemFiles, PathThatIsNotTextIsNotWritten) {
  const auto folder = test::make_folder("items");
  // The byte FF can't occur in UTF-8, so JSON can't hold this path. The empty folder shows that
  // the refusal leaves no partial or temporary file behind.
  EXPECT_EQ(error_of(write_item_file(folder, test::recording("a", "/media/\xFF.mp4"))),
            "path contains invalid UTF-8 characters");
  EXPECT_THAT(test::files_in(folder), testing::IsEmpty());
}

TEST(LibraryItemFiles, ListIsNewestFirstAndHoldsOnlyItems) {
  const auto item = [](std::string id, std::string date, uint64_t updated) {
    return must(write_item_json({.id = id, .date = date, .updated = updated}));
  };
  // Dates are compared as text, latest first, so "2026-11-05T09:00" comes before the bare day
  // although b has the lowest stamp. On equal dates the later update wins, 20 before 10, and the
  // undated d is last despite its 99. The other entries fail by content, by extension, by having
  // no name before it, or by being a folder.
  const auto folder = test::make_folder("items", {{"a.json", item("a", "2026-11-05", 10)},
                                                  {"b.json", item("b", "2026-11-05T09:00", 5)},
                                                  {"c.json", item("c", "2026-11-05", 20)},
                                                  {"d.json", item("d", "", 99)},
                                                  {"e.json", "not JSON"},
                                                  {"f.JSON", item("f", "", 0)},
                                                  {"g.4711.tmp", item("g", "", 0)},
                                                  {".json", item("h", "", 0)},
                                                  {"i.json/", ""}});
  EXPECT_THAT(test::ids_of(list_library_items(folder)), ElementsAre("b", "c", "a", "d"));
  EXPECT_THAT(list_library_items(folder / "missing"), testing::IsEmpty());
}

TEST(LibraryItemFiles, FingerprintFollowsEveryEntry) {
  // Zero stands for a library folder that doesn't exist yet.
  EXPECT_EQ(library_fingerprint(), 0u);
  test::put_items({kBareItem});
  const auto one_item = library_fingerprint();
  EXPECT_NE(one_item, 0u);
  EXPECT_EQ(library_fingerprint(), one_item);

  const auto path = test::item_path("a");
  // The content stays the same: a new time on the file is enough to change the fingerprint.
  last_write_time(path, last_write_time(path) + std::chrono::seconds(1));
  const auto rewritten = library_fingerprint();
  EXPECT_NE(rewritten, one_item);
  // Even an entry that isn't an item counts.
  must(platform::create_folders(test::library_folder() / "other"));
  EXPECT_NE(library_fingerprint(), rewritten);
}

/// Once the folder's stamp is old enough to trust, only that stamp is taken while it stays: every way an
/// item comes, goes or is replaced changes it.
TEST(LibraryItemFiles, FingerprintOfAQuietFolderFollowsItsStamp) {
  test::PassingTime time;
  test::put_items({kBareItem, test::recording("b")});
  // Lets the folder's stamp grow old enough to be relied on. Without this wait the files would be
  // looked at again each time and the shortcut would go untested.
  time.pass(std::chrono::milliseconds(2200));
  const auto quiet = library_fingerprint();
  EXPECT_EQ(library_fingerprint(), quiet);

  auto retitled = kBareItem;
  retitled.title = "U";
  test::put_items({retitled});
  const auto replaced = library_fingerprint();
  EXPECT_NE(replaced, quiet);
  retitled.title = "V";  // In the same tick: the folder is looked at again, since its stamp is recent.
  test::put_items({retitled});
  const auto replaced_again = library_fingerprint();
  EXPECT_NE(replaced_again, replaced);

  time.pass(std::chrono::milliseconds(2200));
  EXPECT_EQ(library_fingerprint(), replaced_again);
  // A rename touches neither the content nor the time of the file, so the change has to show
  // through the folder.
  must(platform::rename_path(test::item_path("b"), test::item_path("c")));
  const auto renamed = library_fingerprint();
  EXPECT_NE(renamed, replaced_again);
  must(platform::remove_file(test::item_path("c")));
  const auto removed = library_fingerprint();
  EXPECT_NE(removed, renamed);
  test::put_items({test::recording("d")});
  EXPECT_NE(library_fingerprint(), removed);
}

}  // namespace
}  // namespace hearthframe::library
