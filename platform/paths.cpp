/*
 * Works on the spelling of paths alone, so links are not resolved and nothing named need exist.
 * file_name_of and relative_to first bring their paths to the one spelling normalize gives.
 * stays_inside and join_inside split text at both kinds of separator: the first refuses a name
 * with a ".." piece, the second resolves it.
 */
#include "platform/paths.h"

#include <algorithm>

#include "base/text.h"
#include "base/unicode.h"

namespace platform {

std::string path_text(const Path& path) { return base::lossy_utf8(path.native()); }

std::string file_name_of(const Path& path) {
  // Normalized first, since filename() of "posts/" is empty.
  auto name = path_text(normalize(path).filename());
  return name == "." || name == ".." ? "" : name;
}

std::string extension_of(const Path& path) {
  const auto extension = path_text(path.extension());
  return extension.empty() ? extension : extension.substr(1);
}

Path normalize(const Path& path) {
  const std::string& text = path.native();
  auto pieces = base::split(text, "/");
  std::erase_if(pieces, [](auto piece) { return piece.empty() || piece == "."; });
  if (text.starts_with('/')) return "/" + base::join(pieces, "/");
  return pieces.empty() && !text.empty() ? "." : base::join(pieces, "/");
}

std::optional<Path> relative_to(const Path& base, const Path& path) {
  const Path outer = normalize(base);
  const Path inner = normalize(path);
  // "a/b" has no "." component to match, so the comparison below would reject it.
  if (outer == "." && inner != "." && inner.is_relative()) return inner;
  auto [unmatched, rest] = std::ranges::mismatch(outer, inner);
  if (unmatched != outer.end()) return std::nullopt;
  Path relative;
  for (; rest != inner.end(); ++rest) relative /= *rest;
  return relative;
}

bool stays_inside(std::string_view name) {
  const auto pieces = base::split(name, "/\\");
  // The size test comes first, so name[0] and name[1] exist.
  const bool has_drive = pieces[0].size() == 2 && base::is_ascii_letter(name[0]) && name[1] == ':';
  const bool names_something =
      std::ranges::any_of(pieces, [](auto piece) { return !piece.empty() && piece != "."; });
  return names_something && !pieces[0].empty() && !has_drive && !name.contains('\0') &&
         std::ranges::find(pieces, "..") == pieces.end();
}

Path join_inside(Path base, std::string_view text) {
  std::vector<std::string_view> kept;
  // The system ends a path at a NUL, so what stands before one must be judged as a piece of its own.
  for (auto piece : base::split(text, std::string_view("/\\\0", 3))) {
    // "a/../../b" drops "a", ignores the second ".." and appends only "b".
    if (piece == "..") {
      if (!kept.empty()) kept.pop_back();
    } else if (!piece.empty() && piece != ".") {
      kept.push_back(piece);
    }
  }
  // No piece holds a "/", so /= cannot replace base with an absolute path.
  for (auto piece : kept) base /= piece;
  return base;
}

}  // namespace platform
