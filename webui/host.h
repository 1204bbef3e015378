#pragma once

#include <chrono>
#include <cstdint>
#include <span>

#include "base/result.h"
#include "webui/event.h"
#include "webui/function.h"

namespace webui {

/// Names an element or text of the page. Never used twice.
using NodeId = std::uint64_t;
inline constexpr NodeId no_node = 0;
inline constexpr NodeId root_node = 1;

using ScriptId = std::uint64_t;

/// One change to the page.
struct Edit {
  enum class Op {
    create_element,      ///< Of the tag `name`.
    create_svg_element,  ///< Of the tag `name`.
    create_text,         ///< Holding `value`.
    set_text,            ///< To `value`.
    set_attribute,       ///< `name` to `value`.
    remove_attribute,    ///< `name`.
    set_property,        ///< `name` to `value`; "checked" and "selected" are on unless it is empty.
    set_html,            ///< The content to `value`, which has been sanitised.
    listen,              ///< `name`: the events to report, `value`: those to cancel; blank-separated.
    insert,              ///< Into `parent`, behind `after` or else first. Also moves.
    remove,              ///< With all below it, for good.
    focus,
  };

  Op op;
  NodeId id;
  std::string name;
  std::string value;
  NodeId parent = no_node;
  NodeId after = no_node;
};

/// An event as the page reports it.
struct PageEvent {
  NodeId target = no_node;
  Event event;
  /// The top left corners of the listening elements, in client coordinates.
  std::vector<std::pair<NodeId, Point>> origins;
};

/// What the runtime needs of a window. Every callback is run later, on the main thread.
class Host {
 public:
  virtual ~Host() = default;

  /// Asks for Runtime::flush to be called soon.
  virtual void wake() = 0;
  virtual void apply(std::span<const Edit> edits) = 0;
  /// The answers go to Runtime::script_listener.
  virtual void start_script(ScriptId id, const std::string& source) = 0;
  virtual void start_timer(std::chrono::milliseconds delay, Function<void()> done) = 0;
  virtual void start_job(Function<void()> job, Function<void()> done) = 0;
  /// `start` is the folder it opens in, or empty for the toolkit's choice.
  virtual void choose_folder(const std::string& title, const std::filesystem::path& start,
                             Function<void(std::optional<std::filesystem::path>)> done) = 0;
  virtual void set_title(const std::string& title) = 0;
  virtual Result<> set_clipboard_text(const std::string& text) = 0;
  virtual void close() = 0;
};

}  // namespace webui
