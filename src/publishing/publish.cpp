#include "src/publishing/publish.h"

#include <fmt/core.h>

#include <filesystem>
#include <iterator>

#include "base/json.h"
#include "base/text.h"
#include "base/web_address.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "src/posts/file_moves.h"
#include "src/posts/library_mirror.h"
#include "src/posts/plan.h"
#include "src/posts/post_changes.h"
#include "src/posts/post_conventions.h"
#include "src/posts/post_media.h"
#include "src/posts/teasers.h"
#include "src/site/frontmatter.h"
#include "src/site/generator_settings.h"
#include "src/site/post_files.h"
#include "src/site/post_names.h"
#include "src/site/site_bounds.h"
#include "src/site/site_folders.h"

namespace inkharbour {
namespace {

using platform::path_text;

constexpr std::string_view kInBlog = "is already in the blog";
constexpr std::string_view kAmongPosted = "is already among the posted ones";

Result<> check_post_name(std::string_view filename) {
  if (!is_post_name(filename)) return fail(fmt::format("{} is not a post's file name", filename));
  return {};
}

Result<> check_free(const Path& target, std::string_view taken) {
  if (platform::path_exists(target)) return fail(fmt::format("{} {}", path_text(target), taken));
  return {};
}

bool same_path(const Path& a, const Path& b) { return platform::normalize(a) == platform::normalize(b); }

/// Where a draft's date goes: under the key the generator reads it from, in the style the line has; for a
/// draft without one, as the site's posts are dated.
struct DateField {
  std::string key;
  bool bare = false;
};

DateField date_field(const Path& site, std::string_view lang, std::string_view draft_text,
                     const ProjectConfig& config) {
  if (auto key = post_date_key(parse_front_matter(draft_text), post_dating(config))) {
    const bool bare = std::holds_alternative<BareText>(date_value_like(draft_text, *key, "", false));
    return {*std::move(key), bare};
  }
  PostConventions conventions = read_post_conventions(site, config, lang);
  return {std::move(conventions.date_key), conventions.bare_dates};
}

/// The draft's text as published on `date`; `quoted` as earlier versions wrote every date.
Result<std::string> marked_published(const Path& post, std::string text, const ProjectConfig& config,
                                     const DateField& field, const std::string& date, bool quoted = false) {
  const FrontMatterMap fields = parse_front_matter(text);
  const FieldValue value = quoted ? FieldValue(date) : date_value_like(text, field.key, date, field.bare);
  FrontMatterEdit edit(std::move(text), config.front_matter);
  if (fields.contains("status") || config.drafts == Drafts::folder)
    edit.set("status", std::string("published"));
  if (fields.contains("draft")) edit.set("draft", false);
  edit.set(field.key, value);
  return with_context(edit.result(), path_text(post));
}

std::string publish_date(std::string_view draft_text, const DateField& field,
                         const std::optional<PostMoment>& moment) {
  const std::string old_date = front_matter_text(parse_front_matter(draft_text), field.key).value_or("");
  return moment ? format_date_like(*moment, old_date) : now_in_date_style(old_date);
}

/// Whether the blog holds this very draft, published: what an earlier version of the program left when
/// it was cut off between writing the copy and deleting the draft.
bool is_published_copy(std::string_view draft_text, const Path& blog_file, const ProjectConfig& config,
                       const DateField& field) {
  const auto published = platform::read_text(blog_file);
  if (!published) return false;
  const auto date = front_matter_text(parse_front_matter(*published), field.key);
  if (!date) return false;
  for (const bool quoted : {false, true}) {
    const auto expected = marked_published(blog_file, std::string(draft_text), config, field, *date, quoted);
    if (expected && *expected == *published) return true;
  }
  return false;
}

std::string published_name(std::string_view filename, const ProjectConfig& config,
                           const std::optional<PostMoment>& moment) {
  // Where the generator dates a post by its name before its front matter (Hugo's :filename), so is a new one.
  const bool dated_names = config.date_in_filename || post_dating(config).file_name_first();
  if (!dated_names || has_date_prefix(filename)) return std::string(filename);
  return fmt::format("{}-{}", base::format_date(moment ? moment->date : platform::today()), filename);
}

/// The bundle's folder moves whole, with its images, teasers and translations.
Result<Path> bundle_moves(FileMoves& moves, const PostFolders& folders, std::string_view filename,
                          const std::string& draft_text, const std::string& text) {
  const Path source = folders.queue / filename;
  const Path target = folders.published / filename;
  if (same_path(source, target)) {
    moves.steps.push_back(rewrite_step(source, draft_text, text));
    return target;
  }
  TRY(check_free(target.parent_path(), kInBlog));
  // Moved first, so that what stays in the queue never claims to be published.
  moves.steps.push_back(move_step(source.parent_path(), target.parent_path()));
  moves.steps.push_back(rewrite_step(target, draft_text, text));
  return target;
}

Result<Path> plain_post_moves(FileMoves& moves, const PostFolders& folders, std::string_view filename,
                              const ProjectConfig& config, const std::optional<PostMoment>& moment,
                              const DateField& field, const std::string& draft_text, const std::string& text) {
  const Path source = folders.queue / filename;
  const Path target = folders.published / published_name(filename, config, moment);
  if (same_path(source, target)) {
    moves.steps.push_back(rewrite_step(source, draft_text, text));
  } else if (!platform::path_exists(target)) {
    moves.steps.push_back(move_step(source, target));
    moves.steps.push_back(rewrite_step(target, draft_text, text));
  } else if (is_published_copy(draft_text, target, config, field)) {
    moves.steps.push_back(discard_step(source, true));
  } else {
    TRY(check_free(target, kInBlog));
  }
  return target;
}

/// The post is out by then, so teasers that cannot follow it stay where they are. A second teaser file
/// of the draft goes to the Trash rather than be read in place of the first. A teaser file that is a link
/// leading out of the site is never read, and is not carried into the blog either: its link goes, and
/// what it leads to stays as it was. A bundle's folder has moved by then, with any teaser file beside
/// its post.
void teaser_moves(FileMoves& moves, const TeaserLayout& layout, const platform::Enclosure& within,
                  const Path& source, const Path& target, bool folder_moved) {
  const TeaserFiles from = teaser_files(layout, source, true);
  const Path to = teaser_files(layout, target, false).file;
  std::vector<FileStep> removals;
  bool moving = false;
  for (const auto& file : {std::optional(from.file), from.stray}) {
    std::error_code unknown;
    if (!file || !std::filesystem::exists(std::filesystem::symlink_status(*file, unknown))) continue;
    const Path now = folder_moved && *file == teaser_path(source) ? teaser_path(target) : *file;
    if (!within.holds_entry(*file)) {
      removals.push_back(remove_step(now));
    } else if (now != to && platform::is_file(*file)) {
      moves.steps.push_back(moving ? discard_step(now, false) : move_step(now, to, false));
      moving = true;
    }
  }
  std::ranges::move(removals, std::back_inserter(moves.steps));
}

/// A teaser file where the new published post's go, that a post deleted by hand left there, is not
/// this post's: it goes to the Trash first, in a change of its own, so that the draft's teasers (or none)
/// are the published post's.
Result<> discard_teasers_left_behind(const Path& site, const TeaserLayout& layout, const Path& source,
                                     const Path& target) {
  const TeaserFiles own = teaser_files(layout, source, true);
  const TeaserFiles there = teaser_files(layout, target, false);
  FileMoves moves{fmt::format("clearing the place of {}", path_text(target.filename()))};
  for (const auto& file : {std::optional(there.file), there.stray}) {
    std::error_code unknown;
    if (!file || *file == own.file || file == own.stray ||
        !std::filesystem::exists(std::filesystem::symlink_status(*file, unknown)))
      continue;
    moves.steps.push_back(discard_step(*file, true));
  }
  if (!moves.steps.empty()) TRY(run_file_moves(site, moves));
  return {};
}

Path commands_due_note(const Path& site) { return inkharbour_folder(site) / "commands.due"; }

/// The post, its teasers or its bundle and its plan entry all go, or none of them; with them, where
/// `note_commands`, the note that the site's commands are due.
Result<Path> place_post(const Path& site, std::string_view lang, std::string_view filename,
                        const ProjectConfig& config, const std::optional<PostMoment>& moment,
                        bool note_commands) {
  const auto lock = TRY(lock_post_files(site));
  const PostFolders folders = language_folders(config, site, lang);
  // Posts within sections are published where they lie; a queue folder keeps no sections.
  if (folders.queue != folders.published && filename.contains('/') &&
      (std::ranges::count(filename, '/') > 1 || !is_bundle_index_name(filename.substr(filename.rfind('/') + 1))))
    return fail(fmt::format("{} is not a post's file name", filename));
  const Path source = TRY(inside_site(config, site, folders.queue / filename));
  TRY(inside_site(config, site, folders.published / filename));
  const std::string draft_text = TRY(with_context(platform::read_text(source), path_text(source)));
  const DateField field = date_field(site, lang, draft_text, config);
  const std::string text =
      TRY(marked_published(source, draft_text, config, field, publish_date(draft_text, field, moment)));

  FileMoves moves{fmt::format("publishing {}/{}", lang, filename)};
  const Path target = TRY(filename.contains('/')
                              ? bundle_moves(moves, folders, filename, draft_text, text)
                              : plain_post_moves(moves, folders, filename, config, moment, field, draft_text, text));
  const TeaserLayout layout = teaser_layout(site, config);
  if (!platform::path_exists(target)) TRY(discard_teasers_left_behind(site, layout, source, target));
  teaser_moves(moves, layout, site_enclosure(config, site), source, target,
               filename.contains('/') && !same_path(source, target));
  moves.steps.push_back(forget_step(std::nullopt, std::string(lang), std::string(filename)));
  if (note_commands) moves.steps.insert(moves.steps.begin(), create_step(commands_due_note(site), ""));
  TRY(run_file_moves(site, moves));
  return target;
}
/// What the note holds once the commands are under way; before, it is empty.
constexpr std::string_view kCommandsStarted = "started\n";

Result<> mark_commands_started(const Path& site) {
  return platform::write_file(commands_due_note(site), kCommandsStarted, {.create_folders = true});
}

bool has_site_commands(const ProjectConfig& config) {
  return !base::is_blank(config.publish_command) ||
         (config.deploy_after_publish && !base::is_blank(config.deploy_command));
}

SiteCommandRuns run_site_commands(const Path& site, const ProjectConfig& config) {
  SiteCommandRuns runs{.publish = run_site_command(site, config.publish_command)};
  if (config.deploy_after_publish && runs.ok()) runs.deploy = run_site_command(site, config.deploy_command);
  return runs;
}

}  // namespace

Result<PublishOutcome> publish_post_file(const Path& site, std::string_view lang, std::string_view filename,
                                         const ProjectConfig& config,
                                         const std::optional<PostMoment>& moment) {
  TRY(check_post_name(filename));
  TRY(check_posts_folder(config));
  // Noted with the move, so that a run cut off between the move and the commands leaves them for the
  // next one, and one cut off before it leaves nothing to run. A note that is there already stands for
  // these commands too.
  const Path note = commands_due_note(site);
  const bool noted = has_site_commands(config) && !platform::path_exists(note);
  auto placed = place_post(site, lang, filename, config, moment, noted);
  if (!placed) return fail(std::move(placed).error());
  // Also a note that a run cut off earlier left: these runs stand for its commands too. Should this
  // mark fail, a cut now would have the commands run again: that is all it risks.
  if (has_site_commands(config)) (void)mark_commands_started(site);
  SiteCommandRuns runs = run_site_commands(site, config);
  (void)platform::remove_file(note);
  return PublishOutcome{
      .path = *std::move(placed), .publish = std::move(runs.publish), .deploy = std::move(runs.deploy)};
}

bool site_commands_due(const Path& site) { return platform::path_exists(commands_due_note(site)); }

SiteCommandRuns run_due_site_commands(const Path& site, const ProjectConfig& config) {
  const Path note = commands_due_note(site);
  if (platform::read_text(note).value_or("") == kCommandsStarted) {
    (void)platform::remove_file(note);
    return {.started_before_cut = true};
  }
  if (has_site_commands(config)) (void)mark_commands_started(site);
  SiteCommandRuns runs = run_site_commands(site, config);
  (void)platform::remove_file(note);
  return runs;
}

std::string describe_due_site_commands(const SiteCommandRuns& runs) {
  if (runs.started_before_cut)
    return "The site's commands had started when a run was cut off, so they were not run again: if the "
           "site is not up to date, publish or deploy it again.";
  std::string line = "The site's commands, which a run that was cut off had left undone: ";
  const auto& [publish, deploy, _] = runs;
  line += !publish           ? "nothing to run."
          : publish->ok      ? fmt::format("{} ran.", publish->command)
          : publish->stopped ? publish->output
                             : fmt::format("{} failed: {}", publish->command, publish->output);
  if (deploy) line += deploy->ok ? " Deployed." : " The deploy failed: " + deploy->output;
  return line;
}

namespace {

/// Where a queued network post goes among the posted ones. A recurring post often has the name of one
/// posted before, and nothing links to a network post's file, so it takes the next name that is free
/// there and in the queue, where a later one may wait.
Path posted_place(const PostFolders& folders, std::string_view filename) {
  const Path name = filename;
  std::error_code ignored;
  // A link takes its name even when it leads nowhere.
  if (filename.contains('/') || !exists(symlink_status(folders.published / name, ignored))) {
    return folders.published / name;
  }
  return free_post_path(folders.published, folders.queue, platform::path_text(name.stem()),
                        platform::extension_of(name));
}

/// With its address, when it has one: the post and its address are written as one.
Result<Path> place_network_post(const Path& site, const ProjectConfig& config, Network network,
                                std::string_view lang, std::string_view filename,
                                const std::optional<PostMoment>& moment, std::optional<std::string_view> url) {
  TRY(check_post_name(filename));
  const auto lock = TRY(lock_post_files(site));
  const PostFolders folders = network_folders(config, site, network, lang);
  const Path source = TRY(inside_site(config, site, folders.queue / filename));
  const Path target = TRY(inside_site(config, site, posted_place(folders, filename)));

  const std::string queued_text = TRY(with_context(platform::read_text(source), path_text(source)));
  TRY(check_free(target, kAmongPosted));
  FrontMatterEdit edit(queued_text, Format::yaml);
  edit.set("status", std::string("published"))
      .set("date", format_post_moment(moment.value_or(PostMoment{platform::today()})));
  if (url) edit.set("url", std::string(*url));
  const std::string text = TRY(with_context(edit.result(), path_text(source)));

  FileMoves moves{fmt::format("marking {}/{} as posted", lang, filename)};
  const auto media = TRY(
      with_context(plan_media_moves(text, source.parent_path(), target.parent_path()), path_text(source)));
  moves.steps = media.steps;
  moves.steps.push_back(move_step(source, target));
  moves.steps.push_back(rewrite_step(target, queued_text, media.post_text));
  moves.steps.push_back(forget_step(network, std::string(lang), std::string(filename)));
  TRY(run_file_moves(site, moves));
  // The library's mirror finds a posted post by the name it had in the queue.
  if (platform::file_name_of(target) != platform::file_name_of(source)) follow_renamed_post(source, target);
  return target;
}

}  // namespace

Result<Path> publish_network_post(const Path& site, const ProjectConfig& config, Network network,
                                  std::string_view lang, std::string_view filename,
                                  const std::optional<PostMoment>& moment) {
  return place_network_post(site, config, network, lang, filename, moment, std::nullopt);
}

Result<PostedRecord> record_network_post(const Path& site, const ProjectConfig& config, Network network,
                                         std::string_view lang, std::string_view filename,
                                         const std::optional<PostMoment>& moment, std::string_view url) {
  std::optional<std::string_view> address = base::trim(url);
  if (!base::is_web_address(*address)) address.reset();
  PostedRecord posted{TRY(place_network_post(site, config, network, lang, filename, moment, address))};
  if (address) posted.url = *address;
  return posted;
}

std::string describe_publish_outcome(const PublishOutcome& outcome) {
  std::string name = platform::file_name_of(outcome.path);
  if (is_bundle_index_name(name)) name = platform::file_name_of(outcome.path.parent_path()) + "/" + name;

  const auto& [_, publish, deploy] = outcome;
  std::string line = !publish           ? fmt::format("Published {}.", name)
                     : publish->ok      ? fmt::format("Published {}; {} ran.", name, publish->command)
                     : publish->stopped ? fmt::format("Published {}, but {}", name, publish->output)
                                        : fmt::format("Published {}, but {} failed: {}", name,
                                                      publish->command, publish->output);
  if (deploy) line += deploy->ok ? " Deployed." : " The deploy failed: " + deploy->output;
  return line;
}

}  // namespace inkharbour
