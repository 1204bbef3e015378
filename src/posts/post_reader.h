#pragma once

// Reading single post files and folders. The plan is not consulted here: see load_site_posts.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/open_folder.h"
#include "src/posts/posts.h"
#include "src/site/frontmatter.h"
#include "src/site/post_files.h"

namespace inkharbour {

/// What a folder holds, which decides the status of its posts.
enum class FolderRole {
  queue,    ///< Drafts.
  blog,     ///< Published posts.
  flagged,  ///< Both, told apart by is_flagged_draft.
};

/// A post file's bytes as the loader and the tools take them.
struct PostFileText {
  std::string content;  ///< Empty when the bytes are not UTF-8.
  FrontMatterMap front_matter;
  std::optional<std::string> problem;  ///< As Post's.
};
PostFileText read_post_text(std::string bytes);
/// The sentence for a post's checks, of read_front_matter's error.
std::string front_matter_problem(const Error& error);

/// Whether a post of a site that keeps its drafts by flag is one: `draft: true` or `status: draft`.
bool is_flagged_draft(const FrontMatterMap& front_matter);
/// The same for a whole file: one that cannot be read stays among the drafts, so that nobody
/// publishes it unseen.
bool is_flagged_draft(const PostFileText& file);
/// Whether a file of a blog queue is there and, on a site that flags its drafts, has the flag.
bool is_draft_file(const ProjectConfig& config, const Path& path);

/// What the site's generator makes of what a post's front matter leaves out.
struct PostReading {
  PostDating dating;
  bool titles_from_slugs = false;  ///< welcome-to-jekyll.md is "Welcome To Jekyll", as Jekyll has it.

  bool operator==(const PostReading&) const = default;
};
PostReading post_reading(const ProjectConfig& config);
/// Jekyll's title of a slug: each word between hyphens capitalised.
std::string title_of_slug(std::string_view slug);

/// None when the file is not in `folder` or cannot be read. A teaser file that links out of the site
/// `within` is not read; nor is any where `teasers_listed` is false, as when the folders were just listed
/// and list none of its teaser files.
std::optional<Post> read_post_file(const Path& folder, std::string_view lang, FolderRole role,
                                   const Path& path, const TeaserLayout& teasers,
                                   const platform::Enclosure& within, const PostReading& reading = {},
                                   bool teasers_listed = true);
std::optional<NetworkPost> read_network_post_file(Network network, std::string_view lang, const Path& path);

/// A file that a listing of `folder` found, `name` below it with "/" (my-post.md, trip/index.md), read
/// through `opened`, the folder opened, without a walk down its whole path.
struct ListedFile {
  const platform::OpenFolder& opened;
  const Path& folder;
  std::string_view name;
};
/// As read_post_file and read_network_post_file; `stamp` gets the file's stamp, taken as it is opened,
/// before its bytes are read, and none when it cannot be read.
std::optional<Post> read_listed_post_file(const ListedFile& listed, std::string_view lang, FolderRole role,
                                          const TeaserLayout& teasers, const platform::Enclosure& within,
                                          const PostReading& reading, bool teasers_listed,
                                          std::optional<platform::FileVersion>& stamp);
std::optional<NetworkPost> read_listed_network_post_file(const ListedFile& listed, Network network,
                                                         std::string_view lang,
                                                         std::optional<platform::FileVersion>& stamp);
/// The Markdown files of a network folder that lie `within` the site, sorted by name.
std::vector<Path> list_network_post_files(const Path& folder, const platform::Enclosure& within);
/// The same, as scan_post_files gives them.
PostFileListing scan_network_post_files(const Path& folder, const platform::Enclosure& within);

/// The orders of LangPosts and NetworkPosts.
bool in_blog_order(const Post& a, const Post& b);
bool in_network_order(const NetworkPost& a, const NetworkPost& b);
std::optional<RepurposeOrigin> read_repurpose_front_matter(const FrontMatterMap& front_matter);

/// Whether a post file belongs to the language whose suffix is `suffix`. A code in its name that is
/// not among the site's `known` suffixes counts as none.
bool matches_language_suffix(std::span<const std::string> known, std::string_view suffix, const Path& post);
/// The same of a post's name below its folder, with "/" (trip/index.fr.md).
bool matches_language_suffix(std::span<const std::string> known, std::string_view suffix, std::string_view post);

}  // namespace inkharbour
