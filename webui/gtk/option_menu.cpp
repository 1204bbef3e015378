/*
 * Answers WebKit's request for a select's list with a popover that holds one row per menu item. A
 * record attached to the view ties view, menu and popover together, and the signal handlers share
 * it. Choosing a row, dismissing the popover and close_option_menu all lead to finish, which
 * closes the menu once. The record is freed when the popover is destroyed.
 */
#include "webui/gtk/option_menu.h"

#include <webkit2/webkit2.h>

#include <utility>

namespace webui::gtk {
namespace {

constexpr int kMaxListHeight = 400;

constexpr const char* kOpenList = "webui-open-list";

/// The list open over `view`, whose menu is held until the list closes.
struct Shown {
  WebKitWebView* view;
  // Holds a reference that finish gives back; null from then on, which tells the handlers that the
  // list is done.
  WebKitOptionMenu* menu;
  GtkWidget* popover;
};

/// Tells the page that the list is gone, chosen or not. WebKit aborts when a menu outlives its page
/// unclosed, so this comes before the view goes.
void finish(Shown* shown) {
  // Closing it has the menu tell the popover to close, which comes here again.
  WebKitOptionMenu* menu = std::exchange(shown->menu, nullptr);
  if (!menu) return;
  // Taken off the view because the record dies with the popover, and close_option_menu would then
  // find a dangling pointer.
  g_object_set_data(G_OBJECT(shown->view), kOpenList, nullptr);
  webkit_option_menu_close(menu);
  g_object_unref(menu);
}

GtkWidget* item_row(WebKitOptionMenuItem* item) {
  GtkWidget* text = gtk_label_new(webkit_option_menu_item_get_label(item));
  gtk_label_set_xalign(GTK_LABEL(text), 0);
  gtk_widget_set_margin_start(text, webkit_option_menu_item_is_group_child(item) ? 18 : 8);
  gtk_widget_set_margin_end(text, 8);
  gtk_widget_set_margin_top(text, 4);
  gtk_widget_set_margin_bottom(text, 4);
  GtkWidget* row = gtk_list_box_row_new();
  gtk_container_add(GTK_CONTAINER(row), text);
  if (const char* tip = webkit_option_menu_item_get_tooltip(item); tip && *tip) {
    gtk_widget_set_tooltip_text(row, tip);
  }
  const bool choosable =
      !webkit_option_menu_item_is_group_label(item) && webkit_option_menu_item_is_enabled(item);
  gtk_list_box_row_set_activatable(GTK_LIST_BOX_ROW(row), choosable);
  gtk_list_box_row_set_selectable(GTK_LIST_BOX_ROW(row), choosable);
  // A group's label can't be chosen but stays sensitive, so it isn't greyed out as a disabled
  // option is.
  gtk_widget_set_sensitive(row, choosable || webkit_option_menu_item_is_group_label(item));
  return row;
}

void on_row_activated(GtkListBox*, GtkListBoxRow* row, Shown* shown) {
  if (!shown->menu) return;
  // The row's index is the item's index, since show adds one row per item in the menu's order.
  // Popping down then brings on_popover_closed, and with it finish.
  webkit_option_menu_activate_item(shown->menu, gtk_list_box_row_get_index(row));
  gtk_popover_popdown(GTK_POPOVER(shown->popover));
}

void on_popover_closed(GtkPopover* popover, Shown* shown) {
  finish(shown);
  // Not within its own signal; the window may go first.
  g_idle_add(
      [](gpointer widget) {
        // The reference taken below keeps the widget valid until here, even if the window has
        // destroyed it by then.
        gtk_widget_destroy(GTK_WIDGET(widget));
        g_object_unref(widget);
        return G_SOURCE_REMOVE;
      },
      g_object_ref(popover));
}

void on_popover_destroyed(GtkWidget* popover, Shown* shown) {
  // Closing the menu in finish pops the popover down, which could call on_popover_closed with a
  // record about to be deleted; so the handlers go first.
  g_signal_handlers_disconnect_by_data(popover, shown);
  finish(shown);
  delete shown;
}

gboolean show(WebKitWebView* view, WebKitOptionMenu* menu, GdkEvent*, GdkRectangle* rectangle, gpointer) {
  GtkWidget* list = gtk_list_box_new();
  gtk_list_box_set_selection_mode(GTK_LIST_BOX(list), GTK_SELECTION_SINGLE);
  GtkListBoxRow* chosen = nullptr;
  for (guint index = 0; index < webkit_option_menu_get_n_items(menu); ++index) {
    WebKitOptionMenuItem* item = webkit_option_menu_get_item(menu, index);
    GtkWidget* row = item_row(item);
    gtk_container_add(GTK_CONTAINER(list), row);
    if (webkit_option_menu_item_is_selected(item)) chosen = GTK_LIST_BOX_ROW(row);
  }
  if (chosen) gtk_list_box_select_row(GTK_LIST_BOX(list), chosen);

  GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
  gtk_scrolled_window_set_propagate_natural_height(GTK_SCROLLED_WINDOW(scrolled), true);
  // The list takes its natural height up to this limit: one of 250 pixels is shown whole, one of
  // 900 gets 400 and scrolls.
  gtk_scrolled_window_set_max_content_height(GTK_SCROLLED_WINDOW(scrolled), kMaxListHeight);
  gtk_widget_set_size_request(scrolled, rectangle->width, -1);
  gtk_container_add(GTK_CONTAINER(scrolled), list);

  GtkWidget* popover = gtk_popover_new(GTK_WIDGET(view));
  gtk_popover_set_pointing_to(GTK_POPOVER(popover), rectangle);
  gtk_popover_set_position(GTK_POPOVER(popover), GTK_POS_BOTTOM);
  gtk_popover_set_modal(GTK_POPOVER(popover), true);
  gtk_container_add(GTK_CONTAINER(popover), scrolled);

  auto* shown = new Shown{view, WEBKIT_OPTION_MENU(g_object_ref(menu)), popover};
  g_object_set_data(G_OBJECT(view), kOpenList, shown);
  g_signal_connect(list, "row-activated", G_CALLBACK(on_row_activated), shown);
  g_signal_connect(popover, "closed", G_CALLBACK(on_popover_closed), shown);
  g_signal_connect(popover, "destroy", G_CALLBACK(on_popover_destroyed), shown);
  // The page may take the list away itself, as when the <select> goes.
  g_signal_connect_object(menu, "close", G_CALLBACK(gtk_popover_popdown), popover, G_CONNECT_SWAPPED);

  gtk_widget_show_all(scrolled);
  gtk_popover_popup(GTK_POPOVER(popover));
  // With the focus on the current choice, the arrow keys start from there; without a choice the
  // list itself takes them.
  gtk_widget_grab_focus(chosen ? GTK_WIDGET(chosen) : list);
  // True tells WebKit that the list is shown here, so it opens none of its own.
  return true;
}

}  // namespace

void show_option_menus_in_popovers(WebKitWebView* view) {
  g_signal_connect(view, "show-option-menu", G_CALLBACK(show), nullptr);
}

void close_option_menu(WebKitWebView* view) {
  if (auto* shown = static_cast<Shown*>(g_object_get_data(G_OBJECT(view), kOpenList))) finish(shown);
}

}  // namespace webui::gtk
