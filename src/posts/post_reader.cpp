/*
 * Reads post files into Post and NetworkPost values, lists network posts, and orders both kinds.
 * Each reader gets a name and bytes, either by path or through an already opened folder, and hands
 * them to one shared builder per kind. read_post_text splits off the front matter first; where
 * that fails the post is still built, with its `problem` set and defaults in place of its keys. A
 * file that cannot be read gives no post.
 */
#include "src/posts/post_reader.h"

#include <algorithm>

#include "base/json.h"
#include "base/text.h"
#include "base/unicode.h"
#include "base/web_address.h"
#include "platform/clock.h"
#include "platform/file_versions.h"
#include "platform/files.h"
#include "src/site/post_files.h"

namespace inkharbour {
namespace {

std::string text_or(const FrontMatterMap& front_matter, std::string_view key,
                    std::string_view fallback = "") {
  // The fallback stands in for a key without a text, not for an empty text.
  auto text = front_matter_text(front_matter, key);
  return text ? std::move(*text) : std::string(fallback);
}

/// As front_matter_text, with a text moved out of the front matter rather than copied.
std::optional<std::string> take_text(FrontMatterMap& front_matter, std::string_view key) {
  const auto found = front_matter.find(key);
  // The key stays in the map with its text moved away, so nothing may read it afterwards. Values
  // that are not strings take the way below, which leaves them whole.
  if (found != front_matter.end() && found->second.is_string()) return std::move(found->second.get_ref<std::string&>());
  return front_matter_text(front_matter, key);
}

std::string take_description(FrontMatterMap& front_matter) {
  for (std::string_view key : kDescriptionKeys) {
    // The first key that has a text wins, even an empty one: the later keys are then not looked
    // at.
    if (auto text = take_text(front_matter, key)) return std::move(*text);
  }
  return "";
}

std::string status_of(const PostFileText& file, FolderRole role) {
  // Such a folder knows two states, so any other `status` a post there gives reads as published.
  // In the other folders the post's own `status` is taken as written.
  if (role == FolderRole::flagged) return is_flagged_draft(file) ? "draft" : "published";
  return text_or(file.front_matter, "status", role == FolderRole::queue ? "draft" : "published");
}


}  // namespace

PostFileText read_post_text(std::string bytes) {
  // The bytes are not kept here, so `content` is empty. With bad front matter, below, the text is
  // valid and stays.
  if (!base::is_valid_utf8(bytes)) return {.problem = std::string(kNotUtf8Problem)};
  auto front_matter = read_front_matter(bytes);
  if (!front_matter) return {.content = std::move(bytes), .problem = front_matter_problem(front_matter.error())};
  return {.content = std::move(bytes), .front_matter = std::move(*front_matter)};
}

std::string front_matter_problem(const Error& error) {
  // The full stops come off first so that the one added below is not doubled: "missing key." and
  // "missing key" both become "Missing key."
  std::string sentence(base::trim_end(error.full(), "."));
  if (!sentence.empty() && base::is_ascii_lower(sentence[0])) sentence[0] = static_cast<char>(sentence[0] - 'a' + 'A');
  return sentence + ".";
}

bool is_flagged_draft(const FrontMatterMap& front_matter) {
  // Either key is enough: `draft: false` beside `status: draft` is still a draft. A missing
  // `draft` does not equal true.
  return front_matter_bool(front_matter, "draft") == true ||
         front_matter_text(front_matter, "status") == "draft";
}

// A file with a problem has an empty front matter, which would read as published; counting it as a
// draft prevents that.
bool is_flagged_draft(const PostFileText& file) { return file.problem || is_flagged_draft(file.front_matter); }

bool is_draft_file(const ProjectConfig& config, const Path& path) {
  // Without the flag, the place of a file makes it a draft, so just its existence is tested and
  // the caller must pass a path where a draft would lie.
  if (config.drafts != Drafts::flag) return platform::is_file(path);
  auto bytes = platform::read_bytes(path);
  // A file that cannot be read is not called a draft, unlike one that is read but has a problem.
  return bytes && is_flagged_draft(read_post_text(*std::move(bytes)));
}

PostReading post_reading(const ProjectConfig& config) {
  return {.dating = post_dating(config), .titles_from_slugs = config.preset == Preset::jekyll};
}

std::string title_of_slug(std::string_view slug) {
  std::vector<std::string> words;
  for (const auto word : base::split(slug, "-")) {
    // Doubled or outer hyphens give empty words; skipping them also makes sure that lower[0] below
    // exists. my--first-POST becomes "My First Post".
    if (word.empty()) continue;
    std::string lower = base::ascii_lower(word);
    // A digit or a non-ASCII byte at the start has 0 taken from it and stays as it is.
    lower[0] = static_cast<char>(lower[0] - (base::is_ascii_lower(lower[0]) ? 'a' - 'A' : 0));
    words.push_back(std::move(lower));
  }
  return base::join(words, " ");
}

namespace {

/// A post of the file at `path`, `filename` below its folder, of its bytes; `version` is the file's stamp
/// where the caller took one before the read.
Post post_of_bytes(std::string filename, Path path, std::string bytes, std::string_view lang,
                   FolderRole role, const TeaserLayout& teasers, const platform::Enclosure& within,
                   const PostReading& reading, bool teasers_listed,
                   const std::optional<platform::FileVersion>* version) {
  // The order matters from here on: date, status and draft flag are worked out while the front
  // matter is whole, and its texts are moved out only after that.
  PostFileText file = read_post_text(std::move(bytes));
  auto& front_matter = file.front_matter;
  std::optional<PostMoment> modified;
  // A null `version` means that no stamp was taken, so one is asked for here. A caller's stamp
  // that is empty is not asked for again, and the post then has no modification time.
  if (reading.dating.reads_file_time()) {
    // The cache stamps the modification time, so a post read again whenever it changes.
    if (const auto stamp = version ? *version : platform::file_version(path)) {
      const auto local =
          platform::to_local(platform::Instant(std::chrono::duration_cast<platform::Instant::duration>(
              std::chrono::nanoseconds(stamp->modified_ns))));
      // The fraction of a second is cut off.
      modified = PostMoment{local.date, std::chrono::floor<std::chrono::seconds>(local.time)};
    }
  }
  PostDate date = read_post_date(front_matter, filename, reading.dating, modified);
  // In a queue folder the place decides: a post there is a draft even when its `status` says
  // published, so `draft` and `status` can differ.
  const bool draft = role == FolderRole::flagged ? is_flagged_draft(file) : role == FolderRole::queue;
  std::string status = status_of(file, role);
  // Where no teaser file is listed, none is looked for, nor its path made.
  std::optional<SocialPosts> social;
  if (teasers_listed)
    social = load_post_teasers(teaser_files(teasers, path, draft), within).value_or(std::nullopt);
  // The texts the post keeps are taken out of the front matter last, as nothing reads them after.
  auto title = take_text(front_matter, "title");
  // An empty title in the front matter counts as one. Without any, 2024-05-01-my-first-post.md
  // gives my-first-post, or "My First Post" where titles come from slugs.
  if (!title) {
    title = post_slug_from_file_name(filename);
    if (reading.titles_from_slugs) title = title_of_slug(*title);
  }
  // `path` and `filename` are given away here, so the teaser lookup and the title from the file
  // name have to come before.
  return Post{
      .path = std::move(path),
      .filename = std::move(filename),
      .title = std::move(*title),
      .description = take_description(front_matter),
      .date = std::move(date.text),
      .lang = std::string(lang),
      .status = std::move(status),
      .draft = draft,
      .tags = front_matter_list(front_matter, "tags"),
      .content = std::move(file.content),
      .social = std::move(social),
      .moment = date.moment,
      .problem = std::move(file.problem),
  };
}

NetworkPost network_post_of_bytes(Network network, std::string_view lang, const Path& path,
                                  std::string filename, std::string bytes) {
  PostFileText file = read_post_text(std::move(bytes));
  const auto& front_matter = file.front_matter;
  auto url = front_matter_text(front_matter, "url");
  // A `url` that is not a web address is treated as if the post had none.
  if (url && !base::is_web_address(*url)) url.reset();
  // `filename` is copied, not moved, since the topic falls back to it. Unlike a Post, which keeps
  // the whole text, this keeps the body without front matter. A file that is not UTF-8 comes out
  // as a draft named after its file, with an empty body.
  return NetworkPost{
      .network = network,
      .path = path,
      .filename = filename,
      .topic = text_or(front_matter, "topic", filename),
      .lang = std::string(lang),
      .status = text_or(front_matter, "status", "draft"),
      .date = text_or(front_matter, "date"),
      .body = std::string(front_matter_body(file.content)),
      .media = front_matter_list(front_matter, "media"),
      .url = std::move(url),
      .moment = post_publish_moment(front_matter),
      .repurposed = read_repurpose_front_matter(front_matter),
      .problem = std::move(file.problem),
  };
}

}  // namespace

std::optional<Post> read_post_file(const Path& folder, std::string_view lang, FolderRole role,
                                   const Path& path, const TeaserLayout& teasers,
                                   const platform::Enclosure& within, const PostReading& reading,
                                   bool teasers_listed) {
  auto filename = relative_slash_path(folder, path);
  if (!filename) return std::nullopt;
  auto bytes = platform::read_bytes(path);
  if (!bytes) return std::nullopt;
  // The null leaves the stamp to post_of_bytes, which takes one only if dates may come from the
  // file time.
  return post_of_bytes(*std::move(filename), path, *std::move(bytes), lang, role, teasers, within, reading,
                       teasers_listed, nullptr);
}

std::optional<Post> read_listed_post_file(const ListedFile& listed, std::string_view lang, FolderRole role,
                                          const TeaserLayout& teasers, const platform::Enclosure& within,
                                          const PostReading& reading, bool teasers_listed,
                                          std::optional<platform::FileVersion>& stamp) {
  // Cleared first, so that a failed read does not leave the caller with the stamp of an earlier
  // file.
  stamp.reset();
  auto bytes = listed.opened.read_bytes(listed.name, &stamp);
  if (!bytes) return std::nullopt;
  // As relative_slash_path has the name of a path below the folder.
  std::string filename =
      listed.name.contains('\\') ? base::replace_all(listed.name, "\\", "/") : std::string(listed.name);
  // The stamp that came with the bytes is passed on, so the post's modification time and the
  // caller's stamp are the same one.
  return post_of_bytes(std::move(filename), listed.folder / listed.name, *std::move(bytes), lang, role,
                       teasers, within, reading, teasers_listed, &stamp);
}

std::optional<NetworkPost> read_network_post_file(Network network, std::string_view lang, const Path& path) {
  std::string filename = path.filename().string();
  // The name ends up in the post as text and as its fallback topic, so one that is not UTF-8 is
  // refused before the file is read.
  if (filename.empty() || !base::is_valid_utf8(filename)) return std::nullopt;
  auto bytes = platform::read_bytes(path);
  if (!bytes) return std::nullopt;
  return network_post_of_bytes(network, lang, path, std::move(filename), *std::move(bytes));
}

std::optional<NetworkPost> read_listed_network_post_file(const ListedFile& listed, Network network,
                                                         std::string_view lang,
                                                         std::optional<platform::FileVersion>& stamp) {
  stamp.reset();
  Path path = listed.folder / listed.name;
  std::string filename = path.filename().string();
  // The name is checked before the read, so for a refused one `stamp` stays empty.
  if (filename.empty() || !base::is_valid_utf8(filename)) return std::nullopt;
  auto bytes = listed.opened.read_bytes(listed.name, &stamp);
  if (!bytes) return std::nullopt;
  return network_post_of_bytes(network, lang, path, std::move(filename), *std::move(bytes));
}

std::vector<Path> list_network_post_files(const Path& folder, const platform::Enclosure& within) {
  std::vector<Path> files;
  for (const auto& file : scan_network_post_files(folder, within).files) files.push_back(folder / file);
  return files;
}

PostFileListing scan_network_post_files(const Path& folder, const platform::Enclosure& within) {
  PostFileListing listing;
  const auto entries = open_post_folder(listing, folder, &within);
  if (!entries) return listing;
  // The reference holds through the loop because `listed` itself does not grow there; only this
  // list of names does.
  auto& names = listing.listed.emplace_back();
  for (const auto& entry : *entries) {
    // Every entry is noted, posts or not, before the test below picks the posts.
    names.push_back(entry.name);
    listing.has_links |= entry.is_link;
    // Only links are checked against `within`; a link that leads out of it is left out of the
    // files but still sets `has_links`.
    if (entry.is_file && is_markdown_name(entry.name) && (!entry.is_link || within.holds(folder / entry.name))) {
      listing.files.push_back(entry.name);
      // Grows together with `files`, one number for each file.
      listing.listed_beside.push_back(0);
    }
  }
  return listing;
}

bool in_blog_order(const Post& a, const Post& b) {
  // Posts without a date come first of all, ahead of the newest.
  if (a.date.empty() != b.date.empty()) return a.date.empty();
  // By the moment read, whatever form each date is written in; a date that does not read goes last.
  if (a.moment.has_value() != b.moment.has_value()) return a.moment.has_value();
  // The sides are swapped for moment and date but not for the name: newer posts come first, and
  // posts of the same date go by name upwards, a.md before b.md. A post with a time precedes a
  // bare day of the same date.
  return std::tie(b.moment, b.date, a.filename) < std::tie(a.moment, a.date, b.filename);
}

bool in_network_order(const NetworkPost& a, const NetworkPost& b) {
  // Newest first. An empty moment is less than any other, so undated posts go last here, the
  // reverse of the blog's order. Posts with equal moment and date have no order between them.
  return std::tie(a.moment, a.date) > std::tie(b.moment, b.date);
}

std::optional<RepurposeOrigin> read_repurpose_front_matter(const FrontMatterMap& front_matter) {
  RepurposeOrigin origin{.repurposed_from = text_or(front_matter, "repurposed_from")};
  // `repurposed_from` makes a post a repurposed one; without it the other keys are not read.
  if (origin.repurposed_from.empty()) return std::nullopt;
  const auto start = base::parse_double(text_or(front_matter, "clip_start"));
  const auto end = base::parse_double(text_or(front_matter, "clip_end"));
  // Both ends must read as numbers: a start without an end leaves the clip times unset.
  if (start && end) origin.clip_times = {*start, *end};
  origin.clip_quote = text_or(front_matter, "clip_quote");
  origin.hook = text_or(front_matter, "hook");
  origin.slides = front_matter_list(front_matter, "slides");
  return origin;
}

bool matches_language_suffix(std::span<const std::string> known, std::string_view suffix, const Path& post) {
  return matches_language_suffix(known, suffix, std::string_view(post.filename().native()));
}

bool matches_language_suffix(std::span<const std::string> known, std::string_view suffix, std::string_view post) {
  const auto code = post_file_language_code(post);
  const bool is_known = code && std::ranges::find(known, *code) != known.end();
  // With en and fr known, my-post.fr.md matches "fr" alone. notes.de.md has a code that is not
  // known, so it counts as having none and matches just the empty suffix.
  return is_known ? *code == suffix : suffix.empty();
}

}  // namespace inkharbour
