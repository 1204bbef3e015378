#include "base/json.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <utility>

#include "base/json_record.h"
#include "base/unicode.h"

namespace base {

namespace {

/// A growing text that appends without asking each time whether it must grow.
class Output {
 public:
  char* room(size_t bytes) {
    if (used_ + bytes > text_.size()) text_.resize(std::max(2 * text_.size(), used_ + bytes + 4096));
    char* at = text_.data() + used_;
    used_ += bytes;
    return at;
  }
  void put(char c) { *room(1) = c; }
  void put(std::string_view text) { std::memcpy(room(text.size()), text.data(), text.size()); }
  std::string take() && {
    text_.resize(used_);
    return std::move(text_);
  }

 private:
  std::string text_;
  size_t used_ = 0;
};

constexpr uint64_t kEveryByte = 0x0101010101010101;
constexpr uint64_t kHighBits = 0x8080808080808080;

/// The high bit of each byte that is zero.
constexpr uint64_t zero_bytes(uint64_t bytes) { return ~(((bytes & ~kHighBits) + ~kHighBits) | bytes) & kHighBits; }

/// Whether any of eight bytes is a control character, a quote or a backslash.
constexpr bool needs_escape(uint64_t bytes) {
  return zero_bytes(bytes & (0xE0 * kEveryByte)) | zero_bytes(bytes ^ ('"' * kEveryByte)) |
         zero_bytes(bytes ^ ('\\' * kEveryByte));
}

constexpr bool needs_escape(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == '"' || byte == '\\';
}

/// Writes what nlohmann's dump writes, byte for byte, several times faster: answers and item files
/// run to megabytes, and its writer looks at one byte at a time.
template <class Value>
class Writer {
 public:
  Writer(Output& out, int indent) : out_(out), indent_(indent) {}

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
      case nlohmann::detail::value_t::boolean:
        out_.put(*value.template get_ptr<const typename Value::boolean_t*>() ? "true" : "false");
        break;
      case nlohmann::detail::value_t::null: out_.put("null"); break;
      case nlohmann::detail::value_t::number_integer:
        append_number(*value.template get_ptr<const typename Value::number_integer_t*>());
        break;
      case nlohmann::detail::value_t::number_unsigned:
        append_number(*value.template get_ptr<const typename Value::number_unsigned_t*>());
        break;
      default: out_.put(dump(value)); break;  // Fractions; the reader makes no binary values.
    }
  }

 private:
  static std::string dump(const auto& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
  }

  void write_object(const auto& members, int depth) {
    if (members.empty()) {
      out_.put("{}");
      return;
    }
    out_.put('{');
    bool first = true;
    for (const auto& [key, member] : members) {
      if (!std::exchange(first, false)) out_.put(',');
      new_line(depth + 1);
      write_string(key);
      out_.put(indent_ < 0 ? ":" : ": ");
      write(member, depth + 1);
    }
    new_line(depth);
    out_.put('}');
  }

  void write_array(const auto& elements, int depth) {
    if (elements.empty()) {
      out_.put("[]");
      return;
    }
    out_.put('[');
    bool first = true;
    for (const auto& element : elements) {
      if (!std::exchange(first, false)) out_.put(',');
      new_line(depth + 1);
      write(element, depth + 1);
    }
    new_line(depth);
    out_.put(']');
  }

  void new_line(int depth) {
    if (indent_ < 0) return;
    const size_t blanks = static_cast<size_t>(depth) * indent_;
    char* at = out_.room(1 + blanks);
    *at = '\n';
    std::memset(at + 1, ' ', blanks);
  }

  void write_string(std::string_view text) {
    if (!is_valid_utf8(text)) {
      out_.put(dump(Json(text)));  // Its way of replacing bad bytes is the one to keep.
      return;
    }
    out_.put('"');
    for (size_t start = 0; start < text.size();) {
      size_t end = start;
      for (uint64_t bytes; end + sizeof bytes <= text.size(); end += sizeof bytes) {
        std::memcpy(&bytes, text.data() + end, sizeof bytes);
        if (needs_escape(bytes)) break;
      }
      while (end < text.size() && !needs_escape(text[end])) ++end;
      out_.put(text.substr(start, end - start));
      if (end == text.size()) break;
      append_escape(static_cast<unsigned char>(text[end]));
      start = end + 1;
    }
    out_.put('"');
  }

  void append_escape(unsigned char byte) {
    switch (byte) {
      case '"': out_.put("\\\""); break;
      case '\\': out_.put("\\\\"); break;
      case '\b': out_.put("\\b"); break;
      case '\t': out_.put("\\t"); break;
      case '\n': out_.put("\\n"); break;
      case '\f': out_.put("\\f"); break;
      case '\r': out_.put("\\r"); break;
      default: out_.put(fmt::format("\\u{:04x}", byte)); break;
    }
  }

  void append_number(auto number) {
    char digits[24];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), number).ptr;
    out_.put(std::string_view(digits, end - digits));
  }

  Output& out_;
  const int indent_;
};

template <class Value>
std::string dump(const Value& value, int indent) {
  Output out;
  Writer<Value>(out, indent).write(value);
  return std::move(out).take();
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
