#include "webui/window.h"

#include "base/json.h"
#include "webui/runtime.h"

namespace webui {

void set_window_title(const std::string& title) { Runtime::current().host().set_title(title); }

void close_window() { Runtime::current().host().close(); }

Result<> set_clipboard_text(const std::string& text) {
  return Runtime::current().host().set_clipboard_text(text);
}

Future<std::optional<std::filesystem::path>> choose_folder(const std::string& title,
                                                           const std::filesystem::path& start) {
  using Choice = std::optional<std::filesystem::path>;
  auto state = std::make_shared<detail::FutureState<Choice>>();
  Runtime::current().host().choose_folder(title, start,
                                          [state](Choice folder) { state->resolve(std::move(folder)); });
  return Future<Choice>(state);
}

void run_script(std::string source) { Runtime::current().schedule_script(std::move(source), {}); }

std::string js_string(std::string_view text) { return base::json_quote(text); }

}  // namespace webui
