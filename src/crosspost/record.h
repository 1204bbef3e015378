#pragma once

// Which posts were copied where (.inkharbour/crossposts.json), so that sending a post again updates
// its copy instead of making a second one.

#include <map>
#include <string>
#include <string_view>

#include "base/result.h"
#include "platform/paths.h"
#include "src/crosspost/target.h"

namespace inkharbour {

struct Copy {
  std::string id;
  /// As the service gave it, so possibly empty; offer it as a link only if is_safe_web_url passes it.
  std::string url;

  bool operator==(const Copy&) const = default;
};

using PostCopies = std::map<CrosspostTarget, Copy>;

struct Record {
  std::map<std::string, PostCopies> posts;  ///< By "<lang>/<filename>".

  bool operator==(const Record&) const = default;
};

Result<Record> read_crosspost_record_json(std::string_view text);

/// A missing file is an empty record; an unusable one is an error that names it.
Result<Record> try_load_crossposts(const platform::Path& site);
/// For showing: an unusable file is an empty record too.
Record load_crossposts(const platform::Path& site);
PostCopies post_copies(const Record& record, std::string_view lang, std::string_view filename);

/// Replaces the post's earlier copy on that target. An unusable file is left as it is.
Result<> record_crosspost(const platform::Path& site, std::string_view lang, std::string_view filename,
                          CrosspostTarget target, const Copy& copy);
/// Files the copies of one language's posts under another code.
Result<> crossposts_rename_language(const platform::Path& site, const std::string& old_code,
                                    const std::string& new_code);

}  // namespace inkharbour
