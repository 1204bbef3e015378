/*
 * Sets up a WebKit view with the bridge injected into a script world of its own, loads one fixed
 * page and passes on what happens there. Messages from the page reach the listener as JSON text;
 * scripts go the other way through evaluate, which reports back only on failure. The signal
 * handlers hold a plain pointer to the WebView, so it must stay in place for as long as the view
 * can emit. Signals are connected before the page loads, since the first navigation decision is
 * taken to be that load.
 */
#include "webui/gtk/web_view.h"

#include <webkit2/webkit2.h>

#include "webui/gtk/option_menu.h"
#include "webui/gtk/page_protocol.h"

namespace webui::gtk {
namespace {

// The message handler, the bridge and evaluate must all name the same world: worlds share the
// page's DOM but not each other's globals.
constexpr const char* world = "webui";

// The policy starts from nothing and admits only inline styles, pictures and media, so markup put
// into the page later can't load a frame or submit a form.
constexpr const char* empty_page =
    "<!DOCTYPE html><html><head><meta charset=utf-8><meta http-equiv=Content-Security-Policy content=\""
    "default-src 'none'; style-src 'unsafe-inline'; img-src data: http: https:; media-src http: https:; "
    "base-uri 'none'; form-action 'none'\"></head><body></body></html>";

/// `handler` is a lambda without captures.
template <class Handler>
void connect(gpointer object, const char* signal, WebView* self, Handler handler) {
  // The plus turns the lambda into a plain function pointer. The cast hides its type, so nothing
  // checks that the parameters match the signal's.
  g_signal_connect(object, signal, reinterpret_cast<GCallback>(+handler), self);
}

WebKitWebView* new_view() {
  g_autoptr(WebKitUserContentManager) content = webkit_user_content_manager_new();
  webkit_user_content_manager_register_script_message_handler_in_world(content, "webui", world);
  g_autoptr(WebKitUserScript) bridge = webkit_user_script_new_for_world(
      std::string(bridge_script).c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_END, world, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, bridge);

  g_autoptr(WebKitSettings) settings = webkit_settings_new();
  // This strips scripts and inline handlers from markup as it is parsed; the bridge and evaluated
  // scripts still run.
  webkit_settings_set_enable_javascript_markup(settings, false);
  // Forms and text need no GPU, and drawing without one works on every driver and in containers.
  webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);

  g_autoptr(WebKitWebContext) context = webkit_web_context_new_ephemeral();
  // The view takes its own references to all three, and the local ones are dropped on return. It
  // starts with a floating reference, which the container it is added to takes over.
  return WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "settings", settings,
                                      "user-content-manager", content, nullptr));
}

/// Leaves a field its editing commands and a selection "Copy"; the rest is about browsing.
gboolean trim_context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult* hit) {
  // False lets the menu open, true suppresses it.
  if (webkit_hit_test_result_context_is_editable(hit)) return false;
  if (!webkit_hit_test_result_context_is_selection(hit)) return true;
  webkit_context_menu_remove_all(menu);
  webkit_context_menu_append(menu,
                             webkit_context_menu_item_new_from_stock_action(WEBKIT_CONTEXT_MENU_ACTION_COPY));
  return false;
}

void finish_evaluation(GObject* view, GAsyncResult* result, gpointer data) {
  // Owns the callback that evaluate allocated, so it is freed whether or not the script failed.
  std::unique_ptr<Function<void(std::string)>> failed(static_cast<Function<void(std::string)>*>(data));
  g_autoptr(GError) error = nullptr;
  g_autoptr(JSCValue) value =
      webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
  if (error) (*failed)(error->message);
}

}  // namespace

WebView::WebView(Listeners listeners) : listeners_(std::move(listeners)), view_(new_view()) {
  connect_signals();
  webkit_web_view_load_html(view_, empty_page, nullptr);
}

void WebView::evaluate(const std::string& script, Function<void(std::string)> failed) {
  webkit_web_view_evaluate_javascript(view_, script.data(), script.size(), world, nullptr, nullptr,
                                      finish_evaluation, new Function<void(std::string)>(std::move(failed)));
}

void WebView::close_lists() { close_option_menu(view_); }

void WebView::connect_signals() {
  connect(webkit_web_view_get_user_content_manager(view_), "script-message-received::webui", this,
          [](WebKitUserContentManager*, WebKitJavascriptResult* message, WebView* self) {
            // Freed when this handler returns, so a listener must copy what it wants to keep.
            g_autofree char* json = jsc_value_to_string(webkit_javascript_result_get_js_value(message));
            self->listeners_.message(json);
          });
  connect(view_, "decide-policy", this,
          [](WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
             WebView* self) -> gboolean {
            // Left to WebKit's default, and before the flag is touched, so that a response doesn't
            // use up the one navigation allowed.
            if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return false;
            // The first decision finds the flag false and lets the load go on; each later one, a
            // new window included, finds it true and is refused.
            if (!std::exchange(self->navigated_, true)) return false;  // Our own page.
            webkit_policy_decision_ignore(decision);
            return true;
          });
  connect(
      view_, "web-process-terminated", this,
      [](WebKitWebView*, WebKitWebProcessTerminationReason, WebView* self) { self->listeners_.crashed(); });
  connect(
      view_, "drag-data-received", this,
      [](GtkWidget*, GdkDragContext* drag, int, int, GtkSelectionData* data, guint, guint, WebView* self) {
        // WebKit asks for each form of a drag's data as the drag enters.
        GdkAtom uri_list = gdk_atom_intern_static_string("text/uri-list");
        if (gtk_selection_data_get_target(data) == uri_list) {
          self->dragged_files_ = gtk::dragged_files(data);
        } else if (!g_list_find(gdk_drag_context_list_targets(drag), uri_list)) {
          // Only a drag that offers no files empties the list. Another form of a drag that does
          // offer them leaves it alone, whatever order the forms arrive in.
          self->dragged_files_.clear();
        }
      });
  g_signal_connect(view_, "context-menu", G_CALLBACK(trim_context_menu), nullptr);
  show_option_menus_in_popovers(view_);

  // The bridge draws the tooltips, inside the window.
  connect(view_, "query-tooltip", this,
          [](GtkWidget* view, int, int, gboolean, GtkTooltip*, WebView*) -> gboolean {
            // Connected handlers run before the class's own, so stopping here keeps WebKit's
            // tooltip from being set up.
            g_signal_stop_emission_by_name(view, "query-tooltip");
            return false;
          });
}

}  // namespace webui::gtk
