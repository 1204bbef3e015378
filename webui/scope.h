#pragma once

#include <memory>

namespace webui {

namespace detail {
struct Instance;
struct Observer;

/// On whose behalf the code on the main thread is running.
struct Context {
  Instance* owner = nullptr;     ///< Gets the tasks that are spawned.
  Observer* observer = nullptr;  ///< Subscribes to the cells that are read.
  bool hooks_allowed = false;
};
const Context& context();

/// Replaces the context until the end of the block.
class Enter {
 public:
  explicit Enter(Context entered);
  Enter(const Enter&) = delete;
  ~Enter();

 private:
  Context outer_;
};

/// Ends the process over a broken rule of this layer.
[[noreturn]] void misuse(const char* rule);
}  // namespace detail

/// A handle to a component instance, for naming the owner of a task. It may outlive the instance.
class Scope {
 public:
  /// Names no instance; a task spawned in it belongs to the caller's scope.
  Scope() = default;
  /// The component that is rendering, or whose handler, effect or task is running.
  static Scope current();
  /// Lives as long as the window.
  static Scope root();

  /// Null once the instance is gone.
  detail::Instance* resolve() const;
  bool operator==(const Scope& other) const;

 private:
  std::weak_ptr<detail::Instance> instance_;
  bool named_ = false;
};

}  // namespace webui
