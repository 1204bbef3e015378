/*
 * Moves one ghost about by a pointer signal: while the signal is empty there is no element, a
 * point places the ghost through its inline style, and emptying the signal removes it.
 */
#include "hearthframe/src/ui/drag_ghost.h"

#include <gtest/gtest.h>

#include "webui/headless/headless_host.h"

namespace hearthframe {
namespace {

using webui::Point;

TEST(DragGhost, KeepsTheGrabbedSpotUnderThePointer) {
  const webui::Signal<std::optional<Point>> pointer;
  webui::HeadlessHost page(webui::component(DragGhost, {"entry ghost", "Tides", pointer, {10, 5}}));
  EXPECT_FALSE(page.has("div"));

  pointer.set(Point{100, 50});
  const auto ghost = page.find_text("Tides", "div.entry.ghost");
  EXPECT_EQ(ghost.attribute("style"), "position: fixed; left: 90px; top: 45px; pointer-events: none;");
  // The grab offset is subtracted without rounding or clamping: 22.5 - 10 = 12.5 and 1.75 - 5 =
  // -3.25.
  pointer.set(Point{22.5, 1.75});
  EXPECT_EQ(ghost.attribute("style"), "position: fixed; left: 12.5px; top: -3.25px; pointer-events: none;");

  pointer.set(std::nullopt);
  EXPECT_FALSE(page.has("div"));
}

}  // namespace
}  // namespace hearthframe
