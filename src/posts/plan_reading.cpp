#include "src/posts/plan_reading.h"

#include <utility>

#include "base/unicode.h"

namespace inkharbour {

Result<> read_json(const base::JsonTree& tree, Stage& stage) {
  return base::read_json_enum(tree, stage, kStageNames);
}

Result<> read_json(const base::JsonTree& tree, Entry& entry) {
  return base::RecordReader(tree)
      .optional("stage", entry.stage)
      .optional("publish_at", entry.publish_at)
      .finish();
}

Result<> read_json(const base::JsonTree& tree, Plan& plan) {
  base::RecordReader reader(tree);
  reader.optional("drafts", plan.drafts);
  for (Network network : kNetworks) reader.optional(kNetworkNames[network], plan.of(network));
  return reader.finish();
}

namespace {

/// JSON text read in the one form it takes when all is well. Each step says false where the text
/// holds anything else, and the caller then leaves it to the strict reader, which alone words errors.
class PlainJson {
 public:
  explicit PlainJson(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

  bool take(char c) {
    skip_space();
    if (at_ == end_ || *at_ != c) return false;
    ++at_;
    return true;
  }

  bool take_null() {
    skip_space();
    if (end_ - at_ < 4 || std::string_view(at_, 4) != "null") return false;
    at_ += 4;
    return true;
  }

  bool at_end() {
    skip_space();
    return at_ == end_;
  }

  /// A string of UTF-8 text whose escapes are those of one character each, other than `\u`.
  bool string(std::string& out) {
    if (!take('"')) return false;
    const char* const start = at_;
    bool ascii = true;
    for (; at_ != end_ && *at_ != '"' && *at_ != '\\'; ++at_) {
      const auto byte = static_cast<unsigned char>(*at_);
      if (byte < 0x20) return false;
      ascii &= byte < 0x80;
    }
    out.assign(start, at_);
    while (at_ != end_ && *at_ == '\\') {
      if (++at_ == end_) return false;
      switch (*at_++) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        default: return false;
      }
      const char* const run = at_;
      for (; at_ != end_ && *at_ != '"' && *at_ != '\\'; ++at_) {
        const auto byte = static_cast<unsigned char>(*at_);
        if (byte < 0x20) return false;
        ascii &= byte < 0x80;
      }
      out.append(run, at_);
    }
    if (at_ == end_) return false;
    ++at_;
    return ascii || base::is_valid_utf8(out);
  }

 private:
  void skip_space() {
    while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
  }

  const char* at_;
  const char* const end_;
};

/// An object's members, each key given to `member`, which reads its value.
bool read_members(PlainJson& json, auto member) {
  if (!json.take('{')) return false;
  if (json.take('}')) return true;
  std::string key;
  do {
    if (!json.string(key) || !json.take(':') || !member(key)) return false;
  } while (json.take(','));
  return json.take('}');
}

bool read_entry(PlainJson& json, Entry& entry) {
  bool stage_read = false;
  bool time_read = false;
  std::string name;
  return read_members(json, [&](const std::string& key) {
    if (key == "stage") {
      if (std::exchange(stage_read, true) || !json.string(name)) return false;
      const auto stage = parse_stage_name(name);
      if (stage) entry.stage = *stage;
      return stage.has_value();
    }
    if (key == "publish_at") {
      if (std::exchange(time_read, true)) return false;
      if (json.take_null()) return true;
      return json.string(entry.publish_at.emplace());
    }
    return false;
  });
}

bool read_entries(PlainJson& json, PlanEntries& entries) {
  return read_members(json, [&](std::string& key) {
    Entry entry;
    if (!read_entry(json, entry)) return false;
    // Of a repeated key the last counts. The file has its keys in order, so each goes at the end.
    entries.try_emplace(entries.end(), std::move(key))->second = std::move(entry);
    return true;
  });
}

}  // namespace

std::optional<Plan> read_plain_plan(std::string_view text) {
  PlainJson json(text);
  Plan plan;
  bool drafts_read = false;
  std::array<bool, kNetworks.size()> networks_read{};
  const bool read = read_members(json, [&](const std::string& key) {
    if (key == "drafts") return !std::exchange(drafts_read, true) && read_entries(json, plan.drafts);
    const auto network = kNetworkNames.parse(key);
    return network && !std::exchange(networks_read[static_cast<size_t>(*network)], true) &&
           read_entries(json, plan.of(*network));
  });
  if (!read || !json.at_end()) return std::nullopt;
  return plan;
}

Result<Plan> parse_plan(std::string_view text) {
  if (auto plan = read_plain_plan(text)) return *std::move(plan);
  return base::parse_record<Plan>(text);
}

}  // namespace inkharbour
