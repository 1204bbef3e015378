/*
 * Writes an entry's new day to the place where that kind of record keeps it. reschedule_post
 * visits the entry, move_record chooses between the plan and the record's own date, and the
 * reschedule_draft overloads first check that the draft is still there. Failures come back as a
 * Result, and nothing on screen is touched here.
 */
#include "src/screens/planning/reschedule.h"

#include "hearthframe/src/library/store.h"
#include "platform/files.h"
#include "src/posts/plan.h"
#include "src/posts/post_changes.h"
#include "src/posts/post_reader.h"
#include "src/publishing/site_files.h"
#include "src/screens/helpers.h"

namespace inkharbour {
namespace {

namespace chrono = std::chrono;

// Applies only to drafts, whose plan entry needs a time. Posts that went out and library items get
// `to` unchanged, so their time may stay empty.
constexpr chrono::hours kDefaultPublishTime{9};

/// To the minute, as the plan keeps it.
base::LocalDateTime publish_time(const PostMoment& to) {
  // A time of 14:30:45 becomes 14:30.
  return {to.date, chrono::floor<chrono::minutes>(to.time.value_or(kDefaultPublishTime))};
}

/// The edit form may have been open while the draft was published or deleted.
Result<> no_longer_queued(const std::string& filename) { return fail(filename + " isn't a draft any more"); }

Result<> reschedule_draft(const Path& site, const ProjectConfig& config, const Post& post,
                          base::LocalDateTime time) {
  // Comes first, so an unsuitable time is refused before the draft is looked for, and without the
  // phrase that is added below.
  TRY(check_time_to_come(time));
  return with_context(is_draft_file(config, post.path)
                          ? plan_schedule_draft(site, post.lang, post.filename, format_local_date_time(time))
                          : no_longer_queued(post.filename),
                      "Couldn't reschedule it");
}

Result<> reschedule_draft(const Path& site, const ProjectConfig&, const NetworkPost& post,
                          base::LocalDateTime time) {
  // The file's presence is the test here, where the blog overload asks is_draft_file. The plan is
  // called only when it passes.
  return with_context(platform::is_file(post.path)
                          ? plan_schedule_network_post(site, post.network, post.lang, post.filename,
                                                       format_local_date_time(time))
                          : no_longer_queued(post.filename),
                      "Couldn't reschedule it");
}

template <class AnyPost>
Result<> move_record(const Path& site, const AnyPost& post, bool scheduled, const PostMoment& to) {
  // Checked before either branch, so nothing is written for a site whose config is refused. The
  // phrase is chosen here because the failure returns at once.
  const auto config = with_context(checked_project_config(site),
                                   scheduled ? "Couldn't reschedule it" : "Couldn't change its date");
  if (!config) return fail(config.error());
  if (scheduled) return reschedule_draft(site, *config, post, publish_time(to));
  // A network post and a blog post go through the same call, and this flag tells set_post_date
  // which it has.
  constexpr bool short_form = std::is_same_v<AnyPost, NetworkPost>;
  return with_context(set_post_date(post.path, short_form, to, config->front_matter),
                      "Couldn't change its date");
}

// Needs no site config. For an Item this plain function is preferred to the template above.
Result<> move_record(const Path&, const hearthframe::library::Item& item, bool, const PostMoment& to) {
  return with_context(hearthframe::library::set_item_date(item.id, format_post_moment(to)),
                      "Couldn't move it");
}

}  // namespace

Result<> reschedule_post(const Path& site, const DayEntry& day_entry, const PostMoment& to) {
  return std::visit([&](const auto& record) { return move_record(site, record, day_entry.scheduled, to); },
                    day_entry.entry);
}

}  // namespace inkharbour
