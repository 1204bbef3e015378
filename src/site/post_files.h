#pragma once

// Which files of a folder are posts, and what their names say. A bundle is a folder that keeps a
// post (index.md, index.fr.md, ...) together with its images.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/open_folder.h"
#include "src/site/project_config.h"

namespace inkharbour {

using platform::Path;

/// Whether posts may lie in folders within the folder (Hugo's sections, a post in a folder of its own), as
/// on sites that flag their drafts, where the generator builds every page of the folder.
/// With `every_page`, a bundle's other Markdown files are posts too, as the generators that have no
/// bundles build them (Astro, Eleventy, Docusaurus); for Hugo and Zola they are the bundle's own.
enum class Sections { flat, nested, every_page };

/// How the site's generator finds its posts in a blog folder.
Sections sections_of(const ProjectConfig& config);

/// The folder's Markdown files and its bundles' index files, sorted by path; with `nested`, those of its
/// folders too, but for `_index` files, which are lists, and folders whose name begins with . or _.
/// With `within`, only those that lie in it: nothing of a folder that does not, and no entry that links
/// out of it.
std::vector<Path> list_post_files(const Path& folder, const platform::Enclosure* within = nullptr,
                                  Sections sections = Sections::flat);

/// Post files as a listing found them, with the folder kept open and what each file's folder lists, so
/// that a caller can look at thousands of them, and at the files beside them, without a path walk each.
/// The stamps, taken before the listing, tell a caller whether the same listing would still be found: a
/// name that comes, goes or changes changes the stamp of the folder that lists it.
struct PostFileListing {
  std::optional<platform::OpenFolder> folder;  ///< None when it cannot be listed.
  std::optional<platform::FileVersion> version;  ///< The folder's.
  std::vector<std::string> files;  ///< Below the folder, with "/": my-post.md, trip/index.md, notes/my-post.md.
  /// The entry names of the folder (first) and of each bundle folder, sorted.
  std::vector<std::vector<std::string>> listed;
  std::vector<uint32_t> listed_beside;  ///< For each file, its folder's place in `listed`.
  /// Each folder it lists, a bundle or one that may become one, and its stamp.
  std::vector<std::pair<std::string, std::optional<platform::FileVersion>>> subfolders;
  bool has_links = false;  ///< Whether it lists a link, whose target may change without a stamp.

  /// Whether the folder that holds the file lists `name`.
  bool lists_beside(size_t file, std::string_view name) const;
};
/// What list_post_files lists.
PostFileListing scan_post_files(const Path& folder, const platform::Enclosure* within = nullptr,
                                Sections sections = Sections::flat);
/// The start of a scan: `listing` gets the folder, opened, and its stamp; its entries, sorted by name,
/// or none when the folder is not within `within` or cannot be listed.
std::optional<std::vector<platform::FolderEntry>> open_post_folder(PostFileListing& listing, const Path& folder,
                                                                   const platform::Enclosure* within);

/// The name without its ".md", ".mdx" or ".markdown"; none for any other name.
std::optional<std::string_view> strip_markdown_extension(std::string_view name);
/// Whether the name's extension is exactly md or mdx.
bool is_markdown_name(std::string_view name);
bool is_bundle_index_name(std::string_view name);

/// The fr of my-post.fr.md.
std::optional<std::string> post_file_language_code(const Path& path);
/// The same of a name, or of a path below a folder with "/" (trip/index.fr.md).
std::optional<std::string> post_file_language_code(std::string_view file);
/// Whether the name begins like 2024-05-01-.
bool has_date_prefix(std::string_view name);
/// A bundle's folder name, or the file's stem without language code and leading date (of the last part
/// of a name within a section).
std::string post_slug_from_file_name(std::string_view filename);

}  // namespace inkharbour
