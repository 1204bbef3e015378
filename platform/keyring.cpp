/*
 * Keeps an application's keys in the desktop's Secret Service through libsecret. `SecretService`
 * holds one mutex around its cache and its calls, makes sure that a session bus exists, and only
 * then searches or stores. Each exchange runs under a `Call`, whose watchdog thread cancels it
 * when the time is up. Keys once found are served from memory, while an empty or failed search is
 * repeated only after a pause, unless the user may be prompted.
 */
#include "platform/keyring.h"

#include <fmt/format.h>
#include <libsecret/secret.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "base/crypto.h"
#include "base/encoding.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/lazy_library.h"

namespace platform {
namespace {

// libsecret, and through it the GLib it needs.
LazyLibrary secret_library("libsecret-1.so.0");
#define SECRET_FN(name) PLATFORM_LAZY(secret_library, name)

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Keys = std::vector<std::string>;

// For searches that may not prompt; the longer limit below leaves the user time to type a
// password.
constexpr auto kAnswerLimit = 3s;
constexpr auto kPromptLimit = 120s;
/// How long a keyring that gave no key is left in peace.
constexpr auto kRetryPause = 30s;

// A search names only the application, so it finds that application's keys whatever their `id`.
const SecretSchema kKeySchema = {
    .name = "com.tovelund.SettingsKey",
    .flags = SECRET_SCHEMA_NONE,
    .attributes = {{"application", SECRET_SCHEMA_ATTRIBUTE_STRING}, {"id", SECRET_SCHEMA_ATTRIBUTE_STRING}}};

/// Asked before libsecret is: without a bus to find, GLib would launch one.
bool find_session_bus() {
  // Once set, this variable alone decides; the paths below are not tried.
  if (const auto address = env("DBUS_SESSION_BUS_ADDRESS")) {
    return !address->empty() && *address != "disabled:" && !address->contains("autolaunch:");
  }
  if (const auto runtime = env("XDG_RUNTIME_DIR")) return path_exists(Path(*runtime) / "bus");

  // Assistants and cron start programs with next to no environment.
  const auto socket = fmt::format("/run/user/{}/bus", getuid());
  // GLib looks for the bus in the environment, so the path found is put there: for user 1000,
  // "unix:path=/run/user/1000/bus".
  return path_exists(socket) && SECRET_FN(g_setenv)("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + socket).c_str(), FALSE);
}

/// One exchange with the service, which is cancelled when its time is up.
class Call {
 public:
  explicit Call(std::chrono::seconds limit)
      : watchdog_([this, limit](std::stop_token finished) {
          std::mutex mutex;
          std::unique_lock lock(mutex);
          // Nothing signals this wait; it ends when the limit passes or when the jthread's
          // destructor asks it to stop. Only the first case cancels.
          std::condition_variable_any().wait_for(lock, finished, limit, [] { return false; });
          if (!finished.stop_requested()) SECRET_FN(g_cancellable_cancel)(cancellable());
        }) {}
  ~Call() { SECRET_FN(g_clear_error)(&error_); }

  GCancellable* cancellable() const { return cancellable_.get(); }
  GError** error() { return &error_; }
  Result<> outcome() const { return error_ ? fail(error_->message) : Result<>(); }

 private:
  std::unique_ptr<GCancellable, decltype(&g_object_unref)> cancellable_{SECRET_FN(g_cancellable_new)(), SECRET_FN(g_object_unref)};
  GError* error_ = nullptr;
  // Must stay last: the thread uses `cancellable_`, which is thus built before it starts and
  // released after it is joined.
  std::jthread watchdog_;
};

// Shares the search's `Call`, so one limit covers the search and all reads.
Result<std::string> read_key(SecretRetrievable* item, const Call& call) {
  const std::unique_ptr<SecretValue, decltype(&secret_value_unref)> value(
      SECRET_FN(secret_retrievable_retrieve_secret_sync)(item, call.cancellable(), nullptr), SECRET_FN(secret_value_unref));
  if (!value) return fail("the keyring is locked");
  gsize size = 0;
  const char* text = SECRET_FN(secret_value_get)(value.get(), &size);
  return base::base64_decode({text, size});
}

Result<Keys> search_keys(const std::string& application, KeyringPrompt prompt) {
  const bool unlock = prompt == KeyringPrompt::allowed;
  const auto flags = static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | (unlock ? SECRET_SEARCH_UNLOCK : 0));
  Call call(unlock ? kPromptLimit : kAnswerLimit);
  GList* items = SECRET_FN(secret_password_search_sync)(&kKeySchema, flags, call.cancellable(), call.error(),
                                             "application", application.c_str(), nullptr);
  TRY(call.outcome());

  Keys keys;
  for (const GList* item = items; item; item = item->next) {
    if (auto key = read_key(static_cast<SecretRetrievable*>(item->data), call)) keys.push_back(*std::move(key));
  }
  // Items of which none could be read mean a locked keyring, whereas no items at all is a success
  // with an empty list. If one of three can be read, that one is returned.
  const bool locked = items && keys.empty();
  SECRET_FN(g_list_free_full)(items, SECRET_FN(g_object_unref));
  if (locked) return fail("the keyring is locked");
  return keys;
}

Result<> store_key(const std::string& application, std::string_view key) {
  // An item with the same attributes would be replaced, hence an id of its own.
  const auto id = base::hex_encode(TRY(base::random_bytes(8)));
  const auto label = fmt::format("Key to the account secrets of {}", application);
  // Storing may also make the keyring ask for a password, hence the long limit.
  Call call(kPromptLimit);
  const bool stored = SECRET_FN(secret_password_store_sync)(
      &kKeySchema, SECRET_COLLECTION_DEFAULT, label.c_str(), base::base64_encode(key).c_str(),
      call.cancellable(), call.error(), "application", application.c_str(), "id", id.c_str(), nullptr);
  TRY(call.outcome());
  if (!stored) return fail("the keyring did not take the key");
  return {};
}

/// The settings are loaded all the time, so keys are fetched once in a process's life.
class SecretService : public Keyring {
 public:
  // The lock is held during the search, so other callers wait, up to two minutes while a prompt is
  // open.
  Result<Keys> keys(const std::string& application, KeyringPrompt prompt) override {
    const std::lock_guard lock(mutex_);
    auto& known = known_[application];
    if (known.keys && !known.keys->empty()) return known.keys;
    // Within the pause the last outcome is repeated, be it an error or an empty list. `allowed`
    // skips the pause, as the user may now unlock the keyring.
    if (prompt == KeyringPrompt::never && Clock::now() < known.retry_at) return known.keys;
    if (!find_session_bus()) return fail("there is no session bus");
    known.keys = search_keys(application, prompt);
    known.retry_at = Clock::now() + kRetryPause;
    return known.keys;
  }

  Result<> add_key(const std::string& application, std::string_view key) override {
    const std::lock_guard lock(mutex_);
    if (!find_session_bus()) return fail("there is no session bus");
    // Forgets the cached keys and the pause, so the next `keys` call searches again and can find
    // the new key.
    known_.erase(application);
    return store_key(application, key);
  }

 private:
  struct Known {
    Result<Keys> keys;
    Clock::time_point retry_at;
  };

  std::mutex mutex_;
  std::map<std::string, Known> known_;
};

std::atomic<Keyring*> replacement;

}  // namespace

Keyring& user_keyring() {
  static SecretService service;
  Keyring* replaced = replacement;
  return replaced ? *replaced : service;
}

// The pointer is not owned, so the keyring must live until it is replaced.
void replace_user_keyring(Keyring* keyring) { replacement = keyring; }

}  // namespace platform
