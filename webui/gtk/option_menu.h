#pragma once

// WebKit's own list for a <select> is a popup that grabs the keyboard and the pointer of the whole
// display, so that the window manager's keys (alt+F4 among them) never reach it while the list is open.
// This list is a popover inside the window instead: it takes only the window's input.

typedef struct _WebKitWebView WebKitWebView;

namespace webui::gtk {

/// From now on, the view's <select> lists open in a popover.
void show_option_menus_in_popovers(WebKitWebView* view);
/// Closes the list that is open, if any: before the view goes.
void close_option_menu(WebKitWebView* view);

}  // namespace webui::gtk
