#pragma once

// A site's posts as every screen, tool and command sees them: a snapshot of the files and the plan.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "src/posts/plan.h"
#include "src/posts/shared_list.h"
#include "src/posts/teasers.h"
#include "src/site/post_dates.h"
#include "src/site/site_folders.h"

namespace inkharbour {

/// The front matter keys that can hold a post's description, in order of preference.
inline constexpr std::string_view kDescriptionKeys[] = {"description", "summary", "excerpt"};

/// The problem of a post file that holds no text: it stays listed, empty, so that it is not lost.
inline constexpr std::string_view kNotUtf8Problem = "It isn't UTF-8 text.";

/// One blog post file.
struct Post {
  Path path;             ///< For a bundle, its index file.
  std::string filename;  ///< Below its folder: my-post.md, or my-post/index.md.
  std::string title;     ///< The file name's slug when the front matter has none.
  std::string description;
  /// As written under the key the site's generator reads, or the date the file's name begins with where
  /// it reads that; empty when there is none.
  std::string date;
  std::string lang;
  std::string status;  ///< As written; a queued post may have any word here.
  /// Whether it is a draft: in its language's queue, or flagged as one on a site that flags drafts. The
  /// one test of a draft, for every screen and tool.
  bool draft = false;
  std::vector<std::string> tags;
  std::string content;  ///< The whole file.
  std::optional<SocialPosts> social;
  std::optional<std::string> publish_at;  ///< From the plan; drafts only.
  std::optional<PostMoment> moment;
  Stage stage = Stage::draft;  ///< From the plan; drafts only.
  /// Why the file cannot be read as a post: it is not UTF-8 text, or its front matter can't be read.
  /// Such a post lies where its folder puts it; on a site that flags its drafts, among the drafts.
  std::optional<std::string> problem;

  /// The text after the front matter: a view into `content`.
  std::string_view body() const;

  bool operator==(const Post&) const = default;
};

/// What a draft made from a recording says about its source.
struct RepurposeOrigin {
  std::string repurposed_from;
  std::optional<std::pair<double, double>> clip_times;  ///< Start and end, in seconds.
  std::string clip_quote;
  std::string hook;
  std::vector<std::string> slides;

  bool operator==(const RepurposeOrigin&) const = default;
};

/// One LinkedIn, X, Instagram or TikTok post file.
struct NetworkPost {
  Network network = Network::linkedin;
  Path path;
  std::string filename;
  std::string topic;  ///< The file name when the front matter has none.
  std::string lang;
  std::string status;
  std::string date;  ///< As written; empty when there is none.
  std::string body;
  std::vector<std::string> media;  ///< Files beside the post, as written: check with stays_inside.
  std::optional<std::string> url;
  std::optional<std::string> publish_at;  ///< From the plan; queued posts only.
  std::optional<PostMoment> moment;
  std::optional<RepurposeOrigin> repurposed;
  std::optional<std::string> problem;  ///< As a blog post's.

  bool operator==(const NetworkPost&) const = default;
};

/// One language's blog posts. Each list has the undated first, then the newest first.
struct LangPosts {
  SharedList<Post> queue;
  SharedList<Post> published;

  bool operator==(const LangPosts&) const = default;
};

/// One network's posts in one language. Each list has the newest first, and the undated last.
struct NetworkPosts {
  SharedList<NetworkPost> queue;
  SharedList<NetworkPost> published;

  bool operator==(const NetworkPosts&) const = default;
};

struct SitePosts {
  std::vector<std::string> langs;
  std::map<std::string, LangPosts, std::less<>> blog;
  std::map<Network, std::map<std::string, NetworkPosts, std::less<>>> social;

  bool operator==(const SitePosts&) const = default;
};

// load_site_posts and load_shared_site_posts: post_cache.h, included below.

// A language or network without an entry has two empty lists. Given a temporary, these hand over
// the lists themselves, so that nothing dangles.

const LangPosts& blog_posts_for_lang(const SitePosts& posts, std::string_view lang);
LangPosts blog_posts_for_lang(SitePosts&& posts, std::string_view lang);
const NetworkPosts& network_posts_for_lang(const SitePosts& posts, Network network, std::string_view lang);
NetworkPosts network_posts_for_lang(SitePosts&& posts, Network network, std::string_view lang);

// Pointers into `posts`, language by language, the queued before the published.

std::vector<const Post*> each_blog_post(const SitePosts& posts);
std::vector<const Post*> each_queued_blog_post(const SitePosts& posts);
std::vector<const Post*> each_published_blog_post(const SitePosts& posts);
/// Within a language, network by network.
std::vector<const NetworkPost*> each_network_post(const SitePosts& posts);

/// Every tag of the queued and then the published posts, repeats included.
std::vector<std::string> each_blog_post_tag(const LangPosts& posts);

}  // namespace inkharbour

#include "src/posts/post_cache.h"
