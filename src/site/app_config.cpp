/*
 * Loads and saves the user's settings, holding the accounts' secrets plain in memory and as tokens
 * in the file. A load parses the file and has restore_secrets exchange the tokens; a save reads
 * the file again, so that protect_secrets can reuse the tokens of unchanged secrets, and then
 * writes the whole record. The table kAccountFields drives reading, writing, restoring, protecting
 * and merging alike. The functions for recent sites change only the record in memory.
 */
#include "src/site/app_config.h"

#include <algorithm>
#include <functional>
#include <variant>

#include "base/json.h"
#include "base/json_record.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/secrets.h"
#include "src/program/hearth.h"
#include "src/site/site_bounds.h"

namespace inkharbour {
namespace {

using platform::Path;

constexpr size_t kMostRecentProjects = 12;

constexpr auto kMaker = "tovelund";

// One row for each member of Accounts: a member without a row would be neither read nor saved.
// `secret` may be set only on texts, because text_in throws for a bool.
struct AccountField {
  std::string_view key;
  std::variant<std::string Accounts::*, bool Accounts::*> member;
  bool secret = false;

  /// Of a field that is a text.
  auto& text_in(auto& accounts) const { return accounts.*std::get<std::string Accounts::*>(member); }
};

/// In the order of the file.
constexpr AccountField kAccountFields[] = {
    {.key = "devto_key", .member = &Accounts::devto_key, .secret = true},
    {.key = "hashnode_token", .member = &Accounts::hashnode_token, .secret = true},
    {.key = "hashnode_publication", .member = &Accounts::hashnode_publication},
    {.key = "wordpress_url", .member = &Accounts::wordpress_url},
    {.key = "wordpress_user", .member = &Accounts::wordpress_user},
    {.key = "wordpress_password", .member = &Accounts::wordpress_password, .secret = true},
    {.key = "ghost_url", .member = &Accounts::ghost_url},
    {.key = "ghost_key", .member = &Accounts::ghost_key, .secret = true},
    {.key = "as_draft", .member = &Accounts::as_draft},
    {.key = "bluesky_handle", .member = &Accounts::bluesky_handle},
    {.key = "bluesky_password", .member = &Accounts::bluesky_password, .secret = true},
    {.key = "bluesky_service", .member = &Accounts::bluesky_service},
    {.key = "mastodon_instance", .member = &Accounts::mastodon_instance},
    {.key = "mastodon_token", .member = &Accounts::mastodon_token, .secret = true},
};

Result<> read_accounts(const base::JsonTree& tree, Accounts& accounts) {
  base::RecordReader reader(tree);
  for (const auto& field : kAccountFields) {
    // The visit picks the text or the bool form of the member, so one loop serves both kinds.
    std::visit([&](auto member) { reader.optional(field.key, accounts.*member); }, field.member);
  }
  return reader.finish();
}

/// Anything but {"Zuro": {"region": …}} leaves the default: the file may name a provider of old.
Result<> read_provider(const base::JsonTree& tree, LlmProvider& provider) {
  const auto* variants = tree.as<base::JsonTree::Object>();
  if (!variants || variants->size() != 1 || variants->front().key != "Zuro") return {};
  // Read into a local first, so a region that can't be read leaves the provider's default
  // untouched.
  std::string region;
  if (base::RecordReader(variants->front().value).required("region", region).finish())
    provider.region = region;
  // Success even when nothing was recognised: an error here would make the whole file count as
  // unusable.
  return {};
}

/// The record as the file holds it, with tokens in the secrets' places; the defaults without a file.
Result<AppConfig> read_stored_config(const Path& path) {
  AppConfig config;
  const auto text = TRY(platform::read_text_if_exists(path));
  // A missing file is no failure, so a first start gets defaults that can be saved.
  if (!text) return config;
  const auto tree = TRY(base::parse_json_tree(*text));
  TRY(base::RecordReader(tree)
          .optional("project_path", config.project_path)
          .optional("provider", config.provider, read_provider)
          .optional("crosspost", config.crosspost, read_accounts)
          .optional("recent_projects", config.recent_projects)
          .optional("left_panel_width", config.left_panel_width)
          .optional("last_tab", config.last_tab)
          .finish());
  return config;
}

// The accounts come from the second parameter, not from config.crosspost, whose secrets are plain.
// The fields unrestored_secrets and load_failed live in memory only and are not written.
std::string stored_config_text(const AppConfig& config, const Accounts& protected_accounts) {
  base::OrderedJson json;
  json["project_path"] = base::or_null(config.project_path);
  // The nesting has to match what read_provider accepts, or the region would fall back to its
  // default at the next load.
  json["provider"]["Zuro"]["region"] = config.provider.region;
  for (const auto& field : kAccountFields) {
    std::visit([&](auto member) { json["crosspost"][field.key] = protected_accounts.*member; }, field.member);
  }
  json["recent_projects"] = config.recent_projects;
  json["left_panel_width"] = base::or_null(config.left_panel_width);
  json["last_tab"] = base::or_null(config.last_tab);
  return base::pretty_json(json);
}

platform::SecretVault secret_vault() {
  const auto folder = app_data_folder();
  return {std::string(kAppDataId), folder ? std::optional(*folder / "secrets.key") : std::nullopt};
}

/// A secret that is no token was typed into the file by hand, and is taken as it stands. Without a
/// prompt, none is restored.
void restore_secrets(AppConfig& config, std::optional<platform::KeyringPrompt> prompt) {
  auto vault = secret_vault();
  for (const auto& field : kAccountFields) {
    // `secret` is tested first, since text_in may not be called for the bool field.
    if (!field.secret || !platform::is_secret_token(field.text_in(config.crosspost))) continue;
    auto& value = field.text_in(config.crosspost);
    auto secret = prompt ? vault.restore(value, *prompt) : std::nullopt;
    // Has to come before the value is overwritten, as it still holds the token here. If ghost_key
    // can't be restored, its token is noted under "ghost_key" and the field becomes empty.
    if (!secret) config.unrestored_secrets.emplace(field.key, value);
    value = std::move(secret).value_or("");
  }
}

/// A secret that has not changed keeps its stored token, so most saves never wait for a keyring.
Result<Accounts> protect_secrets(const AppConfig& config, const Accounts& stored) {
  auto vault = secret_vault();
  auto accounts = config.crosspost;
  for (const auto& field : kAccountFields) {
    if (!field.secret) continue;
    auto& value = field.text_in(accounts);
    const auto& stored_token = field.text_in(stored);
    // An empty secret was either cleared or never restored. It keeps the stored token only if the
    // load noted that very token; otherwise it is written empty.
    if (value.empty()) {
      const auto unrestored = config.unrestored_secrets.find(field.key);
      if (unrestored != config.unrestored_secrets.end() && unrestored->second == stored_token)
        value = stored_token;
    } else {
      // The stored token is restored for the comparison. A different value gets a new token, and
      // if protecting it fails the function ends with the error.
      value = vault.restore(stored_token) == value ? stored_token : TRY(vault.protect(value));
    }
  }
  return accounts;
}

bool contains(const std::vector<std::string>& folders, const std::string& folder) {
  return std::ranges::find(folders, folder) != folders.end();
}

/// Whether two names of site folders name the same folder.
bool is_same_site(const std::string& a, const std::string& b) {
  // Equal texts are settled without working out the paths.
  return a == b || site_folder_path(a) == site_folder_path(b);
}

}  // namespace

Path app_config_path() {
  const auto roaming = platform::roaming_folder();
  // Unless both the roaming and the local folder are known, the file is looked for in the working
  // folder.
  const Path folder =
      roaming && platform::local_data_folder() ? *roaming / kMaker / kAppDataId / "config" : ".";
  return folder / "config.json";
}

Result<Path> app_data_folder() {
  const auto local = platform::local_data_folder();
  if (!local) return fail("there is no home folder");
  return *local / kMaker / kAppDataId / "data";
}

AppConfig load_app_config(platform::KeyringPrompt prompt) {
  // The reason for a failure is dropped here; check_app_config reads the file again to tell it.
  auto config = read_stored_config(app_config_path()).value_or(AppConfig{.load_failed = true});
  restore_secrets(config, prompt);
  return config;
}

// Every token ends up in unrestored_secrets, so saving this record puts them back as long as the
// file still holds the same ones.
AppConfig load_app_config_without_secrets() {
  auto config = read_stored_config(app_config_path()).value_or(AppConfig{.load_failed = true});
  restore_secrets(config, std::nullopt);
  return config;
}

Result<> check_app_config() {
  const auto path = app_config_path();
  TRY(with_context(read_stored_config(path), platform::path_text(path) + " can't be read"));
  return {};
}

/// Beside the file: held while it is read and written back.
Result<platform::FileLock> lock_app_config(const Path& path) {
  const Path file = path.parent_path() / "config.json.lock";
  return with_context(platform::lock_file(file), platform::path_text(file));
}

Result<> save_app_config(const AppConfig& config) {
  const auto path = app_config_path();
  const auto name = platform::path_text(path);
  const auto lock = TRY(lock_app_config(path));
  // Serves two ends: it supplies the tokens to compare with, and it stops the save before a file
  // that can't be parsed is overwritten.
  const auto stored =
      TRY(with_context(read_stored_config(path), name + " can't be read, so it was left as it is"));
  // The file is readable by now, but this record still holds the defaults of the failed load.
  if (config.load_failed)
    return fail(name + " couldn't be read earlier; restart Inkharbour to read it again");

  // Done before the write, so a secret that can't be protected leaves the file as it was.
  const auto accounts =
      TRY(with_context(protect_secrets(config, stored.crosspost), "couldn't protect the secrets in " + name));
  return with_context(
      platform::write_file(path, stored_config_text(config, accounts), {.create_folders = true}),
      "couldn't write " + name);
}

Result<AppConfig> update_app_config(const std::function<void(AppConfig&)>& change) {
  const auto lock = TRY(lock_app_config(app_config_path()));
  // Loaded without a prompt: `change` may find a secret empty whose token is only waiting in
  // unrestored_secrets.
  AppConfig config = load_app_config();
  change(config);
  TRY(save_app_config(config));
  return config;
}

void apply_account_changes(AppConfig& config, const Accounts& found, const Accounts& typed) {
  for (const auto& field : kAccountFields) {
    std::visit(
        [&](auto member) {
          // Leaves the lambda for this field only. If the form showed A, another window saved B
          // and the user typed nothing, B stays; had the user typed C, C would win.
          if (typed.*member == found.*member) return;
          config.crosspost.*member = typed.*member;
          // A secret cleared on purpose is not kept for an unrestored token.
          config.unrestored_secrets.erase(std::string(field.key));
        },
        field.member);
  }
}

void remember_recent_project(AppConfig& config, std::string folder) {
  auto& recent = config.recent_projects;
  // Keeps the site being left in the list. With A open and [B] recent, opening C gives [A, B] here
  // and [C, A, B] in the end.
  if (config.project_path && !contains(recent, *config.project_path)) {
    recent.insert(recent.begin(), *config.project_path);
  }
  // Compares by path, so the folder is listed once even if it was stored under another spelling.
  std::erase_if(recent, [&](const std::string& known) { return is_same_site(known, folder); });
  recent.insert(recent.begin(), folder);
  // With twelve other sites listed, the new one makes thirteen and the oldest drops out.
  if (recent.size() > kMostRecentProjects) recent.resize(kMostRecentProjects);
  // Moved last, because the steps above still need the text.
  config.project_path = std::move(folder);
}

void forget_recent_project(AppConfig& config, std::string folder) {
  std::erase_if(config.recent_projects,
                [&](const std::string& known) { return is_same_site(known, folder); });
  // Forgetting a site that isn't open leaves the open one alone.
  if (!config.project_path || !is_same_site(*config.project_path, folder)) return;
  // Has to be cleared before known_projects is asked, which would otherwise offer the same folder
  // again while it exists.
  config.project_path.reset();
  if (const auto known = known_projects(config); !known.empty()) config.project_path = known.front();
}

std::vector<std::string> known_projects(const AppConfig& config) {
  std::vector<std::string> known;
  const auto offer = [&](const std::string& stored) {
    // Settings of old may name one site in several ways.
    const std::string folder = site_folder_path(stored);
    // The path is already resolved, so comparing texts is enough to find duplicates. A folder that
    // fails a test is left out of the answer but stays in the settings.
    if (!contains(known, folder) && platform::is_folder(folder) && check_site_folder(folder))
      known.push_back(folder);
  };
  // Offered first, so an open site that still exists heads the list.
  if (config.project_path) offer(*config.project_path);
  std::ranges::for_each(config.recent_projects, offer);
  return known;
}

}  // namespace inkharbour
