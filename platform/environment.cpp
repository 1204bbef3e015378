/*
 * Looks variables up in the process environment first and among the `.env` values second, and
 * derives the user's folders from them. The folder functions read through env_or, so a `.env` file
 * can supply HOME or TMPDIR as well. Results are not kept: each call looks again.
 */
#include "platform/environment.h"

#include <sys/utsname.h>

#include <cstdlib>

#include "base/text.h"
#include "platform/dotenv.h"
#include "platform/process.h"

namespace platform {
namespace {

/// The XDG rules have a relative path count as unset.
std::optional<Path> folder_from(const char* variable) {
  Path folder = env_or(variable, "");
  // An empty path is not absolute either, so an unset, an empty and a relative variable all come
  // out as none.
  return folder.is_absolute() ? std::optional(folder) : std::nullopt;
}

std::optional<Path> xdg_folder(const char* variable, const char* below_home) {
  if (auto folder = folder_from(variable)) return folder;
  if (auto home = home_folder()) return *home / below_home;
  return std::nullopt;
}

}  // namespace

std::optional<std::string> env(const char* name) {
  const char* value = std::getenv(name);
  // A variable that is set but empty still hides the one in `.env`; env_or then gives its
  // fallback.
  return value ? std::optional<std::string>(value) : dotenv_value(name);
}

std::string env_or(const char* name, std::string fallback) {
  auto value = env(name);
  return value && !value->empty() ? *value : fallback;
}

std::optional<Path> home_folder() { return folder_from("HOME"); }
std::optional<Path> roaming_folder() { return xdg_folder("XDG_CONFIG_HOME", ".config"); }
std::optional<Path> local_data_folder() { return xdg_folder("XDG_DATA_HOME", ".local/share"); }

std::optional<Path> documents_folder() {
  const auto home = home_folder();
  if (!home) return std::nullopt;
  // When the program cannot be run or fails, the default below the home folder is used.
  if (auto answer = run_program({"xdg-user-dir", "DOCUMENTS"}); answer && answer->succeeded()) {
    // It answers with the home folder when no documents folder is set up.
    Path folder = normalize(base::trim_end(answer->out, "\n"));
    if (folder.is_absolute() && folder != normalize(*home)) return folder;
  }
  return *home / "Documents";
}

Path temporary_folder() { return folder_from("TMPDIR").value_or("/tmp"); }

std::string machine_architecture() {
  utsname names{};
  return ::uname(&names) == 0 ? names.machine : "";
}

}  // namespace platform
