#include "hearthframe/src/identity.h"

#include <optional>

#include "platform/process.h"

namespace hearthframe {
namespace {

std::optional<AppIdentity>& identity_cell() {
  // Never destroyed: a request may still be under way on another thread when the process ends.
  static auto* cell = new std::optional<AppIdentity>;
  return *cell;
}

}  // namespace

void register_app(AppIdentity identity) {
  if (!identity_cell()) identity_cell() = std::move(identity);
}

const AppIdentity* registered_app() { return identity_cell() ? &*identity_cell() : nullptr; }

std::optional<std::filesystem::path> started_program() {
  const AppIdentity* app = registered_app();
  return app && !app->program.empty() ? app->program : platform::running_program();
}

void unregister_app() { identity_cell().reset(); }

}  // namespace hearthframe
