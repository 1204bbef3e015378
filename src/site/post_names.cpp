/*
 * Makes slugs from free text, picks names that a folder does not hold yet, and checks whether a
 * given name has the shape of a post's path. The free_ functions all end in first_free, which
 * looks at the disk but creates nothing, so a name stays free only until something takes it. A
 * caller that picks several names before writing them passes one `chosen` set to free_copy_path
 * each time.
 */
#include "src/site/post_names.h"

#include <fmt/core.h>

#include <algorithm>
#include <optional>
#include <set>

#include "base/text.h"
#include "base/unicode.h"
#include "platform/files.h"
#include "src/site/post_files.h"

namespace inkharbour {
namespace {

/// The lower-cased text with each character put through `map` (none drops it), and its hyphens
/// reduced to single ones between words.
std::string slugify(std::string_view text, std::optional<char32_t> (*map)(char32_t)) {
  // Hyphens at the start or after another hyphen are dropped, so at most one is left to remove at
  // the end. With file_name_char, "Crème / Brûlée" becomes creme-brulee.
  std::string slug;
  for (char32_t original : base::to_chars(base::to_lower(text))) {
    const auto c = map(original);
    if (!c || (c == U'-' && (slug.empty() || slug.back() == '-'))) continue;
    base::append_char(slug, *c);
  }
  if (slug.ends_with('-')) slug.pop_back();
  return slug;
}

std::optional<char32_t> file_name_char(char32_t c) {
  constexpr std::u32string_view kFrom = U" ./_-àáâãäåçèéêëìíîïñòóôõöøùúûüýÿ";
  constexpr std::u32string_view kInto = U"-----aaaaaaceeeeiiiinoooooouuuuyy";
  static_assert(kFrom.size() == kInto.size());
  if (const size_t at = kFrom.find(c); at != kFrom.npos) return kInto[at];
  if (base::is_alphanumeric(c)) return c;
  return std::nullopt;
}

// Other characters separate words here, while file_name_char drops most of them: "Don't stop!"
// gives don-t-stop as text and dont-stop as a file name.
std::optional<char32_t> text_char(char32_t c) { return base::is_alphanumeric(c) ? c : U'-'; }

/// A name holds 255 bytes, and must leave room for a date, a number, a language and ".social.json".
std::string_view fitting_stem(std::string_view stem) {
  constexpr size_t kLongestStem = 220;
  if (stem.size() <= kLongestStem) return stem;
  while (stem.size() > kLongestStem) base::pop_back_char(stem);
  // The cut may fall just after a hyphen, which would double up with the one before a number.
  return base::trim_end(stem, "-");
}

/// The first of stem+ending, stem-2+ending, ... that the folder does not hold, nor `chosen`, which
/// then holds it too, nor `other_folder`.
Path first_free(const Path& folder, std::string_view stem, std::string_view ending,
                std::set<Path>* chosen = nullptr, const Path* other_folder = nullptr) {
  stem = stem.empty() ? "post" : fitting_stem(stem);
  std::string name = fmt::format("{}{}", stem, ending);
  // A link takes its name even when it leads nowhere.
  std::error_code ignored;
  // Reads `name` by reference, so each round of the loop tests the new one. With the error code, a
  // missing folder makes the name free instead of throwing.
  const auto taken = [&] {
    return exists(symlink_status(folder / name, ignored)) || (chosen && chosen->contains(folder / name)) ||
           (other_folder && exists(symlink_status(*other_folder / name, ignored)));
  };
  for (size_t number = 2; taken(); ++number) name = fmt::format("{}-{}{}", stem, number, ending);
  if (chosen) chosen->insert(folder / name);
  return folder / name;
}

bool is_plain_component(std::string_view name) {
  // Refusing a leading dot also refuses "..", so no part can climb out of the folder. The explicit
  // length 3 keeps the NUL in the set of refused characters.
  return !name.empty() && !name.starts_with('.') &&
         name.find_first_of(std::string_view("/\\\0", 3)) == name.npos;
}

}  // namespace

std::string slugify_file_name(std::string_view text) { return slugify(text, file_name_char); }

std::string slugify_text(std::string_view text) { return slugify(text, text_char); }

Path free_post_path(const Path& folder, std::string_view stem, std::string_view extension) {
  return first_free(folder, stem, fmt::format(".{}", extension.empty() ? "md" : extension));
}

Path free_post_path(const Path& folder, const Path& other_folder, std::string_view stem,
                    std::string_view extension) {
  // The name must be free in both folders, but the path returned lies in `folder`.
  return first_free(folder, stem, fmt::format(".{}", extension.empty() ? "md" : extension), nullptr,
                    &other_folder);
}

Path free_bundle_path(const Path& folder, std::string_view stem) { return first_free(folder, stem, ""); }

Path free_copy_path(const Path& folder, const Path& source, std::string_view fallback_stem,
                    std::set<Path>* chosen) {
  const std::string stem = slugify_file_name(platform::path_text(source.stem()));
  const std::string extension = base::to_lower(platform::extension_of(source));
  return first_free(folder, stem.empty() ? fallback_stem : stem,
                    fmt::format(".{}", extension.empty() ? "md" : extension), chosen);
}

bool is_post_name(std::string_view name) {
  const auto parts = base::split(name, "/");
  if (!std::ranges::all_of(parts, is_plain_component)) return false;
  const auto file = parts.back();
  if (parts.size() == 1) return is_markdown_name(file);
  if (parts.size() == 2 && is_bundle_index_name(file)) return true;
  // Within sections, on sites that flag their drafts.
  return parts.size() <= 8 && is_markdown_name(file) && !file.starts_with("_index.") && base::is_valid_utf8(name);
}

size_t count_bundle_index_files(const Path& folder) {
  // Judges by name alone and counts each language: index.md and index.fr.md make 2.
  return std::ranges::count_if(platform::folder_entries(folder), is_bundle_index_name,
                               &platform::FolderEntry::name);
}

}  // namespace inkharbour
