/*
 * Runs set_post_media and plan_media_moves against real folders. The first checks a wanted list
 * against the network's limits, copies in what is new, rewrites the post's media list and deletes
 * what was dropped; the second gives back the new post text and the moves as steps. The tests look
 * at both the post's text and the folder's contents, since the two must agree after a success and
 * stay as they were after a refusal.
 */
#include "src/posts/post_media.h"

#include <sys/resource.h>

#include <csignal>

#include "tests/support/sites.h"

namespace inkharbour {
namespace {

using test::error_of;
using test::files_in;
using test::must;
using testing::ElementsAre;

TEST(PostMedia, KindsGoByExtension) {
  EXPECT_EQ(media_kind_of_path("photo.JPEG"), MediaKind::image);
  EXPECT_EQ(media_kind_of_path("clips/clip.MKV"), MediaKind::video);
  for (const char* name : {"notes.txt", "png", ".png"})
    EXPECT_EQ(media_kind_of_path(name), std::nullopt) << name;
}

TEST(PostMedia, EachNetworkHasItsLimits) {
  const struct {
    Network network;
    size_t images, videos;
    const char* error;
  } cases[] = {
      {Network::x, 4, 0, "(no error)"},
      {Network::x, 5, 0, "X takes at most 4 images in a post"},
      {Network::linkedin, 0, 1, "(no error)"},
      {Network::linkedin, 1, 1, "a post on LinkedIn has images or one video, not both or several videos"},
      {Network::linkedin, 21, 0, "LinkedIn takes at most 20 images in a post"},
      {Network::instagram, 10, 10, "(no error)"},
      {Network::instagram, 20, 1, "Instagram takes at most 20 photos and videos in a post"},
      {Network::tiktok, 36, 0, "TikTok takes at most 35 images in a post"},
      {Network::tiktok, 0, 2, "a post on TikTok has images or one video, not both or several videos"},
  };
  for (const auto& [network, images, videos, error] : cases) {
    // Neither a.png nor a.mp4 is on disk here. Names that the post already lists are accepted
    // without a file, so the counts alone decide each case.
    const Path folder = test::make_folder("queue", {{"a.md", yaml_post("media: [a.png, a.mp4]")}});
    std::vector<Path> wanted(images, "a.png");
    wanted.insert(wanted.end(), videos, "a.mp4");
    EXPECT_EQ(error_of(set_post_media(folder.parent_path(), folder / "a.md", network, wanted)), error);
  }
}

TEST(PostMedia, NewFilesAreCopiedKeptOnesStayAndDroppedOnesGo) {
  const Path from = test::make_folder(
      "from", {{"1/My Photo.PNG", "one"}, {"2/My Photo.PNG", "two"}, {"___.jpg", ""}, {"outside.png", ""}});
  const Path folder = test::make_folder(
      "queue",
      {{"a.md", yaml_post("topic: T\nmedia: [old.png, by-name.png, by-path.png, ../from/outside.png]")},
       {"old.png", ""},
       {"by-name.png", ""},
       {"by-path.png", ""}});
  const Path post = folder / "a.md";

  // Wanted files come as paths elsewhere, as a name from the post's list and as a path within the
  // post's folder; the last two stay put. Copies get plain names: My Photo.PNG becomes
  // my-photo.png, the second one my-photo-2.png as the first name is taken, and ___.jpg, whose
  // stem leaves nothing to use, media.jpg.
  const auto names = must(set_post_media(folder.parent_path(), post, Network::linkedin,
                                         {from / "1/My Photo.PNG", "by-name.png", folder / "by-path.png",
                                          from / "2/My Photo.PNG", from / "___.jpg"}));

  EXPECT_THAT(names,
              ElementsAre("my-photo.png", "by-name.png", "by-path.png", "my-photo-2.png", "media.jpg"));
  EXPECT_EQ(test::read(post), yaml_post(R"(topic: T
media: ["my-photo.png", "by-name.png", "by-path.png", "my-photo-2.png", "media.jpg"])"));
  EXPECT_EQ(test::read(folder / "my-photo-2.png"), "two");
  EXPECT_FALSE(exists(folder / "old.png"));

  must(set_post_media(folder.parent_path(), post, Network::linkedin, {}));
  EXPECT_EQ(test::read(post), yaml_post("topic: T"));
  EXPECT_THAT(files_in(folder), ElementsAre("a.md"));
  // The post once listed ../from/outside.png, but dropping it deletes nothing beyond the post's
  // own folder.
  EXPECT_EQ(files_in(from).size(), 4u);
}

TEST(PostMedia, ARefusedListChangesNothing) {
  const Path from = test::make_folder("from", {{"good.png", ""}, {"notes.txt", ""}});
  const Path folder = test::make_folder("queue", {{"a.md", yaml_post("media: [old.png]")}, {"old.png", ""}});
  // The good file comes first, so a copy made before the second entry was checked would be left in
  // the queue folder and show up below.
  const auto set = [&](const Path& second) {
    return error_of(
        set_post_media(folder.parent_path(), folder / "a.md", Network::x, {from / "good.png", second}));
  };

  EXPECT_EQ(set(from / "notes.txt"),
            "notes.txt is not an image (png, jpg, gif) or a video (mp4, mov, webm, mkv, avi)");
  // Listed under that name, but this is another folder's file.
  EXPECT_EQ(set(from / "old.png"), (from / "old.png").string() + " is not a file");
  EXPECT_THAT(files_in(folder), ElementsAre("a.md", "old.png"));
}

TEST(PostMedia, WhenThePostCannotBeWrittenItsOldFilesStay) {
  const Path folder = test::make_folder("queue", {{"a.md", yaml_post("media: [old.png]")}, {"old.png", ""}});

  // A size limit stops the write and, unlike a read-only folder, still lets files be deleted.
  rlimit usual;
  getrlimit(RLIMIT_FSIZE, &usual);
  // The hard limit keeps its value, because an unprivileged process that lowers it can't raise it
  // again.
  const rlimit tiny{1, usual.rlim_max};
  // By default SIGXFSZ ends the process; ignored, it lets the write fail with an error instead.
  const auto usual_handler = std::signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &tiny);
  const auto outcome = set_post_media(folder.parent_path(), folder / "a.md", Network::x, {});
  // Restored before the expectations, so that test output and later tests can write again.
  setrlimit(RLIMIT_FSIZE, &usual);
  std::signal(SIGXFSZ, usual_handler);

  EXPECT_FALSE(outcome);
  EXPECT_THAT(files_in(folder), ElementsAre("a.md", "old.png"));
  EXPECT_EQ(test::read(folder / "a.md"), yaml_post("media: [old.png]"));
}

TEST(PostMedia, MovingRenamesOnAClashAndLeavesStrayEntriesAsTheyAre) {
  const Path x = test::make_folder(
      "x", {{"queue/a.png", "new"}, {"queue/A.PNG", ""}, {"published/a.png", "older"}, {"outside.png", ""}});

  const auto moves = must(plan_media_moves(
      yaml_post("media: [a.png, gone.png, ../outside.png, a.png, ./A.PNG]"), x / "queue", x / "published"));
  // a.png is taken in the target folder, so it becomes a-2.png both times it is listed, with one
  // step for the file. A.PNG is lowercased to the same name and gets the next free one, a-3.png.
  // The missing file and the one outside the queue keep their entries and get no step.
  EXPECT_EQ(moves.post_text,
            yaml_post(R"(media: ["a-2.png", "gone.png", "../outside.png", "a-2.png", "a-3.png"])"));
  EXPECT_THAT(moves.steps, ElementsAre(move_step(x / "queue/a.png", x / "published/a-2.png"),
                                       move_step(x / "queue/A.PNG", x / "published/a-3.png")));
  EXPECT_EQ(must(plan_media_moves(yaml_post("media: []"), x / "queue", x / "published")).post_text,
            yaml_post("media: []"));
}

}  // namespace
}  // namespace inkharbour
