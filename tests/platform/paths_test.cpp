/*
 * Checks which names stay inside a folder, where text lands when it is joined to a base, and how
 * one path is told relative to another.
 */
#include "platform/paths.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

using namespace std::string_view_literals;

TEST(Paths, NamesThatStayInside) {
  for (auto name : {"a.md", "trip/index.md", "./a", "..a", "a..", "a: b.png"})
    EXPECT_TRUE(stays_inside(name)) << name;
  // The sv suffix keeps the NUL and what follows it; as a plain C string the last name would just
  // be "..".
  for (auto name : {""sv, "."sv, ".."sv, "../a"sv, "a/../../b"sv, "a\\..\\b"sv, "/etc"sv, "\\a"sv, "C:\\a"sv,
                    "..\0a"sv}) {
    EXPECT_FALSE(stays_inside(name)) << name;
  }
}

TEST(Paths, JoiningNeverLeavesTheBase) {
  // A ".." takes back the component before it, and one with nothing to take back is dropped:
  // a/../b/. gives b, ../../etc gives etc.
  const std::pair<std::string_view, const char*> cases[] = {
      {"/content//en\\queue/", "/site/content/en/queue"},
      {"", "/site"},
      {"../../etc", "/site/etc"},
      {"a/../b/.", "/site/b"},
      {"..\0"sv, "/site"},
  };
  for (auto [text, joined] : cases) EXPECT_EQ(join_inside("/site", text).native(), joined);
}

TEST(Paths, ComparesByWholeComponents) {
  EXPECT_EQ(relative_to("/site/", "/site/./a//b"), Path("a/b"));
  EXPECT_EQ(relative_to("/site", "/site"), Path());
  EXPECT_EQ(relative_to(".", "./a/b"), Path("a/b"));
  EXPECT_EQ(relative_to("/site", "/site2/a"), std::nullopt);
  EXPECT_EQ(relative_to(".", "/a"), std::nullopt);
  // The ".." stays, since b may be a link and b/.. then lies elsewhere.
  EXPECT_EQ(normalize("/a//./b/../c/").native(), "/a/b/../c");
  EXPECT_EQ(file_name_of("/a/site/"), "site");
}

}  // namespace
}  // namespace platform
