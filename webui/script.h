#pragma once

#include <nlohmann/json_fwd.hpp>

#include "base/result.h"
#include "webui/task.h"

namespace webui {

/// A value from the page, or the text of the script's error.
using ScriptValue = Result<nlohmann::json>;

namespace detail {
struct ScriptState;
}

/// A script under way in the page. Its channel stays open for as long as this handle is kept, also after
/// the script has returned.
class Script {
 public:
  explicit Script(std::shared_ptr<detail::ScriptState> state) : state_(std::move(state)) {}

  /// What the script returned (null for nothing), or what it threw.
  Future<ScriptValue> result() const;
  /// The next value that the script passed to `send`; after the last one, its error if it failed.
  Future<ScriptValue> receive() const;

 private:
  std::shared_ptr<detail::ScriptState> state_;
};

/// Runs `source` in the page, after the renders that are due, as the body of an async function with the
/// parameter `send`.
[[nodiscard]] Script evaluate(std::string source);

}  // namespace webui
