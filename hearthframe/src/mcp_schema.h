#pragma once

// Building blocks of the schemas of tools/list. An empty description is left out.

#include <span>
#include <string_view>
#include <vector>

#include "base/json_fwd.h"

namespace hearthframe::schema {

base::Json text(std::string_view description = {});
base::Json integer(std::string_view description = {});
base::Json boolean(std::string_view description = {});
/// A text out of a fixed set.
base::Json one_of(std::span<const std::string_view> values, std::string_view description = {});
base::Json list_of(base::Json items, std::string_view description = {});
/// `properties` maps each member's name to its schema.
base::Json object(base::JsonObject properties, const std::vector<std::string_view>& required = {});

}  // namespace hearthframe::schema
