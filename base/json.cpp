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

/// Appends to a text without asking each time whether it must grow.
class Output {
 public:
  explicit Output(std::string& text) : text_(text), used_(text.size()) {}
  Output(const Output&) = delete;
  ~Output() { text_.resize(used_); }

  char* room(size_t bytes) {
    if (used_ + bytes > text_.size()) {
      // Up to the room the text has, else twice that, and nothing filled in: a writer that appends a
      // little at a time to a long text would otherwise fill or copy the whole of it each time.
      const size_t size = used_ + bytes <= text_.capacity() ? text_.capacity()
                                                             : std::max(2 * text_.capacity(), used_ + bytes + 4096);
      text_.resize_and_overwrite(size, [](char*, size_t length) { return length; });
    }
    char* at = text_.data() + used_;
    used_ += bytes;
    return at;
  }
  void put(char c) { *room(1) = c; }
  void put(std::string_view text) { std::memcpy(room(text.size()), text.data(), text.size()); }

 private:
  std::string& text_;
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

/// The escape of a byte that needs one.
std::string escape_of(unsigned char byte) {
  switch (byte) {
    case '"': return "\\\"";
    case '\\': return "\\\\";
    case '\b': return "\\b";
    case '\t': return "\\t";
    case '\n': return "\\n";
    case '\f': return "\\f";
    case '\r': return "\\r";
    default: return fmt::format("\\u{:04x}", byte);
  }
}

/// Writes the text with `escape` in place of each byte that needs one, looking at eight bytes at a time.
void put_escaped(Output& out, std::string_view text, auto escape) {
  for (size_t start = 0; start < text.size();) {
    size_t end = start;
    for (uint64_t bytes; end + sizeof bytes <= text.size(); end += sizeof bytes) {
      std::memcpy(&bytes, text.data() + end, sizeof bytes);
      if (needs_escape(bytes)) break;
    }
    while (end < text.size() && !needs_escape(text[end])) ++end;
    out.put(text.substr(start, end - start));
    if (end == text.size()) break;
    escape(static_cast<unsigned char>(text[end]));
    start = end + 1;
  }
}

/// The text escaped once, as inside a JSON string literal.
void put_escaped_once(Output& out, std::string_view text) {
  put_escaped(out, text, [&](unsigned char byte) { out.put(escape_of(byte)); });
}

/// Writes what nlohmann's dump writes, byte for byte, several times faster: answers and item files
/// run to megabytes, and its writer looks at one byte at a time. `Quoted` writes the same as the
/// inside of a JSON string literal, escaped once more, in the same pass.
template <class Value, bool Quoted = false>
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

 public:  // QuotedJsonWriter writes its strings and numbers so too.
  void write_string(std::string_view text) {
    if (!is_valid_utf8(text)) {
      // Its way of replacing bad bytes is the one to keep.
      const auto replaced = dump(Json(text));
      Quoted ? put_escaped_once(out_, replaced) : out_.put(replaced);
      return;
    }
    out_.put(Quoted ? "\\\"" : "\"");
    put_escaped(out_, text, [&](unsigned char byte) {
      const auto escape = escape_of(byte);
      Quoted ? put_escaped_once(out_, escape) : out_.put(escape);
    });
    out_.put(Quoted ? "\\\"" : "\"");
  }

  void append_number(auto number) {
    char digits[24];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), number).ptr;
    out_.put(std::string_view(digits, end - digits));
  }

 private:
  Output& out_;
  const int indent_;
};

template <class Value>
std::string dump(const Value& value, int indent) {
  std::string text;
  {
    Output out(text);
    Writer<Value>(out, indent).write(value);
  }
  return text;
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

std::string quoted_text(std::string_view text) {
  std::string inside;
  if (!is_valid_utf8(text)) {
    const auto literal = json_quote(text);
    return literal.substr(1, literal.size() - 2);
  }
  {
    Output out(inside);
    put_escaped_once(out, text);
  }
  return inside;
}

QuotedJson quoted_json(const Json& value) {
  std::string text;
  {
    Output out(text);
    Writer<Json, true>(out, -1).write(value);
  }
  // Such a piece is often kept, and the writer leaves kilobytes of room in a text of a few hundred bytes.
  if (text.capacity() - text.size() > 1024) text.shrink_to_fit();
  return QuotedJson(std::move(text));
}

QuotedJsonWriter& QuotedJsonWriter::value(const Json& value) {
  next();
  Output out(text_);
  Writer<Json, true>(out, -1).write(value);
  return *this;
}

QuotedJsonWriter& QuotedJsonWriter::value(const QuotedJson& written) {
  next();
  text_ += written.inside();
  return *this;
}

QuotedJsonWriter& QuotedJsonWriter::values(std::string_view written) {
  if (written.empty()) return *this;
  next();
  text_ += written;
  return *this;
}

QuotedJsonWriter& QuotedJsonWriter::text(std::string_view text) {
  next();
  Output out(text_);
  Writer<Json, true>(out, -1).write_string(text);
  return *this;
}

QuotedJsonWriter& QuotedJsonWriter::number(uint64_t number) {
  next();
  Output out(text_);
  Writer<Json, true>(out, -1).append_number(number);
  return *this;
}

QuotedJsonWriter& QuotedJsonWriter::boolean(bool value) {
  next();
  text_ += value ? "true" : "false";
  return *this;
}

QuotedJsonWriter& QuotedJsonWriter::null() {
  next();
  text_ += "null";
  return *this;
}

QuotedJsonWriter& QuotedJsonWriter::begin_object() { return open('{'); }
QuotedJsonWriter& QuotedJsonWriter::end_object() { return close('}'); }
QuotedJsonWriter& QuotedJsonWriter::begin_array() { return open('['); }
QuotedJsonWriter& QuotedJsonWriter::end_array() { return close(']'); }

QuotedJsonWriter& QuotedJsonWriter::key(std::string_view key) {
  text(key);
  text_ += ':';
  after_key_ = true;
  return *this;
}

QuotedJson QuotedJsonWriter::take() && { return QuotedJson(std::move(text_)); }

void QuotedJsonWriter::next() {
  if (std::exchange(after_key_, false) || firsts_.empty()) return;
  if (!firsts_.back()) text_ += ',';
  firsts_.back() = false;
}

QuotedJsonWriter& QuotedJsonWriter::open(char bracket) {
  next();
  text_ += bracket;
  firsts_.push_back(true);
  return *this;
}

QuotedJsonWriter& QuotedJsonWriter::close(char bracket) {
  text_ += bracket;
  firsts_.pop_back();
  return *this;
}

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
