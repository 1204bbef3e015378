/*
 * Looks an argument up by name and hands it on only in a usable form. The required text is the
 * optional one with its absence turned into an error that names the argument, so both trim and
 * reject blanks alike.
 */
#include "hearthframe/src/mcp_arguments.h"

#include "base/json.h"
#include "base/text.h"

namespace hearthframe {

using base::Json;

std::optional<std::string> optional_str_arg(const Json& arguments, std::string_view name) {
  const auto text = base::text_member(arguments, name);
  if (!text || base::is_blank(*text)) return std::nullopt;
  return std::string(base::trim(*text));
}

Result<std::string> required_str_arg(const Json& arguments, std::string_view name) {
  if (auto text = optional_str_arg(arguments, name)) return *std::move(text);
  return fail(std::string(name) + " is required");
}

std::optional<size_t> count_arg(const Json& arguments, std::string_view name) {
  const auto& value = base::member(arguments, name);
  // The sign is checked before the conversion to size_t, which would turn -1 into a huge count. 3
  // passes; 3.0 is stored as a float and counts as absent.
  const bool is_count = value.is_number_unsigned() || (value.is_number_integer() && value >= 0);
  if (!is_count) return std::nullopt;
  return value.get<size_t>();
}

std::vector<std::string> json_array_strings(const Json& array) {
  std::vector<std::string> strings;
  if (!array.is_array()) return strings;
  for (const auto& element : array) {
    if (element.is_string()) strings.push_back(element);
  }
  return strings;
}

}  // namespace hearthframe
