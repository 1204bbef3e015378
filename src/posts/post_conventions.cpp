/*
 * Learns how a site writes its posts from those already published. read_post_conventions runs each
 * readable one through count_post, which adds it to a single Tally, and then picks the winners
 * from the counts. Settings files are searched as plain text, not run: an Astro schema when no
 * counted post has a date, and the Docusaurus settings to see whether a missing truncation marker
 * stops the build. Nothing is kept between calls, so each one reads the files again.
 * date_value_like applies the same test for unquoted values when a date is to be written.
 */
#include "src/posts/post_conventions.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <tuple>

#include "base/json.h"
#include "base/text.h"
#include "platform/files.h"
#include "src/posts/post_reader.h"
#include "src/site/post_dates.h"
#include "src/site/site_bounds.h"
#include "src/site/site_folders.h"

namespace inkharbour {
namespace {

/// The keys with which generators and themes pick a post's page layout.
constexpr std::string_view kLayoutKeys[] = {"layout", "template"};

// Tried in this order; the first that can be read is the one used.
constexpr std::string_view kDocusaurusSettings[] = {"docusaurus.config.js", "docusaurus.config.ts",
                                                    "docusaurus.config.mjs", "docusaurus.config.cjs",
                                                    "docusaurus.config.mts"};

bool is_bare(std::string_view written) { return !written.starts_with('"') && !written.starts_with('\''); }

/// Takes `word` off the front of `text`, after white space.
bool take_word(std::string_view& text, std::string_view word) {
  // The white space is gone from `text` even when the word does not follow. Only a prefix is
  // compared, so "truncated" passes for "truncate" and the next word taken has to rule it out.
  text = base::trim_start(text);
  if (!text.starts_with(word)) return false;
  text.remove_prefix(word.size());
  return true;
}

/// Where a marker begins in `text` and how long it is.
std::optional<std::pair<size_t, size_t>> find_marker(std::string_view text) {
  // The whole text is searched for the HTML form first, so that form wins even where the other
  // stands earlier.
  for (const auto& [open, close] : {std::pair{"<!--", "-->"}, {"{/*", "*/}"}}) {
    for (size_t at = text.find(open); at != text.npos; at = text.find(open, at + 1)) {
      auto rest = text.substr(at + std::string_view(open).size());
      // The length is what lies between the start and the unread rest: in "a <!-- truncate --> b"
      // that is 21 - 2 - 2 = 17.
      if (take_word(rest, "truncate") && take_word(rest, close)) return std::pair{at, text.size() - rest.size() - at};
    }
  }
  return std::nullopt;
}

// Counts over the published posts that are not flagged as drafts. Keys are held as the posts spell
// them, so "Date" and "date" count apart.
struct Tally {
  std::map<std::string, std::pair<size_t, size_t>, std::less<>> date_keys;  ///< Posts, and of them bare.
  std::map<std::string, std::optional<std::string>, std::less<>> layout;    ///< None once two differ.
  std::map<std::string, size_t, std::less<>> description_keys;
  std::map<std::string, size_t, std::less<>> keys;
  size_t posts = 0;
  std::optional<std::string> marker;
};

void count_post(Tally& tally, std::string_view text, const PostDating& dating) {
  const auto front_matter = parse_front_matter(text);
  // Left before `posts` is raised, so that drafts do not keep a key from being in every counted
  // post.
  if (is_flagged_draft(front_matter)) return;
  ++tally.posts;
  for (const auto& [key, value] : front_matter) ++tally.keys[key];
  if (const auto key = post_date_key(front_matter, dating)) {
    auto& [posts, bare] = tally.date_keys[*key];
    ++posts;
    const auto written = front_matter_written_value(text, *key);
    const auto split = split_front_matter(text);
    // Adds 0 or 1. Only YAML counts, as date_value_like writes bare dates only there.
    bare += written && is_bare(*written) && split && split->format == Format::yaml;
  }
  for (const auto key : kDescriptionKeys) {
    if (front_matter.contains(key)) {
      ++tally.description_keys[std::string(key)];
      // A post counts for one description key at most, the first it has in the table's order.
      break;
    }
  }
  for (const auto key : kLayoutKeys) {
    const auto value = front_matter_text(front_matter, key);
    const auto [place, added] = tally.layout.try_emplace(std::string(key), value);
    // A post without the key counts as differing. After "post" and then none the entry is empty,
    // and a later "post" differs from that and leaves it empty.
    if (!added && place->second != value) place->second.reset();
  }
  if (!tally.marker) {
    if (const auto found = find_marker(front_matter_body(text))) {
      // The first marker found is kept exactly as written, spacing included, and copied because
      // `text` ends with the caller's loop step.
      tally.marker = std::string(front_matter_body(text).substr(found->first, found->second));
    }
  }
}

constexpr std::string_view kAstroSchemas[] = {"src/content.config.ts", "src/content.config.mjs", "src/content.config.js",
                                              "src/content/config.ts", "src/content/config.mjs",
                                              "src/content/config.js"};

/// The first of the date keys that the site's schema names, and whether its YAML must write it bare:
/// z.date() takes a date and refuses a text.
std::optional<std::pair<std::string, bool>> astro_schema_date(const Path& site, const PostDating& dating) {
  for (const auto name : kAstroSchemas) {
    const auto schema = platform::read_text(site / name);
    if (!schema) continue;
    for (const auto& key : dating.keys) {
      for (size_t at = schema->find(key); at != schema->npos; at = schema->find(key, at + 1)) {
        // Passes over a key that is the tail of a longer name, as "date" in "update". A longer
        // name that begins with it, as "dateFormat", fails at the colon below.
        if (at > 0 && (base::is_ascii_alphanumeric((*schema)[at - 1]) || (*schema)[at - 1] == '_')) continue;
        auto rest = std::string_view(*schema).substr(at + key.size());
        if (!take_word(rest, ":")) continue;
        rest = base::trim_start(rest);
        // "date: z.date()" gives true; "date: z.coerce.date()" gives false, since that one also
        // takes a text.
        return std::pair{std::string(key), rest.starts_with("z.date()")};
      }
    }
  }
  return std::nullopt;
}

std::optional<std::string> docusaurus_settings(const Path& site) {
  for (const auto name : kDocusaurusSettings) {
    if (auto text = platform::read_text(site / name)) return *std::move(text);
  }
  return std::nullopt;
}

}  // namespace

PostConventions read_post_conventions(const Path& site, const ProjectConfig& config, std::string_view lang) {
  const auto within = site_enclosure(config, site);
  const auto dating = post_dating(config);
  Tally tally;
  for (const auto& post : list_post_files(language_folders(config, site, lang).published, &within)) {
    // A post that cannot be read is left out of the counts and does not fail the whole.
    if (auto text = platform::read_text(post)) count_post(tally, *text, dating);
  }

  PostConventions conventions;
  size_t most = 0;
  // Ties go to the key the generator tries first.
  for (const auto& key : dating.keys) {
    for (const auto& [written, counts] : tally.date_keys) {
      // The generator's key is compared without regard to case, but the posts' own spelling is
      // what gets kept. `most` runs on across all keys, so a later one needs strictly more posts
      // to win.
      if (base::ascii_lower(written) != base::ascii_lower(key) || counts.first <= most) continue;
      most = counts.first;
      conventions.date_key = written;
      // Needs more than half: 3 bare of 5 gives 6 > 5 and is true, 2 of 4 gives 4 > 4 and is
      // false.
      conventions.bare_dates = counts.second * 2 > counts.first;
    }
  }
  size_t described = 0;
  for (const auto key : kDescriptionKeys) {
    const auto found = tally.description_keys.find(key);
    if (found == tally.description_keys.end() || found->second <= described) continue;
    described = found->second;
    conventions.description_key = found->first;
  }
  // A blog without posts yet: its schema says what the posts need.
  if (tally.date_keys.empty() && config.preset == Preset::astro) {
    if (auto schema = astro_schema_date(site, dating)) std::tie(conventions.date_key, conventions.bare_dates) = *schema;
  }
  for (const auto key : kLayoutKeys) {
    const auto found = tally.layout.find(key);
    // Still set only if every counted post gave the same value.
    if (found != tally.layout.end() && found->second) conventions.layout.emplace_back(found->first, *found->second);
  }
  // With a single post, all of its keys would pass for shared ones.
  if (tally.posts >= 2) {
    for (const auto& [key, posts] : tally.keys) {
      if (posts == tally.posts) conventions.shared_keys.push_back(key);
    }
  }
  if (demands_truncation_marker(site, config)) {
    // The site's own marker comes first. The fallback depends on the extension because MDX does
    // not accept HTML comments.
    conventions.truncation_marker = tally.marker.value_or(config.extension == "mdx" ? "{/* truncate */}"
                                                                                     : "<!-- truncate -->");
  }
  return conventions;
}

FieldValue date_value_like(std::string_view post_text, std::string_view key, std::string date,
                           bool site_bare_dates) {
  const auto written = front_matter_written_value(post_text, key);
  // The value already in the post decides; the site's habit counts only where the key is missing.
  const bool bare = written ? is_bare(*written) : site_bare_dates;
  const auto split = split_front_matter(post_text);
  // An empty date stays a text, since an empty bare value in YAML means null.
  if (!bare || date.empty() || (split && split->format != Format::yaml)) return date;
  return BareText{std::move(date)};
}

bool demands_truncation_marker(const Path& site, const ProjectConfig& config) {
  if (config.preset != Preset::docusaurus) return false;
  const auto settings = docusaurus_settings(site);
  // A marker of the site's own is a pattern that only the site's code can match.
  if (!settings || settings->contains("truncateMarker")) return false;
  for (size_t at = settings->find("onUntruncatedBlogPosts"); at != settings->npos;
       at = settings->find("onUntruncatedBlogPosts", at + 1)) {
    auto rest = std::string_view(*settings).substr(at + std::string_view("onUntruncatedBlogPosts").size());
    // Takes the closing quote of a quoted key as well, so that the colon is found after either way
    // of writing it.
    rest = base::trim_start(rest, "\"' \t");
    if (!take_word(rest, ":")) continue;
    rest = base::trim_start(rest);
    if (rest.empty() || !std::string_view("\"'`").contains(rest[0])) continue;
    // The value must be exactly the word in matching quotes: in 'throw' the opening quote is at 0,
    // the word at 1 to 5 and the closing quote at 6. Anything else, such as 'warn', lets the
    // search go on.
    if (rest.substr(1).starts_with("throw") && rest.substr(6, 1) == rest.substr(0, 1)) return true;
  }
  return false;
}

bool has_truncation_marker(std::string_view body) { return find_marker(body).has_value(); }

std::string with_truncation_marker(std::string_view body, std::string_view marker) {
  const auto text = base::trim_end(body);
  if (text.empty()) return fmt::format("{}\n", marker);
  // Blank lines at the start are skipped, or their "\n\n" would pass for the end of the first
  // paragraph and put the marker above all the text.
  const auto start = text.find_first_not_of("\r\n");
  const auto paragraph_end = text.find("\n\n", start);
  if (paragraph_end == text.npos) return fmt::format("{}\n\n{}\n", text, marker);
  // The rest loses its leading line breaks so that one blank line stands on each side of the
  // marker: "A\n\n\nB" becomes A, marker and B, each a paragraph. A body of one paragraph gets the
  // marker at its end instead.
  return fmt::format("{}\n\n{}\n\n{}\n", text.substr(0, paragraph_end), marker,
                     base::trim_start(text.substr(paragraph_end), "\r\n"));
}

}  // namespace inkharbour
