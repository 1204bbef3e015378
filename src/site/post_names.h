#pragma once

// Naming new posts and their files, and telling a post's name from any other text.

#include <set>
#include <string>
#include <string_view>

#include "platform/paths.h"

namespace inkharbour {

using platform::Path;

/// For file and folder names: "C'est l'été" gives cest-lete. May be empty.
std::string slugify_file_name(std::string_view text);
/// Keeps accents, and punctuation separates words: "l'été" gives l-été. May be empty.
std::string slugify_text(std::string_view text);

/// The first of stem.ext, stem-2.ext, ... that `folder` does not hold. An empty stem counts as "post"
/// and an empty extension as "md". A stem too long for a file name is cut.
Path free_post_path(const Path& folder, std::string_view stem, std::string_view extension);
/// The same, free in `other_folder` as well: a network post keeps its name when it moves there.
Path free_post_path(const Path& folder, const Path& other_folder, std::string_view stem,
                    std::string_view extension);
/// The same for a bundle's folder: stem, stem-2, ...
Path free_bundle_path(const Path& folder, std::string_view stem);
/// Where a copy of `source` goes in `folder`: under the slug of its stem (`fallback_stem` when that is
/// empty) and its lower-case extension, made unique, also among the `chosen` names of copies to come.
Path free_copy_path(const Path& folder, const Path& source, std::string_view fallback_stem,
                    std::set<Path>* chosen = nullptr);

/// Whether a name from outside is that of a post inside its folder: my-post.md, my-post/index.md, or
/// within sections (notes/my-post.md, notes/trip/index.md); never a section's _index.md.
bool is_post_name(std::string_view name);
/// More than one means the bundle holds translations.
size_t count_bundle_index_files(const Path& folder);

}  // namespace inkharbour
