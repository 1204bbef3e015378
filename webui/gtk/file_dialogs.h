#pragma once

// Where the window gets the full paths of files from.

#include <gtk/gtk.h>

#include <filesystem>
#include <string>
#include <vector>

#include "webui/function.h"

namespace webui::gtk {

using Paths = std::vector<std::filesystem::path>;

// Both dialogs return at once, and give `done` no paths when the user cancels.

/// Opens in `start`, where that is a folder.
void show_folder_dialog(GtkWindow* parent, const std::string& title, const std::filesystem::path& start,
                        Function<void(Paths)> done);
/// `accept` is a file input's: extensions and media types, comma-separated.
void show_file_dialog(GtkWindow* parent, std::string_view accept, bool multiple, Function<void(Paths)> done);

/// The local files among what is being dragged.
Paths dragged_files(const GtkSelectionData* data);

}  // namespace webui::gtk
