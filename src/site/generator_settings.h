#pragma once

// Reading what a site's generator is told in its own configuration: the site's address, the posts folder
// and how it makes a post's address. TOML and YAML files are parsed; JavaScript and TypeScript ones are
// only matched for the few plain forms named below, and anything else counts as not said.

#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "platform/paths.h"
#include "src/site/project_config.h"

namespace inkharbour {

/// What the configuration files of that generator say. Never fails: a file that can't be read says
/// nothing. Read again only when one of the files it looked at changed.
GeneratorSettings read_generator_settings(const platform::Path& site, Preset preset);

/// Fails with the reason where the site's own configuration leaves the posts folder unknown, so that
/// nothing is written into a folder the generator may not read.
Result<> check_posts_folder(const ProjectConfig& config);

// The plain forms of a JavaScript or TypeScript configuration: `key: "text"` and `key: { ... }`, their
// comments left out.

/// The text without its comments, strings kept as written.
std::string without_js_comments(std::string_view code);
/// The text of the first `key: "…"` (or '…', `…` without ${}) at the top level of `object`, which is
/// the inside of braces; at any depth when `anywhere`.
std::optional<std::string> js_string_member(std::string_view object, std::string_view key, bool anywhere = false);
/// The inside of the braces of the first `key: {` at any depth; "false" for `key: false`.
std::optional<std::string_view> js_object_member(std::string_view code, std::string_view key);

}  // namespace inkharbour
