/*
 * Checks how image addresses in a post turn into data addresses for a preview. The fixture lays
 * out a site in the sandbox, and the tests look up single addresses, a piece of HTML and the media
 * of a network post. Files are written before the lookup, because their presence, type, size and
 * place decide the answer. A refused address gives nullopt, stays as it was in HTML, or makes a
 * media entry missing.
 */
#include "src/posts/local_images.h"

#include <gmock/gmock.h>

#include "base/encoding.h"
#include "tests/support/sandbox.h"

namespace inkharbour {
namespace {

class LocalImages : public testing::Test {
 protected:
  /// Each file holds its own name, so that a data address tells which one was read.
  void add_files(std::initializer_list<std::string> names) {
    for (const auto& name : names) test::write(origin.site / name, name);
  }
  // Needs no file access: a file's content is its name, so encoding the name gives what reading
  // the file should give.
  static std::string data_url(const std::string& name, const std::string& type = "png") {
    return "data:image/" + type + ";base64," + base::base64_encode(name);
  }

  // Must stay above origin, whose initialiser reads it, as members are initialised in the order
  // they are declared.
  const Path site = test::sandbox() / "site";
  ImageOrigin origin{site / "blog/post/index.md", site, {"art", "/images/"}, platform::Enclosure({site})};
};

TEST_F(LocalImages, FindsTheFileThatAnAddressNames) {
  // Some addresses have rival files, so the expected one also proves the search order. Writing
  // art/b.png/folder makes art/b.png a folder, which cannot be the image, so /images/b.png moves
  // on to public, ahead of static.
  add_files({"blog/post/cat.png", "blog/shared/cat.png", "blog/post/été 1.png", "blog/post/a%20b.png",
             "blog/post/a&b c.png", "blog/post/a b.png", "art/a.png", "public/images/a.png",
             "art/b.png/folder", "public/images/b.png", "static/images/b.png", "static/c.png", "c.png",
             "d.png", "art/2/cat.png"});
  // The name as written wins over its decoded form: a%20b.png finds that very file although "a
  // b.png" exists too. The /images/ prefix matches without its closing slash, so /images2/cat.png
  // leaves 2/cat.png to look up under art.
  const std::pair<const char*, const char*> cases[] = {
      {"cat.png", "blog/post/cat.png"},
      {"../shared/cat.png", "blog/shared/cat.png"},
      {"%C3%A9t%C3%A9%201.png", "blog/post/été 1.png"},
      {"a%20b.png", "blog/post/a%20b.png"},
      {"/images/a.png?v=2#top", "art/a.png"},
      {"/images/b.png", "public/images/b.png"},
      {"/c.png", "static/c.png"},
      {"/d.png", "d.png"},
      {"/images2/cat.png", "art/2/cat.png"},
      {"a&amp;b%20c.png", "blog/post/a&b c.png"},
      {"../../blog/./post/cat.png", "blog/post/cat.png"},
  };
  for (const auto& [address, file] : cases) {
    EXPECT_EQ(inline_preview_images(address, origin), data_url(file)) << address;
  }
}

TEST_F(LocalImages, LeavesWhatItCannotEmbed) {
  // Files a protocol-relative or upper-case data address could be mistaken for.
  add_files({"blog/post/cat.png", "blog/post/cat.bmp", "blog/post/cat", "../outside.png", "cdn.example/cat.png",
             "blog/post/DATA:cat.png"});
  // The link lies inside the site but its target does not, so a check of the address alone would
  // let it through. Its folder must exist first, which add_files saw to.
  std::filesystem::create_symlink(test::sandbox() / "outside.png", site / "blog/post/linked.png");
  for (const char* address :
       {"", "#top", "gone.png", "cat.bmp", "cat", "cat.png?from=https://a", "data:cat.png", "DATA:cat.png",
        "//cdn.example/cat.png", "/../outside.png",
        "../../../outside.png", "../../../../outside.png", "linked.png", "/blog/post/linked.png"}) {
    EXPECT_EQ(inline_preview_images(address, origin), std::nullopt) << address;
  }
  // Now /images/outside.png maps to a real file next to the site, and the enclosure still has to
  // refuse it.
  origin.images.folder = "..";
  EXPECT_EQ(inline_preview_images("/images/outside.png", origin), std::nullopt);
}

TEST_F(LocalImages, TheImagesFolderOfTheSettingsMayBeALink) {
  const Path shared = test::make_folder("shared", {{"a.png", "shared"}});
  const Path other = test::make_folder("other", {{"a.png", "other"}});
  test::write(site / "blog/post/index.md", "");
  std::filesystem::create_symlink(shared, site / "art");
  std::filesystem::create_symlink(other, site / "blog/post/pictures");
  // Hides the fixture's origin, whose enclosure holds just the site. Here the folder named by the
  // settings may be read through its link, by either form of address, while the link called
  // pictures gains nothing from that.
  const auto origin = image_origin(site / "blog/post/index.md", site, {.images_dir = "art"});
  EXPECT_EQ(inline_preview_images("/art/a.png", origin), data_url("shared"));
  EXPECT_EQ(inline_preview_images("../../art/a.png", origin), data_url("shared"));
  EXPECT_EQ(inline_preview_images("pictures/a.png", origin), std::nullopt);
}

TEST_F(LocalImages, StopsAtTheSizeLimit) {
  // The limit is 8 * 1024 * 1024 bytes and is itself allowed; one byte more is refused. The
  // content is no real image, so the type comes from the name.
  test::write(origin.site / "most.png", std::string(8'388'608, 'x'));
  test::write(origin.site / "over.png", std::string(8'388'609, 'x'));
  EXPECT_TRUE(inline_preview_images("/most.png", origin).has_value());
  EXPECT_FALSE(inline_preview_images("/over.png", origin).has_value());
}

TEST_F(LocalImages, ChangesNothingInTheHtmlButLocalAddresses) {
  add_files({"A.JPG", "b.svg"});
  // An empty address, a missing file, a link instead of an image, and a tag that is never closed.
  // The last two name an existing file, so it is their form that keeps them as they are.
  const std::string untouched = R"(<img src=""><img src="/no.png"><a href="/b.svg"><img src="/b.svg)";
  EXPECT_EQ(embed_local_images(R"(<img src="/A.JPG" alt="a"> <img src="/b.svg">)" + untouched, origin),
            "<img src=\"" + data_url("A.JPG", "jpeg") + "\" alt=\"a\"> <img src=\"" +
                data_url("b.svg", "svg+xml") + "\">" + untouched);
}

TEST_F(LocalImages, PreviewsANetworkPostsMedia) {
  using enum MediaPreview::Kind;
  // Media entries are plain file names, not addresses: #1.png would be a bare fragment in a post
  // but is found here. up.png exists, so both ways of naming it are missing because it lies
  // outside the post's folder.
  add_files({"x/clip.mp4", "x/#1.png", "x/photo.heic", "up.png", "../outside.png"});
  const Path folder = origin.site / "x";
  std::filesystem::create_symlink(test::sandbox() / "outside.png", folder / "linked.png");
  const std::string absolute = origin.site / "up.png";
  EXPECT_THAT(network_media_previews({.path = folder / "post.md",
                                      .media = {"clip.mp4", "#1.png", "old.png", "photo.heic", "../up.png",
                                                absolute, "linked.png"}},
                                     platform::Enclosure({site})),
              testing::ElementsAre(MediaPreview{file, "clip.mp4", folder / "clip.mp4"},
                                   MediaPreview{image, "#1.png", folder / "#1.png", data_url("x/#1.png")},
                                   MediaPreview{missing, "old.png"},
                                   MediaPreview{file, "photo.heic", folder / "photo.heic"},
                                   MediaPreview{missing, "../up.png"}, MediaPreview{missing, absolute},
                                   MediaPreview{missing, "linked.png"}));
}

}  // namespace
}  // namespace inkharbour
