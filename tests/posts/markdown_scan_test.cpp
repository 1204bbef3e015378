/*
 * Checks which links and images are found in Markdown text, and in what order.
 */
#include "src/posts/markdown_scan.h"

#include <gmock/gmock.h>

namespace inkharbour {
namespace {

// The linked image gives the outer link first, then the image inside it. The unclosed [open]
// yields nothing, and the fence hides [d] although it never ends.
TEST(MarkdownLinks, AreFoundAsCommonMarkReadsThemOutsideCode) {
  EXPECT_THAT(
      markdown_links("[a]( one \"Title\") and ![b](two)\n[open](never\n[![c](three)](four)\n"
                     "![low tide](<low tide.png>) `[e](six)` [f][ref]\n\n[ref]: /seven\n```\n[d](five)"),
      testing::ElementsAre(MarkdownLink{"a", false, "one"}, MarkdownLink{"b", true, "two"},
                           MarkdownLink{"c", false, "four"}, MarkdownLink{"c", true, "three"},
                           MarkdownLink{"low tide", true, "low tide.png"},
                           MarkdownLink{"f", false, "/seven"}));
}

}  // namespace
}  // namespace inkharbour
