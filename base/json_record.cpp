/*
 * Turns JSON text into a JsonTree that keeps member order and repeated keys, then reads typed
 * values out of it with errors worded for the reader. The library's parser drives TreeBuilder
 * event by event, and parse_json_tree hands out the finished root or the builder's error. The
 * read_json overloads take one value each, while RecordReader walks a record's fields in the order
 * they are asked for. Its outcome_ carries the first error past the remaining fields to finish.
 */
#include "base/json_record.h"

#include <fmt/format.h>

#include "base/json.h"
#include "base/text.h"

namespace base {
namespace {

/// Builds a JsonTree from the parser's events.
class TreeBuilder {
 public:
  explicit TreeBuilder(size_t max_depth) : max_depth_(max_depth) {}

  JsonTree root;
  std::string error;

  bool null() { return add(nullptr); }
  bool boolean(bool value) { return add(value); }
  bool number_integer(int64_t value) { return add(value); }
  bool number_unsigned(uint64_t value) { return add(value); }
  bool number_float(double value, const std::string&) { return add(value); }
  bool string(std::string& value) { return add(value); }
  bool binary(Json::binary_t&) { return false; }
  bool start_object(size_t) { return open(JsonTree::Object{}); }
  bool start_array(size_t) { return open(JsonTree::Array{}); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }

  // The key goes in with a null value, which next_slot then hands out for the value, object or
  // array that follows.
  bool key(std::string& name) {
    std::get<JsonTree::Object>(open_.back()->value).push_back({name, JsonTree{}});
    return true;
  }

  bool parse_error(size_t, const std::string&, const Json::exception& problem) {
    // Drop the library's "[json.exception...] " label, and its quote of the input, which can be
    // part of a secret.
    std::string_view text = problem.what();
    // Without a label the text stays whole, and so it does without a "; last read", since find
    // then gives npos.
    if (auto cut = split_once(text, "] ")) text = cut->second;
    error = text.substr(0, text.find("; last read"));
    return false;
  }

 private:
  // An array grows by one element per call, so call this exactly once for each value.
  JsonTree& next_slot() {
    if (open_.empty()) return root;
    auto& parent = open_.back()->value;
    if (auto* items = std::get_if<JsonTree::Array>(&parent)) return items->emplace_back();
    return std::get<JsonTree::Object>(parent).back().value;
  }

  bool add(auto&& value) {
    next_slot().value = value;
    return true;
  }

  // With max_depth 2, `[[1]]` passes and the third bracket of `[[[1]]]` is refused, as two
  // containers are open by then. The error must be set before returning false, because
  // parse_json_tree passes it on.
  bool open(auto container) {
    if (open_.size() >= max_depth_) {
      error = fmt::format("nested more than {} levels deep", max_depth_);
      return false;
    }
    open_.push_back(&next_slot());
    open_.back()->value = std::move(container);
    return true;
  }

  bool close() {
    open_.pop_back();
    return true;
  }

  size_t max_depth_;
  // The containers not yet closed, outermost first. The pointers lead into vectors that may
  // reallocate, but stay valid because only the innermost container grows, and none of its own
  // elements is open then.
  std::vector<JsonTree*> open_;
};

// No conversion takes place: 1.0 is held as a double and so is refused for a uint64_t. On a
// mismatch `out` keeps its value.
template <class T>
Result<> read_exactly(const JsonTree& tree, T& out, std::string_view expected) {
  const auto* value = tree.as<T>();
  if (!value) return wrong_json_type(tree, expected);
  out = *value;
  return {};
}

}  // namespace

Result<JsonTree> parse_json_tree(std::string_view text, size_t max_depth) {
  // The library would skip the first and take the second for the end of the text.
  if (text.starts_with("\xEF\xBB\xBF")) return fail("unexpected byte-order mark");
  if (text.contains('\0')) return fail("unexpected NUL character");
  TreeBuilder builder(max_depth);
  if (!Json::sax_parse(text, &builder)) return fail(std::move(builder.error));
  return std::move(builder.root);
}

Json to_json_value(const JsonTree& tree) {
  return std::visit(
      []<class T>(const T& value) -> Json {
        if constexpr (std::is_same_v<T, JsonTree::Array>) {
          Json::array_t items;
          for (const auto& item : value) items.push_back(to_json_value(item));
          return items;
        } else if constexpr (std::is_same_v<T, JsonTree::Object>) {
          Json::object_t members;
          // Assignment rather than insertion lets a later repeated key replace the earlier one.
          for (const auto& [key, item] : value) members[key] = to_json_value(item);
          return members;
        } else {
          return value;
        }
      },
      tree.value);
}

std::unexpected<Error> wrong_json_type(const JsonTree& found, std::string_view expected) {
  // Must follow the order of the alternatives in JsonTree::value, whose index picks the name: a
  // uint64_t has index 3, "a whole number".
  static constexpr std::array kKinds{"null",       "a boolean", "a negative number", "a whole number",
                                     "a fraction", "a string",  "an array",          "an object"};
  return fail(fmt::format("invalid type: {}, expected {}", kKinds[found.value.index()], expected));
}

std::unexpected<Error> unknown_variant(std::string_view found, std::span<const std::string_view> expected) {
  return fail(fmt::format("unknown variant `{}`, expected one of `{}`", found, join(expected, "`, `")));
}

Result<> read_json(const JsonTree& tree, std::string& out) { return read_exactly(tree, out, "a string"); }
Result<> read_json(const JsonTree& tree, bool& out) { return read_exactly(tree, out, "a boolean"); }
Result<> read_json(const JsonTree& tree, uint64_t& out) { return read_exactly(tree, out, "a whole number"); }

// The parser stores 3 as uint64_t and -3 as int64_t, so both are converted here. Beyond 2^53 a
// whole number may be rounded.
Result<> read_json(const JsonTree& tree, double& out) {
  if (const auto* negative = tree.as<int64_t>()) {
    out = static_cast<double>(*negative);
  } else if (const auto* whole = tree.as<uint64_t>()) {
    out = static_cast<double>(*whole);
  } else {
    return read_exactly(tree, out, "a number");
  }
  return {};
}

// The tree is kept by reference and must outlive the reader.
RecordReader::RecordReader(const JsonTree& tree) : tree_(tree) {
  if (!tree.as<JsonTree::Object>() && !tree.as<JsonTree::Array>())
    outcome_ = wrong_json_type(tree, "an object");
}

const JsonTree* RecordReader::next_field(std::string_view key, bool required) {
  if (!outcome_) return nullptr;
  // Counted even when the field turns out missing, since the count is both the next array position
  // and the limit that finish checks.
  const size_t position = fields_++;
  const JsonTree* found = nullptr;
  if (const auto* values = tree_.as<JsonTree::Array>()) {
    if (position < values->size()) found = &(*values)[position];
  } else {
    // The scan goes on after a match, so that a second one is noticed. The dereference is sound
    // because the constructor's error has already returned above for other types.
    for (const auto& [name, value] : *tree_.as<JsonTree::Object>()) {
      if (name != key) continue;
      if (found) {
        outcome_ = fail(fmt::format("duplicate field `{}`", key));
        return nullptr;
      }
      found = &value;
    }
  }
  if (!found && required) outcome_ = fail(fmt::format("missing field `{}`", key));
  return found;
}

// Nested records add their keys from the inside out, giving "... in `id` in `copy`".
void RecordReader::note(std::string_view key, const Result<>& outcome) {
  if (!outcome) outcome_ = fail(fmt::format("{} in `{}`", outcome.error().message, key));
}

Result<> RecordReader::finish() {
  const auto* values = tree_.as<JsonTree::Array>();
  // Three values for two declared fields are refused, while a shorter array has already been
  // judged field by field in next_field.
  if (outcome_ && values && values->size() > fields_) {
    return fail(fmt::format("{} values, expected at most {}", values->size(), fields_));
  }
  return outcome_;
}

}  // namespace base
