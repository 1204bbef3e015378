// webkit_textarea FILE: a bare WebKit window with one textarea of about the editor's size that holds the
// file's text, focused, for comparing the web view's own cost of a keystroke with the editor's.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  gchar* text = nullptr;
  if (argc != 2 || !g_file_get_contents(argv[1], &text, nullptr, nullptr)) return 2;
  gchar* escaped = g_markup_escape_text(text, -1);
  const std::string page = std::string("<body style=\"margin:0\"><textarea style=\"width:300px;height:360px;"
                                       "font: 12px/1.6 monospace\" spellcheck=\"false\" autofocus>") +
                           escaped + "</textarea></body>";
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "webkit_textarea");
  gtk_window_set_default_size(GTK_WINDOW(window), 600, 600);
  // As the program's web view has it: drawn without the GPU.
  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  GtkWidget* view = webkit_web_view_new_with_settings(settings);
  gtk_container_add(GTK_CONTAINER(window), view);
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), page.c_str(), nullptr);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_widget_show_all(window);
  gtk_main();
}
