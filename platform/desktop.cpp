#include "platform/desktop.h"

#include "base/percent_encoding.h"
#include "platform/environment.h"
#include "platform/process.h"

namespace platform {
namespace {

constexpr std::string_view kFileManager = "org.freedesktop.FileManager1";

/// xdg-open says within moments when it has nothing to open with; when it has, it may stay until the
/// program it started ends.
constexpr std::chrono::seconds kVerdictPatience{2};

Result<> hand_over(const std::vector<std::string>& arguments) {
  return start_and_check(arguments, kVerdictPatience);
}

/// The receiver has a current folder of its own, and would take a leading "-" for an option.
Result<Path> absolute_path(const Path& path) {
  std::error_code error;
  Path absolute = std::filesystem::absolute(path, error);
  if (error) return fail(Error::from(error));
  return normalize(absolute);
}

std::string file_uri(const Path& absolute) {
  std::string uri = "file://";
  for (const Path& piece : absolute.relative_path()) uri += "/" + base::percent_encode(piece.native());
  return uri;
}

std::vector<std::string> bus_call(std::string_view service, std::string object, std::string_view method) {
  const std::string name(service);
  // Without --print-reply the sender leaves at once, and a service started for the call may miss it.
  return {"dbus-send",      "--session",       "--print-reply",
          "--dest=" + name, std::move(object), name + "." + std::string(method)};
}

/// Asks the bus itself, which answers at once; the file manager may take seconds to start.
bool file_manager_on_bus() {
  for (const char* listing : {"ListNames", "ListActivatableNames"}) {
    const auto names = run_program(bus_call("org.freedesktop.DBus", "/org/freedesktop/DBus", listing));
    if (!names || !names->succeeded()) return false;
    if (names->out.contains(kFileManager)) return true;
  }
  return false;
}

}  // namespace

Result<> open_in_browser(const std::string& url) { return hand_over({"xdg-open", url}); }

Result<> open_path(const Path& path) {
  const Path absolute = TRY(absolute_path(path));
  return hand_over({"xdg-open", absolute.native()});
}

Result<> reveal_path(const Path& path) {
  const Path absolute = TRY(absolute_path(path));
  if (!file_manager_on_bus()) return open_path(absolute.parent_path());
  auto call = bus_call(kFileManager, "/org/freedesktop/FileManager1", "ShowItems");
  call.insert(call.end(), {"array:string:" + file_uri(absolute), "string:"});
  return hand_over(call);
}

std::vector<Path> application_folders() {
  std::vector<Path> folders;
  if (auto local = local_data_folder()) folders.push_back(*local / "Programs");
  folders.emplace_back("/opt");
  return folders;
}

}  // namespace platform
