#include "hearthframe/src/identity.h"

#include <optional>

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

void unregister_app() { identity_cell().reset(); }

}  // namespace hearthframe
