/*
 * Writes a site of generated posts to disk and makes changes to it that can be taken back.
 * make_large_site first gathers texts, paths and plan entries in memory, then writes the posts in
 * groups, and the config and plan after them. SiteChange starts from the finished site's first
 * post and keeps its text, from which make and undo both write.
 */
#include "bench/large_site.h"

#include <fmt/core.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/clock.h"
#include "platform/files.h"
#include "src/posts/plan.h"
#include "src/site/frontmatter.h"
#include "src/site/site_settings.h"

namespace inkharbour::bench {
namespace {

std::string post_text(size_t number, const base::Date& today) {
  std::string body;
  while (body.size() < 1800)
    body += "A harbour café keeps its letters in order, and answers each of them by noon.\n\n";
  // The remainder is below 360, so it fits an int, and it is cast before the minus because
  // negating a size_t would wrap. Post 725 is dated 5 days back.
  const auto day = base::add_days(today, -static_cast<int>(number % 360));
  return render_front_matter(
      number % 4 < 2 ? Format::yaml : Format::toml,
      {{"title", fmt::format("Notes from the harbour, part {}", number)},
       {"description", std::string("What the tide brought in this week, and what we made of it afterwards.")},
       {"date", base::format_date(day)},
       {"author", std::string("Ada")},
       {"tags", std::vector<std::string>{"harbour", fmt::format("tag-{}", number % 40)}}},
      body);
}

}  // namespace

LargeSite make_large_site(const platform::Path& folder, size_t posts) {
  LargeSite site{.folder = folder};
  // content_paths gets an empty value here because the loop below dereferences it.
  ProjectConfig config{.site_url = "https://blog.example", .content_paths = ContentPaths{},
                       .preset = Preset::inkharbour};
  Plan plan;
  // Read once, so that a run across midnight still dates all posts from the same day.
  const auto today = platform::today();
  const size_t languages = std::size(kSiteLanguages);
  std::vector<std::string> texts;
  for (size_t index = 0; index < languages; ++index) {
    const std::string lang = kSiteLanguages[index];
    config.content_paths->langs[lang] = {lang + "/queue", lang + "/blog"};
    const auto [queue, blog] = language_folders(config, folder, lang);
    site.post_folders.insert(site.post_folders.end(), {queue, blog});
    // The first languages take the remainder.
    const size_t count = posts / languages + (index < posts % languages ? 1 : 0);
    // Numbers restart for each language, so file names repeat between languages and only the
    // folders tell them apart. texts and post_files grow together here, and the writing below
    // pairs them by index.
    for (size_t number = 0; number < count; ++number) {
      const std::string name = fmt::format("notes-from-the-harbour-{}.md", number);
      const bool queued = number % 2 == 0;
      texts.push_back(post_text(number, today));
      if (queued) plan_store_draft_entry(plan, lang, name, {Stage::review, "2030-01-01T09:00"});
      site.post_files.push_back((queued ? queue : blog) / name);
      site.bytes += texts.back().size();
    }
  }
  // Flushed together: one at a time, the site would take seconds to write. In groups, since each file of
  // a group is open until the group is flushed.
  constexpr size_t kGroup = 4096;
  // 10,000 posts go out as 4096, 4096 and 1808.
  for (size_t first = 0; first < texts.size(); first += kGroup) {
    std::vector<platform::FileWrite> files;
    for (size_t i = first; i < std::min(texts.size(), first + kGroup); ++i)
      files.push_back({site.post_files[i], texts[i], {.create_folders = true}});
    for (const auto& outcome : platform::write_files(files)) outcome.value();
  }
  save_project_config(config, folder).value();
  save_plan(plan, folder).value();
  // As a site's files are, they are older than the file system's time tick, so that the post cache
  // trusts their stamps.
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  return site;
}

// The site needs at least one post for front(). text_ is read through edited_, which works because
// edited_ is declared first in the class.
SiteChange::SiteChange(const LargeSite& site, size_t added, const std::optional<platform::Path>& elsewhere)
    : edited_(site.post_files.front()), text_(platform::read_bytes(edited_).value()), added_(added) {
  if (!elsewhere) return;
  edited_ = *elsewhere / edited_.filename();
  platform::create_folders(*elsewhere).value();
  platform::write_file(edited_, text_).value();
}

// Starts from the saved text, not the file's present content, so added lines don't pile up over
// the rounds.
void SiteChange::make(size_t round) const {
  if (added_ == 0) {
    platform::write_file(edited_, text_ + fmt::format("One more line, {}.\n", round)).value();
    return;
  }
  for (size_t i = 0; i < added_; ++i)
    platform::write_file(edited_.parent_path() / fmt::format("new-{}.md", i), text_).value();
}

// Removes the names make writes; they are the same each round, so one undo answers several makes.
void SiteChange::undo() const {
  if (added_ == 0) {
    platform::write_file(edited_, text_).value();
    return;
  }
  for (size_t i = 0; i < added_; ++i) platform::remove_file(edited_.parent_path() / fmt::format("new-{}.md", i)).value();
}

}  // namespace inkharbour::bench
