/*
 * Runs the model's slow calls in blocking jobs and brings their results back to the window's
 * cells. Each task sets `busy`, awaits the model, then either reports an error and ends or stores
 * the result and reports success. The parameters are copies, since a coroutine goes on after its
 * caller has returned.
 */
#include "src/screens/writing_tasks.h"

#include <fmt/core.h>

#include "src/api/translation.h"
#include "src/posts/new_posts.h"
#include "src/publishing/site_files.h"
#include "src/site/site_settings.h"

namespace inkharbour {
namespace {

void report_start(const WritingCells& cells, std::string status) {
  cells.busy.set(true);
  cells.status.set(std::move(status));
}

void report_end(const WritingCells& cells, std::string status) {
  // The outcome goes in before `busy` falls, so whoever sees the task finished finds its result.
  cells.status.set(std::move(status));
  cells.busy.set(false);
}

}  // namespace

webui::Task<> generate_post_task(Path site, ModelAccess access, BlogPostBrief post, WritingCells cells,
                                 AppState app, webui::Function<void()> saved) {
  // Found out before the credits are spent: the draft could not be saved.
  const auto checked = checked_project_config(site);
  // Returns before report_start, so `busy` is never set on this path.
  if (!checked) co_return cells.status.set("Save error: " + checked.error().full());
  report_start(cells, "Generating blog post…");
  const ProjectConfig config = *checked;
  const auto body = AWAIT(webui::blocking([=] { return generate_blog_post_body(access, config, post); }));
  if (!body) co_return report_end(cells, "Error: " + body.error().message);

  const auto file = create_blog_post(site, post.title, post.summary, post.lang, *body, config);
  if (!file) co_return report_end(cells, "Save error: " + file.error().message);
  // Of the site that is open now, which need not be the one the post was written for.
  reload_posts(app);
  report_end(cells, "Saved: " + platform::file_name_of(*file));
  // Reached only after the draft was saved; the callback may be empty, which is its default.
  if (saved) saved();
}

webui::Task<> translate_post_task(Path site, ModelAccess access, Post post, std::string lang,
                                  WritingCells cells, AppState app) {
  report_start(cells, fmt::format("Translating into {}…", language_name(lang)));
  const auto draft = AWAIT(webui::blocking([=] { return translate_post(access, site, post, lang); }));
  if (!draft) co_return report_end(cells, "Couldn't translate: " + draft.error().full());

  // The draft is already stored by now: translate_post does the saving inside the blocking job.
  reload_posts(app);
  report_end(cells, fmt::format("{} draft saved: {}", language_name(lang), platform::file_name_of(*draft)));
}

webui::Task<> write_caption_task(Path site, ModelAccess access, NetworkPostBrief post, WritingCells cells,
                                 webui::Signal<std::string> text) {
  report_start(cells, fmt::format("Writing the {} post…", kNetworkLabels[post.network]));
  const auto config = load_project_config(site);
  const auto written = AWAIT(webui::blocking([=] { return write_network_post(access, config, post); }));
  if (!written) co_return report_end(cells, "Error: " + written.error().message);

  // Replaced only on success; after an error the text is still what it was.
  text.set(*written);
  report_end(cells, "Written: change what you like, then save it.");
}

}  // namespace inkharbour
