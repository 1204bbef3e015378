/*
 * Turns edits and requests into script text for the page, and the page's JSON messages into events
 * and counts. Names, values and pictures are quoted or encoded on the way out, while run_call
 * pastes its source as code. Reading is lenient: a number or flag that is missing or of the wrong
 * type becomes 0 or false, but an unknown event type yields no event. The text before an input may
 * come as a difference from the new value, and is rebuilt from it here.
 */
#include "webui/gtk/page_protocol.h"

#include <fmt/format.h>

#include "base/encoding.h"
#include "base/json.h"

namespace webui::gtk {
namespace {

double number(const base::Json& value) { return value.is_number() ? value.get<double>() : 0; }

// A message without a button reads as code 0, hence as the primary one.
MouseButton mouse_button(double code) {
  if (code == 0) return MouseButton::primary;
  if (code == 1) return MouseButton::middle;
  return code == 2 ? MouseButton::secondary : MouseButton::other;
}

/// How many bytes the text's first (or last) `units` UTF-16 units take; none where they end within a
/// character or the text is shorter. The text is UTF-8, as the message's parser made it.
std::optional<size_t> bytes_of_units(std::string_view text, double units, bool from_back) {
  // No text has more UTF-16 units than UTF-8 bytes, so a larger count can't fit. Negative counts
  // fail here too, before the cast to an unsigned type.
  if (!(units >= 0) || units > static_cast<double>(text.size())) return std::nullopt;
  const auto is_lead = [&](size_t at) { return (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80; };
  size_t bytes = 0;
  for (auto wanted = static_cast<size_t>(units); wanted > 0;) {
    if (bytes == text.size()) return std::nullopt;
    // A character's bytes, looked at one by one: a long text is walked at each key.
    size_t length = 1;
    if (from_back) {
      while (length < text.size() - bytes && !is_lead(text.size() - bytes - length)) ++length;
    } else {
      while (bytes + length < text.size() && !is_lead(bytes + length)) ++length;
    }
    const size_t taken = length == 4 ? 2 : 1;  // Four bytes hold a character beyond U+FFFF, two units.
    // In a text of "a" and a four-byte emoji, one unit takes 1 byte and three take 5, but two
    // would split the emoji: after "a" 1 unit is still wanted, and the emoji has 2.
    if (taken > wanted) return std::nullopt;
    wanted -= taken;
    bytes += length;
  }
  return bytes;
}

/// What the field held before an input: sent whole, or as bridge.js's changeFrom gives it from the value.
std::optional<std::string> value_before(const base::Json& message, std::string_view value) {
  if (auto whole = base::text_member(message, "before")) return whole;
  const base::Json& change = base::member(message, "beforeChange");
  const base::Json& middle = base::element(change, 2);
  if (!middle.is_string()) return std::nullopt;
  const auto start = bytes_of_units(value, number(base::element(change, 0)), false);
  const auto end = bytes_of_units(value, number(base::element(change, 1)), true);
  // The kept head and tail must not overlap. With the value "cart" and the change 1, 2, "o", the
  // head is "c", the tail is "rt", and the result is "cort".
  if (!start || !end || *start + *end > value.size()) return std::nullopt;
  return std::string(value.substr(0, *start)) + middle.get_ref<const std::string&>() +
         std::string(value.substr(value.size() - *end));
}

}  // namespace

std::string apply_call(std::span<const Edit> edits, std::uint64_t events_seen) {
  std::string call = fmt::format("webui.apply({},[", events_seen);
  auto out = std::back_inserter(call);
  for (const Edit& edit : edits) {
    fmt::format_to(out, "[{},{},", static_cast<int>(edit.op), edit.id);
    if (edit.op == Edit::Op::insert) {
      fmt::format_to(out, "{},{}],", edit.parent, edit.after);
    } else {
      fmt::format_to(out, "{},{}],", base::json_quote(edit.name), base::json_quote(edit.value));
    }
  }
  // Each edit leaves a comma behind it; JavaScript ignores one before the closing bracket.
  return call + "])";
}

std::string run_call(ScriptId id, std::string_view source) {
  // The line break keeps a line comment at the end of the source from swallowing the closing
  // brace.
  return fmt::format("void webui.run({}, async (send) => {{{}\n}})", id, source);
}

std::string report_input_call(InputOrder::Counts input) {
  return fmt::format("webui.reportInput({},{})", input.keys, input.buttons);
}

std::string paste_picture_call(std::string_view png) {
  return fmt::format("webui.pastePicture('{}')", base::base64_encode(png));
}

std::optional<PageEvent> read_event(const base::Json& message) {
  auto type = event_named(base::text_member(message, "type").value_or(""));
  if (!type) return std::nullopt;
  PageEvent read{.target = static_cast<NodeId>(number_member(message, "target"))};
  std::string value = base::text_member(message, "value").value_or("");
  // Worked out first, because the value is moved into the event below.
  auto before = value_before(message, value);
  read.event = {
      .type = *type,
      .value = std::move(value),
      .value_before = std::move(before),
      .checked = flag_member(message, "checked"),
      .key = base::text_member(message, "key").value_or(""),
      .modifiers = {flag_member(message, "ctrl"), flag_member(message, "shift"), flag_member(message, "alt"),
                    flag_member(message, "meta")},
      .button = mouse_button(number_member(message, "button")),
      .repeated = flag_member(message, "repeated"),
      .client = {number_member(message, "x"), number_member(message, "y")},
  };
  // Each origin is a triple: node id, x, y.
  for (const base::Json& origin : base::member(message, "origins")) {
    read.origins.emplace_back(static_cast<NodeId>(number(base::element(origin, 0))),
                              Point{number(base::element(origin, 1)), number(base::element(origin, 2))});
  }
  return read;
}

InputOrder::Counts read_handled(const base::Json& message) {
  // The counts pass through a double, which is exact up to 2^53.
  return {static_cast<std::uint64_t>(number_member(message, "keys")),
          static_cast<std::uint64_t>(number_member(message, "buttons"))};
}

double number_member(const base::Json& message, std::string_view key) {
  return number(base::member(message, key));
}

bool flag_member(const base::Json& message, std::string_view key) {
  // Only a JSON true counts; a number or a string reads as false.
  return base::member(message, key) == true;
}

}  // namespace webui::gtk
