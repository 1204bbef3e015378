#pragma once

#include <string_view>

namespace inkharbour {

/// The files of src/screens/styles as one style sheet.
std::string_view main_stylesheet();

}  // namespace inkharbour
