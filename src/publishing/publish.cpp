#include "src/publishing/publish.h"

#include <fmt/core.h>

#include "base/text.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "src/posts/frontmatter.h"
#include "src/publishing/plan.h"
#include "src/posts/post_changes.h"
#include "src/posts/post_media.h"
#include "src/posts/post_names.h"
#include "src/posts/post_files.h"
#include "src/site/site_bounds.h"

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

/// Never replaces a file, not even one that another publisher writes at this very moment.
Result<> write_new_post(const Path& target, std::string_view text, std::string_view taken) {
  auto written = platform::write_file(target, text, {.create_folders = true, .keep_existing = true});
  if (!written) TRY(check_free(target, taken));
  return written;
}

bool same_path(const Path& a, const Path& b) { return platform::normalize(a) == platform::normalize(b); }

Result<std::string> marked_published(const Path& post, std::string text, const ProjectConfig& config,
                                     const std::optional<PostMoment>& moment) {
  const FrontMatterMap fields = parse_front_matter(text);
  FrontMatterEdit edit(std::move(text), config.front_matter);
  if (fields.contains("status") || config.drafts == Drafts::folder) edit.set("status", std::string("published"));
  if (fields.contains("draft")) edit.set("draft", false);
  const std::string old_date = front_matter_text(fields, "date").value_or("");
  edit.set("date", moment ? format_date_like(*moment, old_date) : now_in_date_style(old_date));
  return with_context(edit.result(), path_text(post));
}

/// The bundle's folder moves whole, with its images, teasers and translations.
Result<Path> place_bundle(const PostFolders& folders, std::string_view filename, std::string_view draft_text,
                          std::string_view published_text) {
  const Path source = folders.queue / filename;
  const Path target = folders.published / filename;
  if (same_path(source, target)) {
    TRY(platform::write_file(source, published_text));
    return target;
  }
  TRY(check_free(target.parent_path(), kInBlog));
  TRY(platform::create_folders(folders.published));
  TRY(platform::write_file(source, published_text));
  if (auto moved = platform::rename_path(source.parent_path(), target.parent_path()); !moved) {
    // What stays in the queue must not claim to be published.
    (void)platform::write_file(source, draft_text);
    return fail(moved.error().context(path_text(source.parent_path())));
  }
  return target;
}

std::string published_name(std::string_view filename, const ProjectConfig& config,
                           const std::optional<PostMoment>& moment) {
  if (!config.date_in_filename || has_date_prefix(filename)) return std::string(filename);
  return fmt::format("{}-{}", base::format_date(moment ? moment->date : platform::today()), filename);
}

/// The post is out by now, so teasers that cannot follow it stay where they are.
void move_teasers(const Path& site, const ProjectConfig& config, const Path& source, const Path& target) {
  (void)move_post_teasers(teaser_layout(site, config), source, target);
}

/// Takes the draft out of the plan as soon as its post is in the blog: were it still due after a later
/// step failed, the scheduler would try it again for ever.
Result<Path> place_post(const Path& site, std::string_view lang, std::string_view filename,
                        const ProjectConfig& config, const std::optional<PostMoment>& moment) {
  const PostFolders folders = language_folders(config, site, lang);
  const Path source = TRY(inside_site(config, site, folders.queue / filename));
  TRY(inside_site(config, site, folders.published / filename));
  const std::string draft_text = TRY(with_context(platform::read_text(source), path_text(source)));
  const std::string text = TRY(marked_published(source, draft_text, config, moment));

  if (filename.contains('/')) {
    const Path target = TRY(place_bundle(folders, filename, draft_text, text));
    plan_forget_draft(site, lang, filename);
    move_teasers(site, config, source, target);
    return target;
  }

  const Path target = folders.published / published_name(filename, config, moment);
  const bool moves = !same_path(source, target);
  TRY(moves ? write_new_post(target, text, kInBlog) : platform::write_file(target, text));
  plan_forget_draft(site, lang, filename);
  if (moves) TRY(platform::remove_file(source));
  move_teasers(site, config, source, target);
  return target;
}

}  // namespace

Result<PublishOutcome> publish_post_file(const Path& site, std::string_view lang, std::string_view filename,
                                         const ProjectConfig& config,
                                         const std::optional<PostMoment>& moment) {
  TRY(check_post_name(filename));
  PublishOutcome outcome;
  outcome.path = TRY(place_post(site, lang, filename, config, moment));
  outcome.publish = run_site_command(site, config.publish_command);
  if (config.deploy_after_publish && outcome.commands_ok()) {
    outcome.deploy = run_site_command(site, config.deploy_command);
  }
  return outcome;
}

Result<> publish_network_post(const Path& site, const ProjectConfig& config, Network network,
                              std::string_view lang, std::string_view filename,
                              const std::optional<PostMoment>& moment) {
  TRY(check_post_name(filename));
  const PostFolders folders = network_folders(config, site, network, lang);
  const Path source = TRY(inside_site(config, site, folders.queue / filename));
  const Path target = TRY(inside_site(config, site, folders.published / filename));

  FrontMatterEdit edit(TRY(with_context(platform::read_text(source), path_text(source))), Format::yaml);
  edit.set("status", std::string("published"))
      .set("date", format_post_moment(moment.value_or(PostMoment{platform::today()})));
  const std::string text = TRY(with_context(edit.result(), path_text(source)));

  // The file goes first, so that a post which cannot be written keeps its media in the queue.
  TRY(write_new_post(target, text, kAmongPosted));
  const auto with_media = move_post_media(text, source.parent_path(), target.parent_path());
  if (!with_media) {
    (void)platform::remove_file(target);
    return fail(with_media.error());
  }
  if (*with_media != text) TRY(platform::write_file(target, *with_media));

  plan_forget_network_post(site, network, lang, filename);
  return platform::remove_file(source);
}

Result<PostedRecord> record_network_post(const Path& site, const ProjectConfig& config, Network network,
                                         std::string_view lang, std::string_view filename,
                                         const std::optional<PostMoment>& moment, std::string_view url) {
  TRY(publish_network_post(site, config, network, lang, filename, moment));
  PostedRecord posted{network_folders(config, site, network, lang).published / filename};
  if (const auto address = base::trim(url); address.starts_with("http")) {
    TRY(with_context(set_post_url(posted.path, address),
                     "the post is marked as posted, but without its address"));
    posted.url = address;
  }
  return posted;
}

std::string describe_publish_outcome(const PublishOutcome& outcome) {
  std::string name = platform::file_name_of(outcome.path);
  if (is_bundle_index_name(name)) name = platform::file_name_of(outcome.path.parent_path()) + "/" + name;

  const auto& [_, publish, deploy] = outcome;
  std::string line =
      !publish           ? fmt::format("Published {}.", name)
      : publish->ok      ? fmt::format("Published {}; {} ran.", name, publish->command)
      : publish->stopped ? fmt::format("Published {}, but {}", name, publish->output)
                         : fmt::format("Published {}, but {} failed: {}", name, publish->command,
                                       publish->output);
  if (deploy) line += deploy->ok ? " Deployed." : " The deploy failed: " + deploy->output;
  return line;
}

}  // namespace inkharbour
