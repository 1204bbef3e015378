/*
 * Reads the maker's manifest, compares its version with the running one and picks a download.
 * check_for_update fetches the manifest and hands it to pick_update_artifact, which parses it into
 * the records below, stops unless the version is newer, and lets choose_artifact look for a
 * fitting entry. The offer carries either that entry's address and digest or the fallback page
 * with no digest. artifact_is_usable and installed_exe_path then tell whether such an offer can
 * replace the installed program in place.
 */
#include "hearthframe/src/detail/update_check.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "base/json_record.h"
#include "base/text.h"
#include "base/unicode.h"
#include "base/web_address.h"
#include "hearthframe/src/http.h"
#include "hearthframe/src/identity.h"
#include "hearthframe/src/open.h"
#include "hearthframe/src/service_addresses.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/process.h"

// The manifest's records. Their readers are found by argument-dependent lookup, so the namespace has a name.
namespace hearthframe::manifest {

// The address is required but the digest isn't: an entry without one can still be offered, though
// artifact_is_usable then refuses to install it in place.
struct Artifact {
  std::string url;
  std::string sha256;
};

// The keys aren't fixed: one may name a kind of package, such as "deb", or an architecture, such
// as "x64". That is why the members are walked by hand instead of through RecordReader.
struct Downloads {
  std::vector<std::pair<std::string, Artifact>> entries;  ///< By key, in byte order.
};

struct Platforms {
  std::optional<Downloads> windows;
  std::optional<Downloads> macos;
  std::optional<Downloads> linux_;  ///< "linux" is a macro of GNU C++.
};

// Only the version is required. A manifest without platforms still leads to an offer, with the
// fallback address.
struct LatestJson {
  std::string version;
  std::optional<Platforms> platforms;
  std::string tag;
};

Result<> read_json(const base::JsonTree& tree, Artifact& artifact) {
  return base::RecordReader(tree).required("url", artifact.url).optional("sha256", artifact.sha256).finish();
}

Result<> read_json(const base::JsonTree& tree, Downloads& downloads) {
  const auto* members = tree.as<base::JsonTree::Object>();
  if (!members) return base::wrong_json_type(tree, "an object");
  auto& entries = downloads.entries;
  for (const auto& [key, value] : *members) {
    // A repeated key fails the whole manifest, so nothing is offered, rather than one of the two
    // entries winning silently. The search is linear because the entries are sorted only after the
    // loop.
    if (std::ranges::find(entries, key, &std::pair<std::string, Artifact>::first) != entries.end())
      return fail("duplicate key `" + key + "`");
    TRY(read_json(value, entries.emplace_back(key, Artifact{}).second));
  }
  // choose_artifact takes the first key that contains an alias, so sorting makes its choice
  // independent of the order in the manifest.
  std::ranges::sort(entries, {}, &std::pair<std::string, Artifact>::first);
  return {};
}

Result<> read_json(const base::JsonTree& tree, Platforms& platforms) {
  return base::RecordReader(tree)
      .optional("windows", platforms.windows)
      .optional("macos", platforms.macos)
      .optional("linux", platforms.linux_)
      .finish();
}

Result<> read_json(const base::JsonTree& tree, LatestJson& latest) {
  return base::RecordReader(tree)
      .required("version", latest.version)
      .optional("platforms", latest.platforms)
      .optional("tag", latest.tag)
      .finish();
}

}  // namespace hearthframe::manifest

namespace hearthframe {

using manifest::Artifact;
using manifest::Downloads;
using manifest::Platforms;

namespace {

std::optional<uint32_t> parse_version_number(std::string_view text) {
  // One plus sign is let through, so "+5" reads as 5; "+", "-5" and "5a" give none.
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty() || !std::ranges::all_of(text, base::is_ascii_digit)) return std::nullopt;
  return base::parse_integer<uint32_t>(text);
}

struct SystemKeys {
  std::string_view system;
  std::vector<std::string_view> keys;
};

// The keys stand in order of preference: when Linux has both "deb" and "appimage", choose_artifact
// takes "appimage".
const std::vector<SystemKeys>& system_keys() {
  static const std::vector<SystemKeys> table{{"windows", {"msi", "exe", "exe_or_msi"}},
                                             {"macos", {"dmg"}},
                                             {"linux", {"appimage", "deb", "tarball"}}};
  return table;
}

std::vector<std::string_view> architecture_aliases(std::string_view architecture) {
  if (architecture == "x86_64") return {"x86_64", "amd64", "x64"};
  if (architecture == "aarch64") return {"aarch64", "arm64"};
  return {architecture};
}

const std::optional<Downloads>& downloads_of(const Platforms& platforms, std::string_view system) {
  // The function returns a reference, so the empty value has to outlive the call.
  static const std::optional<Downloads> none;
  if (system == "windows") return platforms.windows;
  if (system == "macos") return platforms.macos;
  if (system == "linux") return platforms.linux_;
  return none;
}

// The pointer leads into the given downloads and is good only as long as they are.
const Artifact* find_key(const Downloads& downloads, std::string_view key) {
  const auto found = std::ranges::find(downloads.entries, key, &std::pair<std::string, Artifact>::first);
  return found == downloads.entries.end() ? nullptr : &found->second;
}

// Goes from the surest match to the loosest: a package key of the system, a key equal to an alias
// of the architecture, a key that contains an alias, and last a sole entry whatever its key. With
// several entries and no match it returns null. For x86_64, a lone pair of keys "linux-arm64" and
// "linux-x64" gets as far as the third step, where "x64" finds the second key.
const Artifact* choose_artifact(const Downloads& downloads, std::string_view system,
                                std::string_view architecture) {
  const auto known = std::ranges::find(system_keys(), system, &SystemKeys::system);
  if (known != system_keys().end()) {
    for (std::string_view key : known->keys) {
      if (const Artifact* found = find_key(downloads, key)) return found;
    }
  }
  const auto aliases = architecture_aliases(architecture);
  for (std::string_view alias : aliases) {
    if (const Artifact* found = find_key(downloads, alias)) return found;
  }
  // Other architectures are kept out of the search by substring, where "arm" would also match a
  // key such as "arm64".
  const bool known_architecture = architecture == "x86_64" || architecture == "aarch64";
  if (known_architecture) {
    for (std::string_view alias : aliases) {
      for (const auto& [key, artifact] : downloads.entries) {
        if (key.contains(alias)) return &artifact;
      }
    }
  }
  return downloads.entries.size() == 1 ? &downloads.entries.front().second : nullptr;
}

}  // namespace

std::optional<Version> parse_version(std::string_view text) {
  while (text.starts_with('v')) text.remove_prefix(1);
  const auto pieces = base::split(text, ".");
  if (pieces.size() < 3) return std::nullopt;
  const auto major = parse_version_number(pieces[0]);
  const auto minor = parse_version_number(pieces[1]);
  // The suffix is cut from the third piece alone. "1.2.3-beta.4" splits into "1", "2", "3-beta"
  // and "4"; the third becomes "3" and the fourth is ignored.
  const auto patch = parse_version_number(pieces[2].substr(0, pieces[2].find_first_of("-+")));
  if (!major || !minor || !patch) return std::nullopt;
  return Version{*major, *minor, *patch};
}

std::optional<UpdateOffer> pick_update_artifact(std::string_view manifest, std::string_view running,
                                                std::string_view system, std::string_view architecture,
                                                std::string_view fallback) {
  const auto latest = base::parse_record<manifest::LatestJson>(manifest);
  if (!latest) return std::nullopt;
  const auto offered = parse_version(latest->version);
  const auto current = parse_version(running);
  // Arrays compare number by number from the left, so 1.10.0 is newer than 1.9.9. Suffixes are
  // gone by now: 1.2.3 isn't offered to a running 1.2.3-beta.
  if (!offered || !current || *offered <= *current) return std::nullopt;

  const Artifact* chosen = nullptr;
  if (latest->platforms) {
    if (const auto& downloads = downloads_of(*latest->platforms, system))
      chosen = choose_artifact(*downloads, system, architecture);
  }
  // An entry with an empty address counts as no match, which leads to the fallback.
  if (chosen && chosen->url.empty()) chosen = nullptr;

  UpdateOffer offer{.version = latest->version, .tag = latest->tag};
  if (chosen) {
    // So that the maker counts the downloads of updates; joined to any query the address has.
    offer.url = add_to_query(chosen->url, "src=updater");
    offer.sha256 = chosen->sha256;
  } else {
    // The digest stays empty here, and by that artifact_is_usable tells a page from a download.
    offer.url = fallback;
  }
  return offer;
}

std::string url_file_name(std::string_view url) {
  // The query goes first, as it may hold slashes of its own: "files/app.tar.gz?from=a/b" gives
  // "app.tar.gz". Without any slash, rfind returns npos, and adding 1 wraps to 0, so the whole
  // text is the name.
  url = url.substr(0, url.find_first_of("?#"));
  const std::string_view name = url.substr(url.rfind('/') + 1);
  // The name is joined to a folder, so "..", hidden names and those with a colon or backslash are
  // replaced.
  if (name.empty() || name.starts_with('.') || name.find_first_of(":\\") != std::string_view::npos)
    return "update";
  return std::string(name);
}

std::optional<platform::Path> installed_exe_path(std::string_view url,
                                                 const std::optional<platform::Path>& program) {
  // Testing the file name rather than the address lets the suffix match despite the "src=updater"
  // query that the offer carries.
  if (!base::ascii_lower(url_file_name(url)).ends_with(".tar.gz") || !program) return std::nullopt;
  const platform::Path folder = program->parent_path();
  // The installer unpacks beside the folder and swaps the two by renaming, which changes the parent.
  if (folder.empty() || !platform::is_writable_folder(folder) ||
      !platform::is_writable_folder(folder.parent_path()))
    return std::nullopt;
  const auto entries = platform::list_folder(folder);
  if (!entries) return std::nullopt;
  const bool installed = std::ranges::any_of(*entries, [](const platform::FolderEntry& entry) {
    const std::string name = base::ascii_lower(entry.name);
    return name.starts_with("unins") && name.ends_with(".sh");
  });
  return installed ? program : std::nullopt;
}

std::optional<platform::Path> installed_exe_path(std::string_view url) {
  return installed_exe_path(url, started_program());
}

// The text tests come first; installed_exe_path, which reads folders, runs only if they pass. An
// address that isn't https would fail later anyway, since the curl command in download_update
// allows no other protocol.
bool artifact_is_usable(const UpdateOffer& offer) {
  return !offer.sha256.empty() && is_safe_web_url(offer.url) &&
         base::is_https_address(offer.url) && installed_exe_path(offer.url).has_value();
}

std::string update_manifest_url(std::string_view app_id) {
  const auto configured = platform::env("TOVELUND_UPDATE_URL");
  // A value that isn't valid UTF-8 is passed over for the maker's address. check_for_update holds
  // either address to is_secure_service_url.
  if (configured && base::is_valid_utf8(*configured)) return *configured;
  return maker_site_url() + "/downloads/" + std::string(app_id) + "/latest/latest.json";
}

std::optional<UpdateOffer> check_for_update() {
  using namespace std::chrono_literals;
  const AppIdentity* app = registered_app();
  if (platform::env("DISABLE_UPDATE_CHECK") || !app) return std::nullopt;
  const std::string address = update_manifest_url(app->id);
  if (!is_secure_service_url(address)) return std::nullopt;
  // The status is not looked at: a manifest is a manifest.
  const auto reply = net_send(HttpMethod::Get, address, "updater", {}, std::nullopt, 5s, Redirects::secure);
  if (!reply) return std::nullopt;
  return pick_update_artifact(reply->body, app->version, "linux", platform::machine_architecture(),
                              maker_site_url() + "/en/apps/" + app->id);
}

}  // namespace hearthframe
