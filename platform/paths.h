#pragma once

// Path arithmetic; nothing here touches the disk.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

using Path = std::filesystem::path;

/// The path for people and for JSON: bytes that are not UTF-8 become U+FFFD.
std::string path_text(const Path& path);
/// The last component, trailing separators and "." ignored; empty when there is none or it is "..".
std::string file_name_of(const Path& path);
/// The last component's extension without its dot; empty when it has none.
std::string extension_of(const Path& path);

/// Without a trailing separator, "." components and doubled separators. ".." stays, since a link
/// before it decides where it leads.
Path normalize(const Path& path);

/// What follows `base` in `path`, compared by whole components: none when `path` lies elsewhere,
/// empty when the two are the same.
std::optional<Path> relative_to(const Path& base, const Path& path);

/// Whether `name`, joined to any folder, names something inside that folder: it is not empty, not
/// absolute (in either Unix or Windows spelling) and has no ".." between its "/" or "\" separators.
bool stays_inside(std::string_view name);

/// `base` with the pieces of `text` ("/" or "\" between them) appended. The result never leaves
/// `base`: a leading separator is ignored, and ".." only takes back an earlier piece of `text`.
Path join_inside(Path base, std::string_view text);

}  // namespace platform
