#include "hearthframe/src/handoff.h"

#include <fmt/core.h>

#include <algorithm>

#include "base/json.h"
#include "hearthframe/src/apps.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/files.h"

namespace hearthframe {
namespace {

constexpr int64_t kLongestWaitSeconds = 3600;

Result<platform::Path> locate(std::string_view to_app, std::string_view action) {
  TRY(check_plain_name(to_app));
  TRY(check_plain_name(action));
  const auto roaming = platform::roaming_folder();
  if (!roaming) return fail("This computer has no settings folder to hand it over through");
  return *roaming / "tovelund" / "handoff" / fmt::format("{}-{}.json", to_app, action);
}

bool is_fresh(const base::Json& handoff) {
  const base::Json& at = base::member(handoff, "at");
  const int64_t oldest = std::max<int64_t>(platform::unix_seconds() - kLongestWaitSeconds, 0);
  return at.is_number_unsigned() && at.get<uint64_t>() >= static_cast<uint64_t>(oldest);
}

}  // namespace

std::optional<platform::Path> handoff_path(std::string_view to_app, std::string_view action) {
  auto path = locate(to_app, action);
  if (!path) return std::nullopt;
  return *std::move(path);
}

Result<platform::Path> handoff_write(std::string_view to_app, std::string_view action,
                                     std::string_view from_app, base::Json fields) {
  const auto path = TRY(locate(to_app, action));
  const auto folder = path.parent_path();
  TRY(with_context(platform::create_folders(folder), "Couldn't create " + platform::path_text(folder)));
  if (fields.is_object()) {
    fields["from"] = from_app;
    fields["at"] = std::max<int64_t>(platform::unix_seconds(), 0);
  }
  TRY(with_context(platform::write_file(path, base::pretty_json(fields)),
                   "Couldn't write " + platform::path_text(path)));
  return path;
}

std::optional<base::Json> handoff_take(std::string_view to_app, std::string_view action) {
  const auto path = locate(to_app, action);
  if (!path) return std::nullopt;
  const auto bytes = platform::read_bytes(*path);
  if (!bytes) return std::nullopt;
  (void)platform::remove_file(*path);
  auto handoff = base::parse_json(*bytes);
  if (!handoff || !is_fresh(*handoff)) return std::nullopt;
  return std::make_optional(*std::move(handoff));
}

}  // namespace hearthframe
