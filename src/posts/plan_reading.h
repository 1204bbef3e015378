#pragma once

// Reading the plan's file. A plan holds an entry for every planned post, so a site of tens of thousands
// of posts has a file of megabytes, read at the start of every tool call that finds it changed.

#include <optional>
#include <string_view>

#include "base/json_record.h"
#include "src/posts/plan.h"

namespace inkharbour {

Result<> read_json(const base::JsonTree& tree, Stage& stage);
Result<> read_json(const base::JsonTree& tree, Entry& entry);
Result<> read_json(const base::JsonTree& tree, Plan& plan);

/// The plan that a file's text holds, read as a stored record is (base::parse_record), and failing as
/// that fails.
Result<Plan> parse_plan(std::string_view text);

/// The same read straight from the text, for the form save_plan writes: objects of declared keys
/// holding strings (or null for a time), once each. None for anything else, which parse_plan then
/// reads strictly: other keys, other types, repeated fields, a `\u` escape, an error.
std::optional<Plan> read_plain_plan(std::string_view text);

}  // namespace inkharbour
