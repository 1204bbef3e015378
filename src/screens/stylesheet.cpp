/*
 * Joins five compiled-in style texts, theme first, into one sheet.
 */
#include "src/screens/stylesheet.h"

#include <array>

#include "base/text.h"

namespace inkharbour {

// Compiled in by this folder's CMakeLists.txt.
extern const std::string_view theme_css, controls_css, layout_css, writing_css, planning_css;

std::string_view main_stylesheet() {
  // Static, because the returned view points into it; built on the first call.
  static const std::string sheet =
      base::join(std::array{theme_css, controls_css, layout_css, writing_css, planning_css}, "\n");
  return sheet;
}

}  // namespace inkharbour
