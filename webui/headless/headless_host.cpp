/*
 * Lets a test hold a window and play the outside world for it: script results, folder dialogs,
 * held jobs and virtual time. Page state is read through settled_page(), which first runs what is
 * due. What a test sends or answers goes to the waiting callback, and then the page settles again.
 */
#include "webui/headless/headless_host.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "webui/headless/page.h"

namespace webui {

StartedScript::StartedScript(headless::Page& page, ScriptId id, std::string source)
    : page_(&page), id_(id), source_(std::move(source)) {}

// The listener is looked up on each call; if the runtime has none for this id, the message is
// dropped.
void StartedScript::send(std::string_view json) const {
  if (auto listener = page_->runtime.script_listener(id_)) listener->sent(nlohmann::json::parse(json));
  page_->settle();
}

void StartedScript::answer(std::string_view json) const {
  if (auto listener = page_->runtime.script_listener(id_)) listener->ended(nlohmann::json::parse(json));
  page_->settle();
}

void StartedScript::fail(std::string message) const {
  // The `::` is needed: without it the name would mean this very method.
  if (auto listener = page_->runtime.script_listener(id_)) listener->ended(::fail(std::move(message)));
  page_->settle();
}

HeadlessHost::HeadlessHost(Node root) : HeadlessHost(Function<Node()>([root] { return root; })) {}

HeadlessHost::HeadlessHost(Function<Node()> root)
    : HeadlessHost(std::make_unique<headless::Page>(std::move(root))) {}

// The base class is built first, while `page` still owns the page. The move then hands over the
// pointer and leaves the page where it is, so the base's pointer to it stays good.
HeadlessHost::HeadlessHost(std::unique_ptr<headless::Page> page)
    : Element(*page, page->dom.root().shared_from_this()), owned_page_(std::move(page)) {
  settle();
}

HeadlessHost::~HeadlessHost() = default;

void HeadlessHost::settle() { owned_page_->settle(); }

void HeadlessHost::advance(std::chrono::milliseconds duration) { owned_page_->advance(duration); }

// Settles before the flag is set, so jobs that were already waiting run first.
void HeadlessHost::hold_jobs() { settled_page().jobs_held = true; }

void HeadlessHost::release_jobs() {
  owned_page_->jobs_held = false;
  settle();
}

StartedScript HeadlessHost::script(std::string_view part) {
  std::vector<StartedScript> found = scripts(part);
  if (found.empty()) throw std::runtime_error("no script holds " + std::string(part));
  // start_script() appends, so the newest is last.
  return found.back();
}

std::vector<StartedScript> HeadlessHost::scripts(std::string_view part) {
  std::vector<StartedScript> found;
  for (const auto& [id, source] : settled_page().scripts) {
    if (source.contains(part)) found.emplace_back(*owned_page_, id, source);
  }
  return found;
}

std::optional<std::string> HeadlessHost::folder_dialog() {
  const auto& dialogs = settled_page().folder_dialogs;
  if (dialogs.empty()) return std::nullopt;
  return dialogs.front().title;
}

std::filesystem::path HeadlessHost::folder_dialog_start() {
  if (!folder_dialog()) throw std::runtime_error("no folder dialog is open");
  return owned_page_->folder_dialogs.front().start;
}

void HeadlessHost::answer_folder_dialog(std::optional<std::filesystem::path> folder) {
  if (!folder_dialog()) throw std::runtime_error("no folder dialog is open");
  // Answered before it leaves the queue, since the callback is stored in the entry. A dialog that
  // the callback opens joins the end.
  owned_page_->folder_dialogs.front().done(std::move(folder));
  owned_page_->folder_dialogs.pop_front();
  settle();
}

std::string HeadlessHost::window_title() { return settled_page().title; }
bool HeadlessHost::window_closed() { return settled_page().closed; }
std::optional<std::string> HeadlessHost::clipboard() { return settled_page().clipboard; }
void HeadlessHost::break_clipboard(std::string message) {
  settled_page().clipboard_failure = std::move(message);
}
std::vector<std::string> HeadlessHost::opened_urls() { return settled_page().opened_urls; }
// Swaps in an empty list, so each edit is handed out once.
std::vector<Edit> HeadlessHost::take_edits() { return std::exchange(settled_page().edits, {}); }

headless::Page& HeadlessHost::settled_page() {
  settle();
  return *owned_page_;
}

}  // namespace webui
