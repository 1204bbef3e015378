#pragma once

#include <map>
#include <nlohmann/json_fwd.hpp>

#include "webui/callback.h"
#include "webui/host.h"
#include "webui/instance.h"
#include "webui/tree.h"

namespace webui {

/// Takes what a script in the page has to say.
struct ScriptListener {
  virtual ~ScriptListener() = default;
  virtual void sent(nlohmann::json message) = 0;
  virtual void ended(Result<nlohmann::json> outcome) = 0;
};

/// Runs one window's components. Writes, spawns and answers only queue work and wake the host; all of
/// it is done in flush(), so nothing is ever unmounted under a running handler, effect or task.
class Runtime {
 public:
  /// `root` is the body of the root component, first rendered by the first flush().
  Runtime(Host& host, Function<Node()> root);
  Runtime(const Runtime&) = delete;
  /// Unmounts everything.
  ~Runtime();

  /// The runtime of the running code, else the newest.
  static Runtime& current();
  Host& host() { return host_; }
  detail::Instance& root() { return tree_.root(); }

  /// In rounds until nothing is due: tasks, renders, edits to the page, effects, scripts.
  void flush();
  /// Runs the listeners from the target upwards. Call flush() before the next event.
  void dispatch(PageEvent event);
  /// Who listens to the script, or null if nobody does.
  std::shared_ptr<ScriptListener> script_listener(ScriptId id) const;
  /// Where the links that are clicked in the page go (use_link_opener). Call flush() after.
  void set_link_opener(Callback<std::string> opener) { link_opener_ = std::move(opener); }
  /// False when no component takes links, which then go to the window's own opener.
  bool open_link(const std::string& address);

  void schedule_render(std::weak_ptr<detail::Instance> instance);
  void schedule_effect(std::weak_ptr<detail::Effect> effect);
  void schedule_resume(std::weak_ptr<detail::RunningTask> task, std::coroutine_handle<> coroutine);
  void schedule_script(std::string source, std::weak_ptr<ScriptListener> listener);

 private:
  void wake();
  void resume_tasks();
  void render();
  void run_effects();
  void start_scripts();

  Host& host_;
  bool work_due_ = false;
  bool flushing_ = false;
  std::vector<std::pair<std::weak_ptr<detail::RunningTask>, std::coroutine_handle<>>> resumes_;
  std::vector<std::weak_ptr<detail::Instance>> renders_;
  std::vector<std::weak_ptr<detail::Effect>> effects_;
  std::vector<std::pair<ScriptId, std::string>> scripts_;
  std::map<ScriptId, std::weak_ptr<ScriptListener>> script_listeners_;
  ScriptId last_script_ = 0;
  Callback<std::string> link_opener_;
  detail::Tree tree_;
};

}  // namespace webui
