#include "base/json.h"

#include <fmt/format.h>

#include <charconv>
#include <iterator>
#include <utility>

#include "base/json_record.h"
#include "base/unicode.h"

namespace base {

namespace {

/// Writes what nlohmann's dump writes, byte for byte, several times faster: answers and item files
/// run to megabytes, and its writer looks at one byte at a time.
template <class Value>
class Writer {
 public:
  Writer(std::string& out, int indent) : out_(out), indent_(indent) {}

  void write(const Value& value, int depth = 0) {
    switch (value.type()) {
      case nlohmann::detail::value_t::object:
        write_object(*value.template get_ptr<const typename Value::object_t*>(), depth);
        break;
      case nlohmann::detail::value_t::array:
        write_array(*value.template get_ptr<const typename Value::array_t*>(), depth);
        break;
      case nlohmann::detail::value_t::string:
        write_string(*value.template get_ptr<const typename Value::string_t*>());
        break;
      case nlohmann::detail::value_t::boolean: out_ += value.template get<bool>() ? "true" : "false"; break;
      case nlohmann::detail::value_t::null: out_ += "null"; break;
      case nlohmann::detail::value_t::number_integer: append_number(value.template get<int64_t>()); break;
      case nlohmann::detail::value_t::number_unsigned: append_number(value.template get<uint64_t>()); break;
      default: out_ += dump(value); break;  // Fractions; the reader makes no binary values.
    }
  }

 private:
  static std::string dump(const auto& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
  }

  void write_object(const auto& members, int depth) {
    if (members.empty()) {
      out_ += "{}";
      return;
    }
    out_ += '{';
    bool first = true;
    for (const auto& [key, member] : members) {
      if (!std::exchange(first, false)) out_ += ',';
      new_line(depth + 1);
      write_string(key);
      out_ += indent_ < 0 ? ":" : ": ";
      write(member, depth + 1);
    }
    new_line(depth);
    out_ += '}';
  }

  void write_array(const auto& elements, int depth) {
    if (elements.empty()) {
      out_ += "[]";
      return;
    }
    out_ += '[';
    bool first = true;
    for (const auto& element : elements) {
      if (!std::exchange(first, false)) out_ += ',';
      new_line(depth + 1);
      write(element, depth + 1);
    }
    new_line(depth);
    out_ += ']';
  }

  void new_line(int depth) {
    if (indent_ < 0) return;
    out_ += '\n';
    out_.append(static_cast<size_t>(depth) * indent_, ' ');
  }

  void write_string(std::string_view text) {
    if (!is_valid_utf8(text)) {
      out_ += dump(Json(text));  // Its way of replacing bad bytes is the one to keep.
      return;
    }
    out_ += '"';
    for (size_t start = 0; start < text.size();) {
      size_t end = start;
      while (end < text.size() && !needs_escape(text[end])) ++end;
      out_.append(text.substr(start, end - start));
      if (end == text.size()) break;
      append_escape(static_cast<unsigned char>(text[end]));
      start = end + 1;
    }
    out_ += '"';
  }

  static bool needs_escape(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == '"' || byte == '\\';
  }

  void append_escape(unsigned char byte) {
    switch (byte) {
      case '"': out_ += "\\\""; break;
      case '\\': out_ += "\\\\"; break;
      case '\b': out_ += "\\b"; break;
      case '\t': out_ += "\\t"; break;
      case '\n': out_ += "\\n"; break;
      case '\f': out_ += "\\f"; break;
      case '\r': out_ += "\\r"; break;
      default: fmt::format_to(std::back_inserter(out_), "\\u{:04x}", byte); break;
    }
  }

  void append_number(auto number) {
    char digits[24];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), number).ptr;
    out_.append(digits, end);
  }

  std::string& out_;
  const int indent_;
};

template <class Value>
std::string dump(const Value& value, int indent) {
  std::string out;
  Writer<Value>(out, indent).write(value);
  return out;
}

}  // namespace

Result<Json> parse_json(std::string_view text, size_t max_depth) {
  return to_json_value(TRY(parse_json_tree(text, max_depth)));
}

std::string compact_json(const Json& value) { return dump(value, -1); }
std::string compact_json(const OrderedJson& value) { return dump(value, -1); }
std::string pretty_json(const Json& value) { return dump(value, 2); }
std::string pretty_json(const OrderedJson& value) { return dump(value, 2); }
std::string json_quote(std::string_view text) { return compact_json(Json(text)); }

static const Json kNull;

const Json& member(const Json& value, std::string_view key) {
  auto found = value.find(key);
  return found == value.end() ? kNull : *found;
}

const Json& element(const Json& value, size_t index) {
  return value.is_array() && index < value.size() ? value[index] : kNull;
}

std::optional<std::string> text_member(const Json& value, std::string_view key) {
  const auto& found = member(value, key);
  if (!found.is_string()) return std::nullopt;
  return found.get<std::string>();
}

}  // namespace base
