/*
 * Runs a GTK window around a web view and joins it to a Runtime. Edits and scripts go to the page
 * as script calls, queued until the page says it is ready. The page answers with JSON messages,
 * which receive sorts by kind into events, links, requests for files and results of scripts. GDK
 * input passes through route first, where an InputOrder may hold it back until the page has
 * handled what came before.
 */
#include "webui/gtk/gtk_host.h"

#include <clocale>
#include <cstdio>

#include "base/json.h"
#include "base/unicode.h"
#include "webui/gtk/input_order.h"
#include "webui/gtk/main_loop.h"
#include "webui/gtk/page_protocol.h"
#include "webui/gtk/web_view.h"
#include "webui/runtime.h"

namespace webui {
namespace {

using namespace gtk;

constexpr std::chrono::seconds patience_with_jobs{5};

void warn(const std::string& error) { g_warning("the page bridge failed: %s", error.c_str()); }

/// Input methods put a key that they let through back on the queue with this mark. It stands for a
/// key press that was counted when it first came.
constexpr guint passed_by_input_method = 1U << 25;

// Nothing means that the event passes without being ordered. The kind other is neither counted nor
// waits by itself, but it stays behind input that is already held.
std::optional<InputOrder::Kind> input_kind(const GdkEvent* event) {
  switch (event->type) {
    case GDK_KEY_PRESS:
      if (event->key.state & passed_by_input_method) return std::nullopt;
      return InputOrder::Kind::key_press;
    case GDK_KEY_RELEASE:
      if (event->key.state & passed_by_input_method) return std::nullopt;
      return InputOrder::Kind::other;
    case GDK_BUTTON_PRESS:
    case GDK_BUTTON_RELEASE: return InputOrder::Kind::button;
    // GDK sends these in addition to the plain press of a double or triple click, so counting them
    // as buttons would count one press twice.
    case GDK_2BUTTON_PRESS:
    case GDK_3BUTTON_PRESS:
    case GDK_MOTION_NOTIFY:
    case GDK_SCROLL:
    case GDK_ENTER_NOTIFY:
    case GDK_LEAVE_NOTIFY:
    case GDK_TOUCH_BEGIN:
    case GDK_TOUCH_UPDATE:
    case GDK_TOUCH_END:
    case GDK_TOUCH_CANCEL: return InputOrder::Kind::other;
    // The window manager's close button, or its key: what was typed before it is not to be lost.
    case GDK_DELETE: return InputOrder::Kind::close;
    default: return std::nullopt;
  }
}

class GtkHost final : public Host {
 public:
  explicit GtkHost(const WindowOptions& options)
      : open_url_(options.open_url),
        window_(GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL))),
        view_({.message = [this](std::string_view json) { receive(json); },
               .crashed =
                   [this] {
                     // Set before close, so that run returns the failure once the loop ends.
                     outcome_ = fail("the web view stopped unexpectedly");
                     close();
                   }}),
        order_({.ask = [this](InputOrder::Counts input) { evaluate(report_input_call(input), warn); },
                .later = [](std::chrono::milliseconds delay,
                            Function<void()> check) { run_after(delay, std::move(check)); }}) {
    set_title(options.title);
    gtk_window_set_default_size(window_, options.width, options.height);
    gtk_widget_set_size_request(view_.widget(), options.min_width, options.min_height);
    gtk_container_add(GTK_CONTAINER(window_), view_.widget());
    g_signal_connect_swapped(window_, "delete-event", G_CALLBACK(on_delete), this);
    // This handler serves the whole process, dialogs included, and replaces GTK's own: what route
    // does not pass to gtk_main_do_event reaches no widget.
    gdk_event_handler_set(on_gdk_event, this, nullptr);
  }

  ~GtkHost() override {
    // GTK's own handling comes back first, so that no event is routed through a host that is going
    // away.
    gdk_event_handler_set([](GdkEvent* event, gpointer) { gtk_main_do_event(event); }, nullptr, nullptr);
    gtk_widget_destroy(GTK_WIDGET(window_));
  }

  Result<> run(Node root) {
    // The first render overlaps with the start of the page's process.
    runtime_.emplace(*this, [root] { return root; });
    gtk_main();
    view_.close_lists();
    // The window disappears before the unmounting, however long that takes; the flush is needed
    // because the main loop has ended and no longer sends the request.
    gtk_widget_hide(GTK_WIDGET(window_));
    gdk_display_flush(gdk_display_get_default());
    runtime_.reset();
    return outcome_;
  }

  void wake() override {
    // By the time this runs the window may have closed and the runtime be gone.
    run_when_idle([this] {
      if (runtime_) runtime_->flush();
    });
  }

  void apply(std::span<const Edit> edits) override { evaluate(apply_call(edits, events_seen_), warn); }

  void start_script(ScriptId id, const std::string& source) override {
    evaluate(run_call(id, base::lossy_utf8(source)), [this, id](std::string error) {
      if (auto listener = script_listener(id)) listener->ended(fail(std::move(error)));
    });
  }

  void start_timer(std::chrono::milliseconds delay, Function<void()> done) override {
    run_after(delay, std::move(done));
  }

  void start_job(Function<void()> job, Function<void()> done) override {
    run_on_pool(std::move(job), std::move(done));
  }

  void choose_folder(const std::string& title, const std::filesystem::path& start,
                     Function<void(std::optional<std::filesystem::path>)> done) override {
    show_folder_dialog(window_, title, start, [done](const Paths& paths) {
      done(paths.empty() ? std::nullopt : std::optional(paths.front()));
    });
  }

  void set_title(const std::string& title) override {
    gtk_window_set_title(window_, base::lossy_utf8(title).c_str());
  }

  Result<> set_clipboard_text(const std::string& text) override {
    // Also refuses a zero byte inside the text, which GLib does not count as valid here.
    if (!g_utf8_validate(text.data(), text.size(), nullptr))
      return fail("the clipboard takes only plain text");
    gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), text.data(), text.size());
    return {};
  }

  void close() override {
    if (!std::exchange(closed_, true) && gtk_main_level() > 0) gtk_main_quit();
  }

 private:
  static gboolean on_delete(GtkHost* self) {
    self->close();
    return true;  // The window is destroyed with the host.
  }

  static void on_gdk_event(GdkEvent* event, gpointer self) { static_cast<GtkHost*>(self)->route(event); }

  /// Holds back input that would overtake input of the other kind.
  void route(GdkEvent* event) {
    std::optional<InputOrder::Kind> kind = input_kind(event);
    // admits counts what it lets through, so it must come last: an event that never reaches the
    // page would be counted but not reported as handled, and later input would wait for it until
    // patience runs out.
    if (!kind || !reaches_page(event) || order_.admits(*kind)) return gtk_main_do_event(event);
    // GDK frees the event after this call, so the held closures share a copy. Whether it reaches
    // the page is asked again on delivery, as a dialog may have opened meanwhile.
    std::shared_ptr<GdkEvent> copy(gdk_event_copy(event), gdk_event_free);
    order_.hold(
        *kind, [copy] { gtk_main_do_event(copy.get()); }, [this, copy] { return reaches_page(copy.get()); });
  }

  bool reaches_page(const GdkEvent* event) const {
    GdkWindow* window = event->any.window;
    if (!window || gdk_window_get_toplevel(window) != gtk_widget_get_window(GTK_WIDGET(window_)))
      return false;
    // While a dialog or a <select>'s list is open, the toolkit gives the window's input to it.
    GtkWidget* grab = gtk_grab_get_current();
    // A grab by a container around the view still lets input through to it.
    return !grab || grab == view_.widget() || gtk_widget_is_ancestor(view_.widget(), grab);
  }

  static void on_clipboard_picture(GtkClipboard*, GdkPixbuf* picture, gpointer self) {
    g_autofree char* png = nullptr;
    gsize size = 0;
    if (!picture || !gdk_pixbuf_save_to_buffer(picture, &png, &size, "png", nullptr, nullptr)) return;
    static_cast<GtkHost*>(self)->evaluate(paste_picture_call({png, size}), warn);
  }

  void evaluate(std::string script, Function<void(std::string)> failed) {
    if (page_ready_) return view_.evaluate(script, std::move(failed));
    // Before the page is ready, scripts wait with their failure handlers; show sends them in the
    // same order.
    early_scripts_.emplace_back(std::move(script), std::move(failed));
  }

  std::shared_ptr<ScriptListener> script_listener(ScriptId id) const {
    return runtime_ ? runtime_->script_listener(id) : nullptr;
  }

  void receive(std::string_view json) {
    Result<base::Json> message = base::parse_json(json);
    // Drops malformed messages, and those that come when nothing is mounted.
    if (!message || !runtime_) return;
    std::string kind = base::text_member(*message, "kind").value_or("");
    if (kind == "ready") {
      show();
    } else if (kind == "handled") {
      order_.page_handled(read_handled(*message));
    } else if (kind == "event") {
      receive_event(*message);
    } else if (kind == "link") {
      const std::string address = base::text_member(*message, "address").value_or("");
      // A link that the runtime takes itself may change the markup, hence the flush; others go to
      // the program's open_url, if there is one.
      if (runtime_->open_link(address)) {
        runtime_->flush();
      } else if (open_url_) {
        open_url_(address);
      }
    } else if (kind == "files") {
      choose_files(*message);
    } else if (kind == "picture") {
      gtk_clipboard_request_image(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), on_clipboard_picture, this);
    } else if (auto listener = script_listener(number_member(*message, "script"))) {
      if (kind == "sent") listener->sent(base::member(*message, "value"));
      if (kind == "returned") listener->ended(base::member(*message, "value"));
      if (kind == "threw") listener->ended(fail(base::text_member(*message, "error").value_or("")));
    }
  }

  /// Not before the page can draw, or the window would open with a white flash.
  void show() {
    page_ready_ = true;
    for (const auto& [script, failed] : std::exchange(early_scripts_, {})) view_.evaluate(script, failed);
    gtk_widget_show_all(GTK_WIDGET(window_));
    gtk_widget_grab_focus(view_.widget());
  }

  void receive_event(const base::Json& message) {
    // Noted even for an event that cannot be read, and before dispatch, whose flush sends this
    // serial along with the edits.
    events_seen_ = number_member(message, "serial");
    std::optional<PageEvent> page_event = read_event(message);
    if (!page_event) return;
    // Pages are told just the names of dropped files, so the full paths come from GTK's drag data.
    if (page_event->event.type == EventType::drop) page_event->event.files = view_.dragged_files();
    dispatch(std::move(*page_event));
  }

  void choose_files(const base::Json& request) {
    NodeId input = number_member(request, "target");
    show_file_dialog(window_, base::text_member(request, "accept").value_or(""),
                     flag_member(request, "multiple"), [this, input](Paths files) {
                       // Cancelling leaves the field as it was. The window may also have closed
                       // while the dialog was open.
                       if (files.empty() || !runtime_) return;
                       dispatch({input, {.type = EventType::change, .files = std::move(files)}});
                     });
  }

  void dispatch(PageEvent event) {
    runtime_->dispatch(std::move(event));
    runtime_->flush();
  }

  Function<void(const std::string&)> open_url_;
  GtkWindow* window_;
  WebView view_;
  InputOrder order_;
  bool page_ready_ = false;
  std::vector<std::pair<std::string, Function<void(std::string)>>> early_scripts_;
  std::uint64_t events_seen_ = 0;
  bool closed_ = false;
  Result<> outcome_;
  // Empty until run and again after unmounting, so callbacks that may come late check it.
  std::optional<Runtime> runtime_;
};

}  // namespace

Result<> run_window(const WindowOptions& options, Node root) {
  if (!gtk_init_check(nullptr, nullptr)) return fail("there is no display to open the window on");
  // GTK has just adopted the user's locale, but numbers in files and styles always have a decimal point.
  std::setlocale(LC_NUMERIC, "C");

  // The host is a temporary: its window is destroyed before the wait for jobs begins.
  Result<> outcome = GtkHost(options).run(std::move(root));
  if (!wait_for_pool(patience_with_jobs)) {
    // Returning from main would destroy statics under the jobs' feet.
    std::fflush(nullptr);
    // _Exit runs no destructors and need not write out buffers, hence the fflush; the status still
    // tells whether the window failed.
    std::_Exit(outcome ? EXIT_SUCCESS : EXIT_FAILURE);
  }
  return outcome;
}

}  // namespace webui
