/*
 * Finds the files in the site that a post's HTML names as images and turns them into base64 data
 * addresses. The scan hands out views into the HTML, each address is resolved to a file, and the
 * file's bytes are encoded. Embedding and stamping share the scan and the lookup, so both see the
 * same files. The media entries of a network post skip the address handling: they are joined to
 * the post's folder as they stand and share just the encoding.
 */
#include "src/posts/local_images.h"

#include <fmt/core.h>

#include <algorithm>

#include "base/encoding.h"
#include "base/percent_encoding.h"
#include "base/text.h"
#include "base/unicode.h"
#include "base/web_address.h"
#include "src/site/site_bounds.h"

namespace inkharbour {
namespace {

using platform::join_inside;

// In order of preference, since the caller takes the first that exists. With the prefix
// "/images/", the address "/images/a.png" is looked for as "/a.png" in the images folder first,
// then in full under public, static and the site itself. A relative address has one candidate at
// most.
std::vector<Path> candidate_files(std::string_view address, const ImageOrigin& origin) {
  if (!address.starts_with('/')) {
    auto file = join_in_site(origin.site, origin.post.parent_path(), address);
    if (!file) return {};
    return {*std::move(file)};
  }
  std::vector<Path> files;
  if (const auto rest = base::strip_prefix(address, base::trim_end(origin.images.url_prefix, "/"))) {
    files.push_back(join_inside(join_inside(origin.site, origin.images.folder), *rest));
  }
  for (const Path& root : {origin.site / "public", origin.site / "static", origin.site}) {
    files.push_back(join_inside(root, address));
  }
  return files;
}

/// `address` is as the HTML writes it, with "&amp;" for "&".
std::optional<Path> find_local_file(std::string_view html_address, const ImageOrigin& origin) {
  // Kept in a local of its own because `address` is a view into it.
  const std::string decoded = base::decode_html_references(html_address);
  std::string_view address = decoded;
  if (address.empty() || base::names_another_place(address)) return std::nullopt;
  // Cut before the percent decoding, so that an encoded "#" stays in the name: "a%23b.png?v=2"
  // becomes "a%23b.png" here and "a#b.png" in the second round.
  address = address.substr(0, address.find_first_of("?#"));
  const auto within = origin.within.value_or(platform::Enclosure({origin.site}));
  // The Markdown renderer writes the spaces and accents of a file's name as %XX.
  for (const std::string& spelling : {std::string(address), base::percent_decode(address)}) {
    // The spelling as written goes first, so a file whose name really contains "%20" is found
    // before one with a space.
    for (Path& file : candidate_files(spelling, origin)) {
      // A file outside the enclosure doesn't end the search; the next candidate may still do.
      if (platform::is_file(file) && within.holds(file)) return std::move(file);
    }
  }
  return std::nullopt;
}

std::optional<std::string> picture_data_url(const Path& file) {
  const auto type = picture_mime_type(file);
  const auto info = platform::file_info(file);
  // The size comes from the file's info, so a file that is too big is never read. One of exactly 8
  // MiB still passes.
  if (!type || !info || info->size > kMostEmbeddedBytes) return std::nullopt;
  const auto bytes = platform::read_bytes(file);
  if (!bytes) return std::nullopt;
  return fmt::format("data:{};base64,{}", *type, base::base64_encode(*bytes));
}

/// Views into `html`, in order.
std::vector<std::string_view> image_addresses(std::string_view html) {
  std::vector<std::string_view> addresses;
  while (const auto opened = base::split_once(html, "<img src=\"")) {
    const auto closed = base::split_once(opened->second, "\"");
    // An address without its closing quote ends the scan; those found before it are kept.
    if (!closed) break;
    addresses.push_back(closed->first);
    html = closed->second;
  }
  return addresses;
}

MediaPreview media_preview(const Path& folder, const std::string& entry, const platform::Enclosure& within) {
  const Path file = folder / entry;
  if (!platform::stays_inside(entry) || !platform::is_file(file) || !within.holds(file))
    return {MediaPreview::Kind::missing, entry};
  auto picture = picture_data_url(file);
  if (!picture) return {MediaPreview::Kind::file, entry, file};
  return {MediaPreview::Kind::image, entry, file, std::move(*picture)};
}

}  // namespace

std::optional<std::string_view> picture_mime_type(const Path& path) {
  // The result views this table, which is static, so it stays valid after the call. Extensions are
  // listed in lower case, to match the lowered one: "Photo.JPG" is looked up as "jpg".
  static constexpr base::TextPair kTypes[] = {
      {"png", "image/png"},   {"jpg", "image/jpeg"},    {"jpeg", "image/jpeg"}, {"gif", "image/gif"},
      {"webp", "image/webp"}, {"svg", "image/svg+xml"}, {"avif", "image/avif"}};
  const std::string extension = base::to_lower(platform::extension_of(path));
  const auto* found = std::ranges::find(kTypes, extension, &base::TextPair::first);
  if (found == std::end(kTypes)) return std::nullopt;
  return found->second;
}

std::optional<std::string> inline_preview_images(std::string_view address, const ImageOrigin& origin) {
  const auto file = find_local_file(address, origin);
  return file ? picture_data_url(*file) : std::nullopt;
}

std::string embed_local_images(std::string_view html, const ImageOrigin& origin) {
  std::string embedded;
  // The start of what is still to be copied from `html`. An address that can't be embedded doesn't
  // move it, so that address goes out unchanged with the next stretch. The pointers work because
  // the addresses are views into the same `html`.
  const char* copied_to = html.begin();
  for (std::string_view address : image_addresses(html)) {
    if (const auto data_url = inline_preview_images(address, origin)) {
      embedded.append(copied_to, address.begin()).append(*data_url);
      copied_to = address.end();
    }
  }
  embedded.append(copied_to, html.end());
  return embedded;
}

std::vector<platform::FileInfo> local_image_stamps(std::string_view html, const ImageOrigin& origin) {
  std::vector<platform::FileInfo> stamps;
  for (std::string_view address : image_addresses(html)) {
    // A file too big to embed is stamped as well, so its stamp changes when it shrinks below the
    // limit.
    const auto file = find_local_file(address, origin);
    if (const auto info = file ? platform::file_info(*file) : std::nullopt) stamps.push_back(*info);
  }
  return stamps;
}

std::vector<MediaPreview> network_media_previews(const NetworkPost& post, const platform::Enclosure& within) {
  std::vector<MediaPreview> previews;
  for (const auto& entry : post.media)
    previews.push_back(media_preview(post.path.parent_path(), entry, within));
  return previews;
}

ImageOrigin image_origin(const Path& post, const Path& site, const ProjectConfig& config) {
  return {post, site, site_images_location(config, site), site_enclosure(config, site)};
}

}  // namespace inkharbour
