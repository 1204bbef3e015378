#pragma once

// Changing which site is open. The root component picks its screen from the settings, so these also
// take the window from the setup screen to the main layout and back.

#include <string>

#include "src/screens/app_state.h"

namespace inkharbour {

/// Reads the open site's posts anew, with none of them selected.
void start_afresh(const AppState& app);

/// Makes the folder the open site, whether or not it has a settings file. The file system's root and the
/// home folder are refused, saying why.
void open_site(const AppState& app, const std::string& folder);
/// Takes the open site off the known ones and opens the next, if there is one.
void forget_open_site(const AppState& app);

/// Where a folder dialog for a site opens: in the open site's folder, else in the Documents folder, else
/// in the home folder.
Path folder_to_look_in(const AppState& app);

}  // namespace inkharbour
