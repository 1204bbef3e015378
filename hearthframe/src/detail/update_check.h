#pragma once

// Whether the maker has published a newer version, and which of its downloads fits this computer.
// Nothing here reports an error: whatever goes wrong means that nothing is offered.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/paths.h"

namespace hearthframe {

/// What the update check offers.
struct UpdateOffer {
  std::string version;  ///< As the manifest writes it, a leading "v" included.
  std::string tag;
  std::string url;     ///< The download, or the application's page when none fits.
  std::string sha256;  ///< Empty when no download fits.

  bool operator==(const UpdateOffer&) const = default;
};

/// Major, minor, patch.
using Version = std::array<uint32_t, 3>;

/// "1.2.3", "v1.2.3", "1.2.3-beta" and "1.2.3.4" all read as 1.2.3.
std::optional<Version> parse_version(std::string_view text);

/// The offer for a manifest when it names a version newer than `running`; `fallback` is the address
/// offered when none of its downloads fits the system and architecture.
std::optional<UpdateOffer> pick_update_artifact(std::string_view manifest, std::string_view running,
                                                std::string_view system, std::string_view architecture,
                                                std::string_view fallback);

/// The name under which a download is stored: its address's last segment, or "update".
std::string url_file_name(std::string_view url);

/// The program that a download from `url` could replace in place: `program` when the download is a
/// tarball and the program's folder holds the uninstaller that our install leaves, and the user may
/// write to that folder and to the one that holds it.
std::optional<platform::Path> installed_exe_path(std::string_view url,
                                                 const std::optional<platform::Path>& program);
/// The same for the registered application's program, or else the running one.
std::optional<platform::Path> installed_exe_path(std::string_view url);

/// Whether the offer can be installed in place, rather than only downloaded.
bool artifact_is_usable(const UpdateOffer& offer);

/// TOVELUND_UPDATE_URL when it is set (even when empty), else the maker's manifest of the application.
std::string update_manifest_url(std::string_view app_id);

/// One check against the manifest of the registered application; none when nothing is to be offered.
/// It blocks.
std::optional<UpdateOffer> check_for_update();

}  // namespace hearthframe
