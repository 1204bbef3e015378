/*
 * Shows GTK's native choosers and turns what the user picks, or what is being dragged, into paths.
 * Each dialog is set up, then handed to show with a heap copy of the caller's callback;
 * on_response later takes back both the callback and the dialog.
 */
#include "webui/gtk/file_dialogs.h"

#include "base/text.h"

namespace webui::gtk {
namespace {

using Done = Function<void(Paths)>;

// Frees what show left behind: the dialog's reference and, through the unique_ptr, the callback.
// Any response but accept leaves the paths empty. The names are copied before their list is freed.
void on_response(GtkFileChooser* chooser, int response, Done* done) {
  Paths paths;
  GSList* names = response == GTK_RESPONSE_ACCEPT ? gtk_file_chooser_get_filenames(chooser) : nullptr;
  for (GSList* name = names; name; name = name->next) paths.emplace_back(static_cast<char*>(name->data));
  g_slist_free_full(names, g_free);
  g_object_unref(chooser);
  (*std::unique_ptr<Done>(done))(std::move(paths));
}

void show(GtkFileChooserNative* dialog, Done done) {
  g_signal_connect(dialog, "response", G_CALLBACK(on_response), new Done(std::move(done)));
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), true);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

/// GTK 3's patterns know no way to ignore case but "*.[pP][nN][gG]".
std::string extension_pattern(std::string_view extension) {
  // For ".png" this gives *[..][pP][nN][gG]: characters without case are merely doubled.
  std::string pattern = "*";
  for (char c : extension) pattern += {'[', g_ascii_tolower(c), g_ascii_toupper(c), ']'};
  return pattern;
}

void add_filter(GtkFileChooser* chooser, const std::vector<std::string>& accepted) {
  GtkFileFilter* filter = gtk_file_filter_new();
  gtk_file_filter_set_name(filter, base::join(accepted, ", ").c_str());
  for (const std::string& kind : accepted) {
    if (kind.starts_with('.')) {
      gtk_file_filter_add_pattern(filter, extension_pattern(kind).c_str());
    } else {
      gtk_file_filter_add_mime_type(filter, kind.c_str());
    }
  }
  gtk_file_chooser_add_filter(chooser, filter);
}

}  // namespace

void show_folder_dialog(GtkWindow* parent, const std::string& title, const std::filesystem::path& start,
                        Done done) {
  auto* dialog = gtk_file_chooser_native_new(title.empty() ? nullptr : title.c_str(), parent,
                                             GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, nullptr, nullptr);
  // Else it opens on its recent files, where a typed path goes nowhere.
  std::error_code error;
  // The error code keeps an unreadable path from throwing; the dialog then opens without a start
  // folder.
  if (!start.empty() && std::filesystem::is_directory(start, error)) {
    gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(dialog), start.c_str());
  }
  show(dialog, std::move(done));
}

void show_file_dialog(GtkWindow* parent, std::string_view accept, bool multiple, Done done) {
  auto* dialog = gtk_file_chooser_native_new(nullptr, parent, GTK_FILE_CHOOSER_ACTION_OPEN, nullptr, nullptr);
  gtk_file_chooser_set_select_multiple(GTK_FILE_CHOOSER(dialog), multiple);
  // Without accepted kinds there is no filter, so every file can be picked.
  if (auto accepted = base::split_comma_list(accept); !accepted.empty()) {
    add_filter(GTK_FILE_CHOOSER(dialog), accepted);
  }
  show(dialog, std::move(done));
}

Paths dragged_files(const GtkSelectionData* data) {
  Paths paths;
  g_auto(GStrv) uris = gtk_selection_data_get_uris(data);
  // The list is null when the data holds no URIs, and URIs that are not file names are skipped.
  for (char** uri = uris; uri && *uri; ++uri) {
    g_autofree char* path = g_filename_from_uri(*uri, nullptr, nullptr);
    if (path) paths.emplace_back(path);
  }
  return paths;
}

}  // namespace webui::gtk
