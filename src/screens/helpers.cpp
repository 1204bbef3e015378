/*
 * Turns stored post text, languages and dates into what the screens show, falling back to the text
 * as written where a date does not read.
 */
#include "src/screens/helpers.h"

#include <algorithm>

#include "base/markdown.h"
#include "platform/clock.h"
#include "src/site/frontmatter.h"
#include "src/site/post_dates.h"
#include "webui/window.h"

namespace inkharbour {

std::string markdown_to_html(std::string_view post_text) {
  return base::render_markdown_preview(front_matter_body(post_text));
}

std::string effective_lang(std::string_view wanted, const std::vector<std::string>& langs) {
  if (langs.empty()) return "en";
  const auto found = std::ranges::find(langs, wanted);
  return found != langs.end() ? *found : langs.front();
}

std::string format_post_date(std::string_view stored) {
  const auto moment = parse_local_date_time(stored);
  if (!moment) return std::string(stored);
  // The current year is looked up at each call, so a date from this year gains its year once the
  // next one begins.
  const bool this_year = moment->date.year() == platform::today().year();
  return base::format_date_time(*moment, this_year ? "%b %-d, %H:%M" : "%b %-d, %Y, %H:%M");
}

std::string shown_post_date(const Post& post) {
  if (!post.moment) return post.date;
  const auto& [date, time] = *post.moment;
  // A post dated without a time shows the date alone, not a made-up 00:00.
  return time ? base::format_date_time({date, *time}, "%Y-%m-%d %H:%M") : base::format_date(date);
}

Result<> copy_to_clipboard(const std::string& text) { return webui::set_clipboard_text(text); }

}  // namespace inkharbour
