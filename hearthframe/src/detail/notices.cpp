/*
 * Fetches the maker's notice for the registered application, fits it to that application and keeps
 * the list of dismissed ids. find_notice runs the whole path: it asks for the application's own
 * notice, then for the shared one, and passes what it got through notice_for_app with the ids from
 * disk. dismiss_notice changes that same list by reading, adding and writing under a lock file.
 */
#include "hearthframe/src/detail/notices.h"

#include <algorithm>
#include <chrono>

#include "base/json.h"
#include "base/json_record.h"
#include "base/text.h"
#include "hearthframe/src/http.h"
#include "hearthframe/src/identity.h"
#include "hearthframe/src/service_addresses.h"
#include "platform/environment.h"
#include "platform/files.h"

namespace hearthframe {

Result<> read_json(const base::JsonTree& tree, Notice& notice) {
  return base::RecordReader(tree)
      .required("id", notice.id)
      .optional("apps", notice.apps)
      .required("text", notice.text)
      .optional("link_text", notice.link_text)
      .optional("url", notice.url)
      .finish();
}

namespace {

/// None when the file is there but is not a list of ids.
std::optional<std::vector<std::string>> read_dismissed(const platform::Path& path) {
  // The result has two levels: a failed read gives none, a missing file an empty list.
  // dismiss_notice depends on the difference, since it may start a new list but mustn't write over
  // one that it couldn't read.
  const auto text = platform::read_text_if_exists(path);
  if (!text) return std::nullopt;
  if (!*text) return std::vector<std::string>{};
  const auto tree = base::parse_json_tree(**text);
  std::vector<std::string> ids;
  if (!tree || !tree->as<base::JsonTree::Array>() || !read_json(*tree, ids)) return std::nullopt;
  return ids;
}

}  // namespace

std::optional<Notice> parse_notice(std::string_view json) {
  auto notice = base::parse_record<Notice>(json);
  return notice ? std::optional(*std::move(notice)) : std::nullopt;
}

std::optional<Notice> fetch_notice(const std::string& url) {
  using namespace std::chrono_literals;
  if (!is_secure_service_url(url)) return std::nullopt;
  const auto body = net_get(url, "notice", 5s, Redirects::secure);
  return body ? parse_notice(*body) : std::nullopt;
}

std::optional<Notice> notice_for_app(const Notice& notice, std::string_view app_id, std::string_view app_name,
                                     const std::vector<std::string>& dismissed) {
  // A notice without a list is for everyone, but one with an empty list is for no application.
  if (notice.apps && std::ranges::find(*notice.apps, app_id) == notice.apps->end()) return std::nullopt;
  if (std::ranges::find(dismissed, notice.id) != dismissed.end()) return std::nullopt;
  Notice shown = notice;
  shown.text = base::replace_all(notice.text, "{app}", app_name);
  return shown;
}

std::optional<Notice> find_notice() {
  const AppIdentity* app = registered_app();
  if (platform::env("DISABLE_UPDATE_CHECK") || !app) return std::nullopt;
  const std::string site = maker_site_url();
  auto notice = fetch_notice(site + "/downloads/" + app->id + "/notice.json");
  // Asked only when the application's own notice couldn't be fetched or parsed. An own notice that
  // was dismissed still ends the search, so the shared one isn't shown in its place.
  if (!notice) notice = fetch_notice(site + "/downloads/notice.json");
  if (!notice) return std::nullopt;
  return notice_for_app(*notice, app->id, app->name, load_dismissed_notices());
}

std::optional<platform::Path> dismissed_notices_path() {
  const auto local = platform::local_data_folder();
  if (!local) return std::nullopt;
  return *local / "tovelund" / "dismissed-notices.json";
}

std::vector<std::string> load_dismissed_notices() {
  const auto path = dismissed_notices_path();
  if (!path) return {};
  return read_dismissed(*path).value_or(std::vector<std::string>{});
}

void dismiss_notice(const std::string& id) {
  const auto path = dismissed_notices_path();
  if (!path) return;
  // The maker's other apps change the list too.
  const auto lock = platform::lock_file(path->string() + ".lock");
  if (!lock) return;
  // Read only once the lock is held; an earlier copy could lack an id that another application has
  // just added, and writing it back would drop that id.
  auto ids = read_dismissed(*path);
  if (!ids || std::ranges::find(*ids, id) != ids->end()) return;
  ids->push_back(id);
  (void)platform::write_file(*path, base::compact_json(base::Json(*ids)), {.create_folders = true});
}

}  // namespace hearthframe
