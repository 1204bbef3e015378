/*
 * Flattens whatever JSON a model wrote where text was wanted. Values and items call each other, so
 * nested lists and objects unfold to any depth, and blank pieces are dropped wherever texts are
 * joined as lines.
 */
#include "src/repurpose/reply_value.h"

#include <initializer_list>
#include <vector>

#include "base/json.h"
#include "base/text.h"

namespace inkharbour {
namespace {

using base::Json;

// The order of the keys decides, not that of the object. The pointer is into the object, and is
// null when no key is present.
const Json* first_member(const Json& object, std::initializer_list<std::string_view> keys) {
  for (const auto key : keys) {
    if (const auto found = object.find(key); found != object.end()) return &*found;
  }
  return nullptr;
}

std::string join_as_lines(const std::vector<std::string>& texts) {
  std::vector<std::string_view> lines;
  for (const auto& text : texts) {
    if (const auto line = base::trim(text); !line.empty()) lines.push_back(line);
  }
  return base::join(lines, "\n");
}

// A list item is one tag, so "social media" becomes "#socialmedia"; in a plain string each word is
// a tag, so it becomes "#social #media".
std::string hashtag_line(const Json& hashtags) {
  std::vector<std::string> tags;
  const auto add = [&](std::string_view written) {
    // Leading signs are removed before one is added, so "news", "#news" and "##news" all give
    // "#news".
    const auto tag = base::trim_start(base::trim(written), "#");
    if (!tag.empty()) tags.push_back("#" + base::replace_all(tag, " ", ""));
  };
  if (hashtags.is_array()) {
    for (const auto& tag : flatten_reply_items(hashtags)) add(tag);
  } else {
    const auto text = flatten_reply_value(hashtags);
    for (const auto word : base::words(text)) add(word);
  }
  return base::join(tags, " ");
}

std::string flatten_object(const Json& object) {
  const auto* body =
      first_member(object, {"text", "body", "content", "caption", "post", "value", "message", "quote"});
  // With no known body key, every value is kept as lines rather than lost.
  if (!body) return join_as_lines(flatten_reply_items(object));
  const auto* heading = first_member(object, {"title", "heading", "headline"});
  return join_as_lines({heading ? flatten_reply_value(*heading) : "", flatten_reply_value(*body),
                        hashtag_line(base::member(object, "hashtags"))});
}

}  // namespace

std::string flatten_reply_value(const Json& value) {
  if (value.is_null()) return "";
  if (value.is_string()) return value.get<std::string>();
  if (value.is_array()) return join_as_lines(flatten_reply_items(value));
  if (value.is_object()) return flatten_object(value);
  // Numbers and booleans remain, and read as written in JSON: 95 gives "95".
  return base::compact_json(value);
}

std::vector<std::string> flatten_reply_items(const Json& value) {
  std::vector<std::string> texts;
  for (const auto& item : value) texts.push_back(flatten_reply_value(item));
  return texts;
}

}  // namespace inkharbour
