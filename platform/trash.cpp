#include "platform/trash.h"

#include <gio/gio.h>

#include <memory>

#include "platform/descriptor.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/lazy_library.h"

namespace platform {
namespace {

// GIO, and through it the rest of GLib.
LazyLibrary gio_library("libgio-2.0.so.0");
#define GIO_FN(name) PLATFORM_LAZY(gio_library, name)

}  // namespace

Result<> move_to_trash(const Path& path) {
  if (!path_exists(path)) return system_failure(ENOENT);
  // GLib reads the data folder once per process; where the environment has changed since, its Trash
  // would not be the one the user means.
  if (const auto data = local_data_folder(); !data || normalize(*data) != normalize(GIO_FN(g_get_user_data_dir)()))
    return fail("the Trash is not where GLib looks for it");

  // The local file system's own implementation: no daemon, no session bus.
  const std::unique_ptr<GFile, decltype(&g_object_unref)> file(
      GIO_FN(g_vfs_get_file_for_path)(GIO_FN(g_vfs_get_local)(), path.c_str()), GIO_FN(g_object_unref));
  GError* error = nullptr;
  before_file_change();
  if (GIO_FN(g_file_trash)(file.get(), nullptr, &error)) {
    sync_folder(path.parent_path());
    return {};
  }
  std::string message = error ? error->message : "the Trash refused it";
  if (error) GIO_FN(g_error_free)(error);
  return fail(std::move(message));
}

}  // namespace platform
