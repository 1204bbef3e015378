/*
 * Picks the posts out of a folder by their file names, and reads language code, date prefix and
 * slug from such names. Listing goes one level down, into bundles, and no deeper.
 */
#include "src/posts/post_files.h"

#include <algorithm>

#include "base/text.h"
#include "base/unicode.h"
#include "platform/files.h"
#include "src/site/site_folders.h"

namespace inkharbour {
namespace {

constexpr std::string_view kDatePrefixShape = "0000-00-00-";

std::optional<std::string_view> language_code_in(std::string_view name) {
  // A name that is not Markdown becomes empty here and so has no code; my-post.fr.md becomes
  // my-post.fr, cut at its last dot.
  const auto cut = base::rsplit_once(strip_markdown_extension(name).value_or(""), ".");
  if (!cut || !is_language_code(cut->second)) return std::nullopt;
  return cut->second;
}

}  // namespace

std::vector<Path> list_post_files(const Path& folder, const platform::Enclosure* within) {
  if (within && !within->holds(folder)) return {};
  // The folder itself has been found to lie within, so just a link can lead out of it.
  const auto is_inside = [&](const platform::FolderEntry& entry, const Path& path) {
    return !within || !entry.is_link || within->holds(path);
  };
  // Entries come ordered by name, so the paths come out ordered component by component.
  std::vector<Path> posts;
  for (const auto& entry : platform::folder_entries(folder)) {
    if (!is_inside(entry, folder / entry.name)) continue;
    if (entry.is_folder) {
      const Path bundle = folder / entry.name;
      for (const auto& file : platform::folder_entries(bundle)) {
        if (file.is_file && is_bundle_index_name(file.name) && is_inside(file, bundle / file.name))
          posts.push_back(bundle / file.name);
      }
    } else if (is_markdown_name(entry.name) && !entry.name.starts_with("index.") &&
               !entry.name.starts_with("_index.")) {
      // An index.md right in the folder is passed over, though the same name inside a bundle is a
      // post.
      posts.push_back(folder / entry.name);
    }
  }
  return posts;
}

std::optional<std::string_view> strip_markdown_extension(std::string_view name) {
  return base::strip_suffix(name, name.ends_with('x') ? ".mdx" : ".md");
}

bool is_markdown_name(std::string_view name) { return !strip_markdown_extension(name).value_or("").empty(); }

bool is_bundle_index_name(std::string_view name) {
  return name.starts_with("index.") && is_markdown_name(name) && base::is_valid_utf8(name);
}

std::optional<std::string> post_file_language_code(const Path& path) {
  const std::string name = path.filename();
  if (!base::is_valid_utf8(name)) return std::nullopt;
  // The code is a view into the local `name`, so it is copied before that goes.
  return std::optional<std::string>(language_code_in(name));
}

bool has_date_prefix(std::string_view name) {
  // Lengths are compared too, so a shorter name fails. Just digits are asked for: 2024-99-99-
  // passes.
  return std::ranges::equal(
      name.substr(0, kDatePrefixShape.size()), kDatePrefixShape,
      [](char c, char shape) { return shape == '0' ? base::is_ascii_digit(c) : c == shape; });
}

std::string post_slug_from_file_name(std::string_view filename) {
  if (auto bundle = base::split_once(filename, "/")) return std::string(bundle->first);
  const size_t dot = filename.rfind('.');
  auto slug = dot == 0 ? filename : filename.substr(0, dot);
  // 2024-05-01-my-post.fr.md has lost its .md by now; this takes off .fr, and the next line the 11
  // characters of the date, leaving my-post.
  if (auto code = language_code_in(filename)) slug.remove_suffix(code->size() + 1);
  if (has_date_prefix(slug)) slug.remove_prefix(kDatePrefixShape.size());
  return std::string(slug);
}

}  // namespace inkharbour
