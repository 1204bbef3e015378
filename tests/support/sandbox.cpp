/*
 * Gives each test a fresh folder and a changed environment through a GoogleTest listener, and
 * holds the helpers that work in that folder. OnTestStart creates it and sets the variables
 * through set_env, which notes their earlier values; OnTestEnd removes the clock, puts the values
 * back and deletes the folder. The folder, the clock and the saved values are globals, so the
 * helpers belong between those two calls.
 */
#include "tests/support/sandbox.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "tests/support/fake_server.h"
#include "tests/support/results.h"

namespace test {
namespace {

namespace fs = std::filesystem;

Path current_sandbox;

/// A clock stopped where a test set it; its steady time runs on.
class FrozenClock : public platform::Clock {
 public:
  explicit FrozenClock(platform::Instant at) : at_(at) {}
  platform::Instant now() const override { return at_; }

 private:
  platform::Instant at_;
};

std::optional<FrozenClock> frozen_clock;
std::optional<platform::ScopedClock> installed_clock;
std::map<std::string, std::optional<std::string>> saved_variables;

void apply(const char* name, const std::optional<std::string>& value) {
  value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
}

class SandboxListener : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override {
    // mkdtemp writes the folder's real name over the six X's, so the pattern must be a string that
    // can be changed.
    std::string pattern = fs::temp_directory_path() / "inkharbour-test-XXXXXX";
    current_sandbox = fs::canonical(::mkdtemp(pattern.data()));
    fs::current_path(current_sandbox);

    const Path home = make_folder("home");
    set_env("HOME", home);
    set_env("XDG_CONFIG_HOME", home / ".config");
    set_env("XDG_DATA_HOME", home / ".local/share");
    set_env("XDG_CACHE_HOME", home / ".cache");
    set_env("TMPDIR", make_folder("tmp"));
    set_env("TOVELUND_LIBRARY", current_sandbox / "library");
    // The old entries stay behind the sandbox's bin, so a fake program wins over a real one of the
    // same name.
    set_env("PATH", (current_sandbox / "bin").string() + ":" + platform::env_or("PATH", "/usr/bin:/bin"));
    set_env("TZ", "UTC");
    set_env("no_proxy", "*");
    set_env("ZURO_BASE_URL", std::string(kClosedUrl) + "/v1");
    for (const char* name : {"TOVELUND_SITE_URL", "TOVELUND_PING_URL", "TOVELUND_UPDATE_URL"})
      set_env(name, kClosedUrl);
    // Neither the user's keyring nor their desktop must be reached. An unset bus would be looked for.
    set_env("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    for (const char* name : {"ZURO_API_KEY", "XDG_RUNTIME_DIR", "WAYLAND_DISPLAY"}) {
      set_env(name, std::nullopt);
    }
  }

  void OnTestEnd(const testing::TestInfo&) override {
    installed_clock.reset();
    frozen_clock.reset();
    // TMPDIR goes back too, so the next test's folder is not made inside this deleted one. The
    // exchange leaves the map empty, ready to note values afresh.
    for (const auto& [name, value] : std::exchange(saved_variables, {})) apply(name.c_str(), value);
    fs::current_path(current_sandbox.parent_path());
    (void)platform::remove_folder(current_sandbox);
  }
};

}  // namespace

const Path& sandbox() { return current_sandbox; }

Path make_folder(std::string_view name, const Files& files) {
  const Path folder = sandbox() / name;
  fs::create_directories(folder);
  for (const auto& [path, content] : files) {
    if (path.ends_with('/')) {
      fs::create_directories(folder / path);
    } else {
      write(folder / path, content);
    }
  }
  return folder;
}

Path copy_fixture(std::string_view name) {
  const Path folder = make_folder(name);
  fs::copy(Path(FIXTURES_FOLDER) / name, folder, fs::copy_options::recursive);
  return folder;
}

void write(const Path& path, std::string_view content) {
  must(with_context(platform::write_file(path, content, {.create_folders = true}), path));
}

std::string read(const Path& path) { return must(with_context(platform::read_bytes(path), path)); }

std::vector<std::string> files_in(const Path& folder) {
  std::vector<std::string> files;
  std::error_code missing;
  // With the error code given, a folder that does not exist yields an empty list instead of an
  // exception.
  for (const auto& entry : fs::recursive_directory_iterator(folder, missing)) {
    if (!entry.is_directory()) files.push_back(entry.path().lexically_relative(folder));
  }
  std::ranges::sort(files);
  return files;
}

void set_env(const char* name, const std::optional<std::string>& value) {
  // try_emplace keeps the first value noted. If TZ was unset before the test, the sandbox sets UTC
  // and the test then sets another zone, the entry still says unset, and that is what comes back.
  saved_variables.try_emplace(name, platform::env(name));
  apply(name, value);
}

void set_clock(std::string_view local_time) {
  const auto local = base::parse_date_time(local_time, "%Y-%m-%dT%H:%M:%S").value();
  // The offset is taken off to get from local time to UTC: 09:00 in a zone two hours ahead is
  // 07:00 UTC.
  freeze_clock(std::chrono::sys_days(local.date) + local.time - platform::utc_offset_at(local).value());
}

void freeze_clock(platform::Instant instant) {
  // The installed clock is built on the frozen one, so it goes before that is replaced. This also
  // lets a test set the clock more than once.
  installed_clock.reset();
  frozen_clock.emplace(instant);
  installed_clock.emplace(*frozen_clock);
}

Path fake_program(std::string_view name, std::string_view script) {
  const Path program = sandbox() / "bin" / name;
  write(program, "#!/bin/sh\n" + std::string(script) + "\n");
  fs::permissions(program, fs::perms::owner_all);
  return program;
}

// The listener list takes ownership of the listener and deletes it.
void install_sandbox() { testing::UnitTest::GetInstance()->listeners().Append(new SandboxListener); }

}  // namespace test
