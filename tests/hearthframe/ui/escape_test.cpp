/*
 * Mounts small windows that call use_escape and plays the browser's part by hand, answering the
 * scripts they start and sending "true" for a key press.
 */
#include "hearthframe/src/ui/escape.h"

#include <gmock/gmock.h>

#include "webui/headless/headless_host.h"
#include "webui/webui.h"

namespace hearthframe {
namespace {

using namespace webui;

Node Dialog(const Callback<>& on_escape) {
  use_escape(on_escape);
  return div();
}

/// The "_hearthEscape7" in a script.
std::string listener_name(const StartedScript& script) {
  // Takes the text from the first "_hearthEscape" up to the next closing bracket. A script without
  // that name makes substr throw.
  const std::string rest = script.source().substr(script.source().find("_hearthEscape"));
  return rest.substr(0, rest.find(')'));
}

TEST(Escape, EveryOpenWindowHasItsOwnListenerUntilItCloses) {
  const Signal<bool> first_open(true);
  int presses = 0;
  HeadlessHost page([&] {
    return fragment(first_open.read() ? component(Dialog, [&] { first_open.set(false); }) : nothing,
                    component(Dialog, [&] { ++presses; }));
  });
  const auto listeners = page.scripts("addEventListener('keydown'");
  ASSERT_EQ(listeners.size(), 2u);
  EXPECT_NE(listener_name(listeners[0]), listener_name(listeners[1]));
  for (const auto& listener : listeners) listener.answer();

  // The first round closes the first window, so in the second round its old listener must have no
  // effect, while the other window counts both presses.
  for (int press = 0; press < 2; ++press) {
    for (const auto& listener : listeners) listener.send("true");
  }
  EXPECT_EQ(presses, 2);
  const auto removals = page.scripts("delete window.");
  ASSERT_EQ(removals.size(), 1u);
  EXPECT_EQ(listener_name(removals[0]), listener_name(listeners[0]));
}

TEST(Escape, CallsTheHandlerOfTheLatestRender) {
  const Signal<int> version(1);
  int called = 0;
  // `seen` is captured by value, so each render passes a handler that remembers its own version.
  HeadlessHost page([&] { return component(Dialog, [&called, seen = version.read()] { called = seen; }); });
  page.settle();
  version.set(2);
  page.script("'Escape'").send("true");
  EXPECT_EQ(called, 2);
}

}  // namespace
}  // namespace hearthframe
