#pragma once

#include "hearthframe/src/identity.h"

namespace test {

/// While it lives, hearthframe runs in this application; afterwards in none.
class RegisteredApp {
 public:
  explicit RegisteredApp(hearthframe::AppIdentity identity) {
    hearthframe::unregister_app();
    hearthframe::register_app(std::move(identity));
  }
  RegisteredApp(const RegisteredApp&) = delete;
  ~RegisteredApp() { hearthframe::unregister_app(); }
};

}  // namespace test
