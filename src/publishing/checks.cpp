/*
 * Reviews one post and returns what holds it back and what is only worth showing. check_post reads
 * the front matter once, then runs small checks that append to one shared Findings list. When the
 * front matter can't be read, the checks that need it are skipped and those of the body still run.
 * At the end the list is sorted so that problems come before warnings, and problem_messages picks
 * out the problems.
 */
#include "src/publishing/checks.h"

#include <fmt/core.h>

#include <algorithm>

#include "base/json.h"
#include "base/percent_encoding.h"
#include "base/text.h"
#include "base/unicode.h"
#include "base/web_address.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "src/posts/markdown_scan.h"
#include "src/posts/post_changes.h"
#include "src/posts/post_conventions.h"
#include "src/posts/post_reader.h"
#include "src/site/frontmatter.h"
#include "src/site/post_addresses.h"
#include "src/site/post_dates.h"
#include "src/site/site_bounds.h"

namespace inkharbour {
namespace {

// Titles and descriptions are measured in characters, not bytes. The limits themselves still pass:
// a title of 70 characters draws no warning, one of 71 does, and a description may have 50 to 160.
constexpr size_t kLongestTitle = 70;
constexpr size_t kShortestDescription = 50;
constexpr size_t kLongestDescription = 160;
constexpr size_t kFewestWords = 150;
// These have to be in lower case: they are looked up in lowered text, where a capital would never
// match.
constexpr std::string_view kPlaceholders[] = {"todo", "fixme", "lorem ipsum", "xxx"};

// Collects findings in the order the checks run. The messages are format strings, so text from a
// post or a file has to go in as an argument, where braces in it do no harm.
struct Findings {
  std::vector<PostCheck> list;

  template <class... Args>
  void problem(fmt::format_string<Args...> message, Args&&... args) {
    list.push_back({fmt::format(message, std::forward<Args>(args)...), false});
  }
  template <class... Args>
  void warning(fmt::format_string<Args...> message, Args&&... args) {
    list.push_back({fmt::format(message, std::forward<Args>(args)...), true});
  }
};

void check_title(Findings& found, std::string_view title) {
  // Counted with any surrounding spaces, which the description's count leaves out.
  const size_t length = base::char_count(title);
  if (base::is_blank(title)) {
    found.problem("It has no title.");
  } else if (length > kLongestTitle) {
    found.warning("The title is {} characters; search results cut it after about {}.", length, kLongestTitle);
  }
}

void check_description(Findings& found, std::string_view description) {
  const size_t length = base::char_count(base::trim(description));
  if (length == 0) {
    found.warning("It has no description: search results and link previews will make one up.");
  } else if (length < kShortestDescription) {
    found.warning("The description is short ({} characters); {}–{} reads best in search results.", length,
                  kShortestDescription, kLongestDescription);
  } else if (length > kLongestDescription) {
    found.warning("The description is {} characters; search results cut it after about {}.", length,
                  kLongestDescription);
  }
}

void check_length(Findings& found, std::string_view body) {
  // No words at all is a problem; 1 to 149 words only a warning.
  const size_t words = base::count_words(body);
  if (words == 0) {
    found.problem("It has no text.");
  } else if (words < kFewestWords) {
    found.warning("It is {} words long.", words);
  }
}

/// Zero for a line that is no heading.
size_t heading_level(std::string_view line) {
  // A line that is empty or all hashes gives npos here, which fails the first test, so
  // line[hashes] is never read past the end. "### Tides" gives 3; "#tides" gives 0 for want of a
  // space, and so do seven hashes.
  const size_t hashes = line.find_first_not_of('#');
  return hashes <= 6 && line[hashes] == ' ' ? hashes : 0;
}

void check_headings(Findings& found, const std::vector<std::string_view>& prose) {
  size_t previous = 0;
  for (std::string_view line : prose) {
    const size_t level = heading_level(line);
    if (level == 0) continue;
    // Only steps down the outline count: 2 to 4 is a jump, 4 back to 2 is not. The first heading
    // may have any level, as `previous` is still 0.
    if (previous != 0 && level > previous + 1) {
      found.warning("“{}” jumps from a level-{} heading to level {}.", base::trim(line.substr(level)),
                    previous, level);
    }
    // Set after a jump too, so that levels 2, 4, 4 give one warning rather than two.
    previous = level;
  }
}

/// Whether the lower-case `word` stands in the lower-case text as a whole word.
bool contains_lower_word(std::string_view lowered, std::string_view word) {
  for (size_t at = lowered.find(word); at != lowered.npos; at = lowered.find(word, at + 1)) {
    auto before = lowered.substr(0, at);
    auto after = lowered.substr(at + word.size());
    const bool joined_before = !before.empty() && base::is_alphanumeric(base::pop_back_char(before));
    const bool joined_after = !after.empty() && base::is_alphanumeric(base::pop_front_char(after));
    if (!joined_before && !joined_after) return true;
  }
  return false;
}

void check_placeholders(Findings& found, std::string_view title, const std::vector<std::string_view>& prose) {
  // Put in lower case once for all the words: the editor checks a long post at every keystroke.
  const std::string lowered = base::to_lower(fmt::format("{}\n{}", title, base::join(prose, "\n")));
  for (std::string_view word : kPlaceholders) {
    if (contains_lower_word(lowered, word)) found.problem("It still says “{}”.", base::to_upper(word));
  }
}

/// Where an image's file should be; none for an address that only the published site can answer.
std::optional<Path> image_file(std::string_view target, const Path& post, const Path& site,
                               const ProjectConfig& config) {
  if (target.empty() || base::names_another_place(target)) return std::nullopt;
  // A query or fragment is no part of the file's name: tide.png?v=2 is looked up as tide.png.
  target = target.substr(0, target.find_first_of("?#"));
  // A relative address is resolved from the post's own folder, one that starts with a slash from
  // the site's image prefix below.
  if (!target.starts_with('/'))
    return join_in_site(site, post.has_parent_path() ? post.parent_path() : site, target);

  // With the folder static/images and the prefix /images, /images/a/b.png is looked up as
  // static/images/a/b.png. The prefix is made to end in exactly one slash, so that
  // /images-old/b.png doesn't pass for it. An address outside the prefix gives none and is not
  // reported.
  const auto [folder, prefix] = site_images_location(config, site);
  const auto below = base::strip_prefix(target, std::string(base::trim_end(prefix, "/")) + "/");
  if (!below) return std::nullopt;
  return platform::join_inside(site, folder) / base::trim_start(*below, "/");
}

/// Markdown has no other way to name "low tide.png" than low%20tide.png.
bool is_image_missing(std::string_view target, const Path& post, const Path& site,
                      const ProjectConfig& config, const platform::Enclosure& within) {
  const auto is_missing = [&](std::string_view address) {
    const auto file = image_file(address, post, site, config);
    // An address without a file to look for is not missing. A file that exists but that the site's
    // enclosure doesn't hold is.
    return file && !(platform::is_file(*file) && within.holds(*file));
  };
  // Both spellings have to fail, so a file whose name really contains %20 is found as well as one
  // with a space.
  return is_missing(target) && is_missing(base::percent_decode(target));
}

void check_images(Findings& found, const Post& post, const Path& site, const ProjectConfig& config) {
  // Markdown writes every image with "![": a text without one needs no reading of its links, which for a
  // long post at every keystroke costs more than all the other checks.
  if (!post.body().contains("![")) return;
  // Made once for all the post's images.
  const auto within = site_enclosure(config, site);
  for (const auto& link : markdown_links(post.body())) {
    if (!link.image) continue;
    // Apart from the test below: one image can be reported both for its empty description and for
    // its missing file.
    if (base::is_blank(link.text)) {
      found.warning("The image {} has no description (alt text) for screen readers.", link.target);
    }
    if (is_image_missing(link.target, post.path, site, config, within))
      found.problem("The image {} isn't in the site.", link.target);
  }
}

/// Hugo lists a published page but builds it only while its publishDate has come and its expiryDate has
/// not passed, each read as the site's [frontmatter] says.
void check_hugo_dates(Findings& found, const FrontMatterMap& front_matter, std::string_view filename,
                      const ProjectConfig& config) {
  // A flagged draft gets no word about its dates, which matter here only for a published page.
  if (config.preset != Preset::hugo || is_flagged_draft(front_matter)) return;
  const auto dated = [&](std::string_view which) {
    const auto& own = config.generator.date_sources;
    const auto listed = own.find(which);
    // The site's own list for this date takes the place of Hugo's default keys; the two are not
    // joined.
    const PostDating dating{.keys = listed != own.end() ? listed->second : hugo_default_date_sources(which),
                            .any_case = true};
    return read_post_date(front_matter, filename, dating);
  };
  const auto now = platform::to_local(platform::now());
  // A date without a time counts as the midnight that begins it, in local time. A publishDate of
  // today has therefore come already, and an expiryDate of today has passed.
  const auto at = [](const PostMoment& moment) {
    return base::LocalDateTime{moment.date, moment.time.value_or(base::TimeOfDay::zero())};
  };
  const auto named = [](const PostDate& date) { return date.key.empty() ? std::string("file name's date") : date.key; };
  if (const auto publish = dated("publishdate"); publish.moment && !config.generator.builds_future &&
                                                 at(*publish.moment) > now) {
    found.warning("Hugo leaves it out of the build: its {} {} is still to come (buildFuture is off).",
                  named(publish), publish.text);
  }
  if (const auto expiry = dated("expirydate"); expiry.moment && !config.generator.builds_expired &&
                                               at(*expiry.moment) <= now) {
    found.warning("Hugo leaves it out of the build: its {} {} has passed.", named(expiry), expiry.text);
  }
}

/// "a", "a and b", "a, b and c".
std::string listed(const std::vector<std::string>& items) {
  // Must come first: an empty list has neither a last item to name nor an end() - 1 to stop at.
  if (items.size() < 2) return base::join(items, "");
  const std::vector<std::string> head(items.begin(), items.end() - 1);
  return base::join(head, ", ") + " and " + items.back();
}

/// Keys that Inkharbour writes itself, or that only say whether the post is out.
bool is_own_key(std::string_view key, const PostDating& dating) {
  constexpr std::string_view kOwn[] = {"title", "tags", "layout", "template", "draft", "status", "published"};
  // Both sides are lowered, so Draft matches draft, and a listed key that has capitals still
  // matches.
  const std::string lower = base::ascii_lower(key);
  const auto is = [&](std::string_view own) { return base::ascii_lower(own) == lower; };
  return std::ranges::any_of(kOwn, is) || std::ranges::any_of(kDescriptionKeys, is) ||
         std::ranges::any_of(dating.keys, is);
}

/// A Next.js blog's pages read what its posts carry (post.author.name), so its build fails a post
/// without what all the others have.
void check_next_keys(Findings& found, const FrontMatterMap& front_matter, const Path& site,
                     const ProjectConfig& config, std::string_view lang) {
  if (config.preset != Preset::next) return;
  const auto dating = post_dating(config);
  std::vector<std::string> shared;
  std::vector<std::string> missing;
  for (auto& key : read_post_conventions(site, config, lang).shared_keys) {
    if (is_own_key(key, dating)) continue;
    // Tested before the move below, which leaves `key` without its name.
    if (!front_matter.contains(key)) missing.push_back(key);
    shared.push_back(std::move(key));
  }
  if (missing.empty()) return;
  const bool one = missing.size() == 1;
  // With author and cover shared and only cover missing, the post "lacks cover"; with both missing
  // it "has none of them"; with author the only shared key, it "hasn't it".
  const std::string lacks = missing.size() < shared.size() ? "lacks " + listed(missing)
                            : one                         ? "hasn't it"
                                                          : "has none of them";
  found.problem("Every published post of the site has {}, which its pages may read; this one {}: add {}, "
                "or the site's build may fail.",
                listed(shared), lacks, one ? "it" : "them");
}

}  // namespace

std::vector<PostCheck> check_post(const Post& post, const Path& site, const ProjectConfig& config) {
  // The only finding then, since everything below reads the content as text.
  if (post.problem == kNotUtf8Problem) return {{std::string(kNotUtf8Problem), false}};
  const auto front_matter = read_front_matter(post.content);
  // The file's problem stays while the editor shows fields that cannot be saved into it.
  auto problem = post.problem;
  // From here on, no `problem` means that front_matter holds a value; each *front_matter below
  // relies on it.
  if (!problem && !front_matter) problem = front_matter_problem(front_matter.error());
  const std::string title = problem ? "" : front_matter_text(*front_matter, "title").value_or("");
  const auto prose = prose_lines(post.body());

  Findings found;
  if (problem) {
    // Its title and description are unknown rather than missing.
    found.problem("{}", *problem);
  } else {
    check_title(found, title);
    check_description(found, front_matter_text(*front_matter, description_key(post.content)).value_or(""));
    // Tags are asked for only where the site has default tags.
    if (!config.default_tags.empty() && front_matter_list(*front_matter, "tags").empty())
      found.warning("It has no tags.");
    check_hugo_dates(found, *front_matter, post.filename, config);
    check_next_keys(found, *front_matter, site, config, post.lang);
  }
  // From here on the checks work on the body, so they run with unreadable front matter too. The
  // title is empty in that case and adds nothing to the search for placeholders.
  check_length(found, post.body());
  check_headings(found, prose);
  check_placeholders(found, title, prose);
  check_images(found, post, site, config);
  if (!has_truncation_marker(post.body()) && demands_truncation_marker(site, config)) {
    found.problem(
        "The site's build fails a post without a truncation marker (onUntruncatedBlogPosts is \"throw\"): put "
        "<!-- truncate --> after its opening paragraph.");
  }
  // False sorts before true, which puts the problems first. The sort has to be stable to keep the
  // order of the checks within each group.
  std::ranges::stable_sort(found.list, {}, &PostCheck::warning);
  // A member of a local is not moved on return by itself; without std::move the list would be
  // copied.
  return std::move(found.list);
}

std::vector<std::string> problem_messages(const std::vector<PostCheck>& checks) {
  std::vector<std::string> messages;
  for (const auto& check : checks) {
    if (!check.warning) messages.push_back(check.message);
  }
  return messages;
}

bool contains_word(std::string_view text, std::string_view word) {
  // Lowers the whole text at each call, but not `word`: one with a capital would never be found.
  return contains_lower_word(base::to_lower(text), word);
}

}  // namespace inkharbour
