#pragma once

#include <optional>
#include <string>
#include <utility>

#include "webui/gtk/file_dialogs.h"

typedef struct _WebKitWebView WebKitWebView;

namespace webui::gtk {

/// A WebKit view that shows one empty page with the bridge in it, for good: it refuses to navigate, keeps
/// nothing on disk, and runs no script but the program's. It must outlive the main loop.
class WebView {
 public:
  struct Listeners {
    Function<void(std::string_view json)> message;
    Function<void()> crashed;
  };

  explicit WebView(Listeners listeners);
  WebView(const WebView&) = delete;

  /// Its container owns it.
  GtkWidget* widget() const { return GTK_WIDGET(view_); }
  /// In the bridge's script world; `failed` gets the error of a script that cannot be parsed or throws.
  void evaluate(const std::string& script, Function<void(std::string)> failed);
  /// Before the window goes: a <select>'s list that is still open must not outlive the page.
  void close_lists();
  /// The files of the latest drag over the view.
  const Paths& dragged_files() const { return dragged_files_; }

 private:
  void connect_signals();

  Listeners listeners_;
  WebKitWebView* view_;
  bool navigated_ = false;
  Paths dragged_files_;
};

}  // namespace webui::gtk
