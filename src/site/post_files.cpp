/*
 * Finds the posts of a blog folder in one walk and reads languages, dates and slugs from file
 * names. scan_post_files opens the folder through open_post_folder, stores its entry names as the
 * first list, and lets scan_entries descend, each level appending to the same PostFileListing. In
 * it, files and listed_beside grow in step, and each number in listed_beside is a place in listed,
 * so a push to one must keep the others aligned. The functions on names touch no disk.
 */
#include "src/site/post_files.h"

#include <algorithm>

#include "base/text.h"
#include "base/unicode.h"
#include "platform/files.h"
#include "src/site/site_folders.h"

namespace inkharbour {
namespace {

constexpr std::string_view kDatePrefixShape = "0000-00-00-";

std::optional<std::string_view> language_code_in(std::string_view name) {
  // A name without a Markdown extension becomes an empty stem, which has no dot and so no code.
  // my-post.fr.md gives my-post.fr, whose part after the last dot, fr, is tested.
  const auto cut = base::rsplit_once(strip_markdown_extension(name).value_or(""), ".");
  if (!cut || !is_language_code(cut->second)) return std::nullopt;
  return cut->second;
}

}  // namespace

std::vector<Path> list_post_files(const Path& folder, const platform::Enclosure* within, Sections sections) {
  std::vector<Path> posts;
  for (const auto& file : scan_post_files(folder, within, sections).files) posts.push_back(folder / file);
  return posts;
}

bool PostFileListing::lists_beside(size_t file, std::string_view name) const {
  // Binary search relies on names_of keeping the sorted order of the entries; `file` must be a
  // valid index into `files`.
  return std::ranges::binary_search(listed[listed_beside[file]], name);
}

std::optional<std::vector<platform::FolderEntry>> open_post_folder(PostFileListing& listing, const Path& folder,
                                                                   const platform::Enclosure* within) {
  if (within && !within->holds(folder)) return std::nullopt;
  auto opened = platform::OpenFolder::open(folder);
  if (!opened) return std::nullopt;
  // Stamped before the entries are read: a change made during the listing then leaves the older
  // stamp here, and a later comparison shows it.
  listing.version = opened->version(".");
  auto entries = opened->entries();
  if (!entries) return std::nullopt;
  // Set only once the entries are read, so a failed listing leaves `folder` empty; scan_entries
  // dereferences it unchecked.
  listing.folder = *std::move(opened);
  return *std::move(entries);
}

namespace {

/// Sections within sections are rarely deeper; a link that leads back up ends here too.
constexpr int kDeepestSection = 6;

std::vector<std::string> names_of(const std::vector<platform::FolderEntry>& entries) {
  std::vector<std::string> names;
  names.reserve(entries.size());
  for (const auto& entry : entries) names.push_back(entry.name);
  return names;
}

/// The posts among `entries`, the folder's entries below `prefix` ("" or "section/"), which `listed_at`
/// of `listed` holds. A folder with an index file is a bundle; any other is looked into while `levels`
/// lasts, but for those that generators keep to themselves (.git, _includes), as are files within it
/// whose name begins with _.
void scan_entries(PostFileListing& listing, const Path& folder, const platform::Enclosure* within,
                  const std::vector<platform::FolderEntry>& entries, const std::string& prefix, uint32_t listed_at,
                  int levels, bool every_page) {
  // Only an entry that is a link can lead elsewhere than its folder.
  const auto is_inside = [&](const platform::FolderEntry& entry, const auto& path) {
    // Noted before the test below, so a link that is then refused still marks the listing.
    listing.has_links |= entry.is_link;
    return !within || !entry.is_link || within->holds(path());
  };
  // Entries come ordered by name, so the files come out ordered component by component.
  for (const auto& entry : entries) {
    const std::string inside = prefix + entry.name;
    if (!is_inside(entry, [&] { return folder / inside; })) continue;
    if (entry.is_folder) {
      if (!prefix.empty() && (entry.name.starts_with('.') || entry.name.starts_with('_'))) continue;
      listing.subfolders.emplace_back(inside, listing.folder->version(inside));
      const auto bundle = listing.folder->open_folder(inside);
      if (!bundle) continue;
      const auto files = bundle->entries();
      if (!files) continue;
      bool any = false;
      for (const auto& file : *files) {
        if (!file.is_file || !is_bundle_index_name(file.name) ||
            !is_inside(file, [&] { return folder / inside / file.name; }))
          continue;
        listing.files.push_back(inside + "/" + file.name);
        // The place this folder's names will take: nothing else is pushed to `listed` before them,
        // and whenever `any` is set, one of the branches below pushes them.
        listing.listed_beside.push_back(listing.listed.size());
        any = true;
      }
      if (any && !every_page) {
        listing.listed.push_back(names_of(*files));
      } else if (levels > 0 && !entry.name.starts_with('.') && !entry.name.starts_with('_')) {
        // Taken before the push and handed down, because the recursion adds lists of its own and
        // the size moves on.
        const auto at = static_cast<uint32_t>(listing.listed.size());
        listing.listed.push_back(names_of(*files));
        // Starting from six levels, files are found up to six sections down, and a bundle there
        // adds one more folder: the longest path has eight parts.
        scan_entries(listing, folder, within, *files, inside + "/", at, levels - 1, every_page);
      } else if (any) {
        listing.listed.push_back(names_of(*files));
      }
    } else if (is_markdown_name(entry.name) && !entry.name.starts_with("index.") &&
               !entry.name.starts_with(prefix.empty() ? "_index." : "_")) {
      // Names beginning with index. never arrive here: in a subfolder the bundle loop has already
      // added them, and at the top they are not posts. _draft.md counts at the top but not in a
      // section.
      listing.files.push_back(inside);
      listing.listed_beside.push_back(listed_at);
    }
  }
}

}  // namespace

PostFileListing scan_post_files(const Path& folder, const platform::Enclosure* within, Sections sections) {
  PostFileListing listing;
  const auto entries = open_post_folder(listing, folder, within);
  if (!entries) return listing;
  listing.listed.push_back(names_of(*entries));
  scan_entries(listing, folder, within, *entries, "", 0, sections == Sections::flat ? 0 : kDeepestSection,
               sections == Sections::every_page);
  return listing;
}

Sections sections_of(const ProjectConfig& config) {
  if (config.drafts != Drafts::flag) return Sections::flat;
  const auto preset = config.preset.value_or(Preset::generic);
  return preset == Preset::hugo || preset == Preset::zola ? Sections::nested : Sections::every_page;
}

std::optional<std::string_view> strip_markdown_extension(std::string_view name) {
  // .markdown is the name Jekyll's own new site gives its first post.
  for (const std::string_view extension : {".md", ".mdx", ".markdown"}) {
    if (const auto stem = base::strip_suffix(name, extension)) return stem;
  }
  return std::nullopt;
}

bool is_markdown_name(std::string_view name) { return !strip_markdown_extension(name).value_or("").empty(); }

bool is_bundle_index_name(std::string_view name) {
  return name.starts_with("index.") && is_markdown_name(name) && base::is_valid_utf8(name);
}

std::optional<std::string> post_file_language_code(const Path& path) {
  return post_file_language_code(std::string_view(path.filename().native()));
}

std::optional<std::string> post_file_language_code(std::string_view file) {
  const std::string_view name = file.substr(file.rfind('/') + 1);
  if (!base::is_valid_utf8(name)) return std::nullopt;
  return std::optional<std::string>(language_code_in(name));
}

bool has_date_prefix(std::string_view name) {
  // Only the shape counts, so 9999-99-99- passes too. A name shorter than the eleven characters
  // fails, as equal compares lengths as well.
  return std::ranges::equal(
      name.substr(0, kDatePrefixShape.size()), kDatePrefixShape,
      [](char c, char shape) { return shape == '0' ? base::is_ascii_digit(c) : c == shape; });
}

// notes/2024-05-01-my-post.fr.md loses notes/, .md, .fr and the date, in this order, and becomes
// my-post. A bundle gives its folder's name with any date kept: 2024-05-01-trip/index.md gives
// 2024-05-01-trip.
std::string post_slug_from_file_name(std::string_view filename) {
  if (const size_t slash = filename.rfind('/'); slash != std::string_view::npos) {
    const auto folder = filename.substr(0, slash);
    if (is_bundle_index_name(filename.substr(slash + 1))) return std::string(folder.substr(folder.rfind('/') + 1));
    filename.remove_prefix(slash + 1);
  }
  const size_t dot = filename.rfind('.');
  auto slug = dot == 0 ? filename : filename.substr(0, dot);
  if (auto code = language_code_in(filename)) slug.remove_suffix(code->size() + 1);
  if (has_date_prefix(slug)) slug.remove_prefix(kDatePrefixShape.size());
  return std::string(slug);
}

}  // namespace inkharbour
