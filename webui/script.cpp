/*
 * Pairs what a page script sends and returns with the futures that wait for it. Messages and
 * waiting futures queue up in ScriptState, and each arrival or new expectation calls deliver(),
 * which matches the two in order. The runtime is given the state as a weak listener, so it is the
 * Script handle and the futures that keep it alive.
 */
#include "webui/script.h"

#include <deque>
#include <nlohmann/json.hpp>

#include "webui/runtime.h"

namespace webui {

namespace detail {

struct ScriptState final : ScriptListener, std::enable_shared_from_this<ScriptState> {
  using Pending = std::shared_ptr<FutureState<ScriptValue>>;

  void sent(nlohmann::json message) override {
    messages.push_back(std::move(message));
    deliver();
  }

  void ended(ScriptValue value) override {
    // The first outcome stands; a later one is ignored.
    if (!outcome) outcome = std::move(value);
    deliver();
  }

  /// The future keeps the script listened to, even if the Script was a temporary.
  Future<ScriptValue> expect(std::deque<std::weak_ptr<FutureState<ScriptValue>>>& queue) {
    struct Expectation : FutureState<ScriptValue> {
      std::shared_ptr<ScriptState> script;
    };
    auto expectation = std::make_shared<Expectation>();
    expectation->script = shared_from_this();
    queue.push_back(expectation);
    deliver();
    return Future<ScriptValue>(expectation);
  }

  void deliver() {
    for (; outcome && !awaiting_result.empty(); awaiting_result.pop_front()) {
      if (Pending pending = awaiting_result.front().lock()) pending->resolve(*outcome);
    }
    bool failed = outcome && !outcome->has_value();
    // A lapsed future is popped without taking a message, so the next one gets it. After a failure
    // the messages that are left go out first, then every receive gets the error.
    for (; (failed || !messages.empty()) && !awaiting_message.empty(); awaiting_message.pop_front()) {
      if (Pending pending = awaiting_message.front().lock()) pending->resolve(take_message());
    }
  }

  ScriptValue take_message() {
    // Reached only after a failure, so the outcome is set.
    if (messages.empty()) return *outcome;
    ScriptValue message(std::in_place, std::move(messages.front()));
    messages.pop_front();
    return message;
  }

  std::optional<ScriptValue> outcome;
  std::deque<nlohmann::json> messages;
  std::deque<std::weak_ptr<FutureState<ScriptValue>>> awaiting_result;
  std::deque<std::weak_ptr<FutureState<ScriptValue>>> awaiting_message;
};

}  // namespace detail

Future<ScriptValue> Script::result() const { return state_->expect(state_->awaiting_result); }

Future<ScriptValue> Script::receive() const { return state_->expect(state_->awaiting_message); }

Script evaluate(std::string source) {
  auto state = std::make_shared<detail::ScriptState>();
  Runtime::current().schedule_script(std::move(source), state);
  return Script(state);
}

}  // namespace webui
