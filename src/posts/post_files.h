#pragma once

// Which files of a folder are posts, and what their names say. A bundle is a folder that keeps a
// post (index.md, index.fr.md, ...) together with its images.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace inkharbour {

using platform::Path;

/// The folder's Markdown files and its bundles' index files, sorted by path. With `within`, only those
/// that lie in it: nothing of a folder that does not, and no entry that links out of it.
std::vector<Path> list_post_files(const Path& folder, const platform::Enclosure* within = nullptr);

/// The name without its ".md" or ".mdx"; none for any other name.
std::optional<std::string_view> strip_markdown_extension(std::string_view name);
/// Whether the name's extension is exactly md or mdx.
bool is_markdown_name(std::string_view name);
bool is_bundle_index_name(std::string_view name);

/// The fr of my-post.fr.md.
std::optional<std::string> post_file_language_code(const Path& path);
/// Whether the name begins like 2024-05-01-.
bool has_date_prefix(std::string_view name);
/// A bundle's folder name, or the file's stem without language code and leading date.
std::string post_slug_from_file_name(std::string_view filename);

}  // namespace inkharbour
