/*
 * Turns the settings into YAML text and back, with one list of fields driving both directions.
 * each_field hands every key and its member to a visitor. When parsing, the visitor looks the key
 * up in the root mapping, and the member's type picks the read overload that fills it. When
 * writing, the type picks the matching written overload. Errors gather the keys they pass on their
 * way up, so a fault deep in the folders names its place.
 */
#include "src/site/project_config.h"

#include <fmt/format.h>

#include "base/text.h"
#include "base/yaml.h"

namespace inkharbour {
namespace {

using base::YamlNode;

/// The keys in the file's order, listed once for both reading and writing.
void each_field(auto& config, auto visit) {
  // These strings are the file's keys: after renaming one, files already written would have that
  // setting skipped as unknown and fall back to its default.
  visit("site_name", config.site_name);
  visit("site_url", config.site_url);
  visit("author", config.author);
  visit("default_tags", config.default_tags);
  visit("system_prompt", config.system_prompt);
  visit("social_enabled", config.social_enabled);
  visit("content_paths", config.content_paths);
  visit("preset", config.preset);
  visit("drafts", config.drafts);
  visit("front_matter", config.front_matter);
  visit("extension", config.extension);
  visit("bundles", config.bundles);
  visit("title_heading", config.title_heading);
  visit("date_in_filename", config.date_in_filename);
  visit("publish_command", config.publish_command);
  visit("post_url", config.post_url);
  visit("linkedin_dir", config.linkedin_dir);
  visit("deploy_command", config.deploy_command);
  visit("deploy_after_publish", config.deploy_after_publish);
  visit("images_dir", config.images_dir);
  visit("images_url", config.images_url);
  visit("blog", config.blog);
  visit("hidden_networks", config.hidden_networks);
}

// Only the argument's type counts, to pick the table. An enumeration without an overload here can
// be neither read nor written.
constexpr auto names_of(Preset) { return kPresetIds; }
constexpr auto names_of(Drafts) { return kDraftsNames; }
constexpr auto names_of(Format) { return kFormatNames; }

template <class T>
concept Enumeration = std::is_enum_v<T>;

// The readers for the language map and for optional values call these ahead of their definitions.
Result<> read(const YamlNode& node, ContentPaths& out);
Result<> read(const YamlNode& node, LangPaths& out);

/// Any scalar is a text, whatever it looks like.
Result<> read(const YamlNode& node, std::string& out) {
  if (!node.is_scalar()) return fail("expected a text");
  out = node.text;
  return {};
}

Result<> read(const YamlNode& node, bool& out) {
  // Only a plain scalar counts, so a quoted "true" fails as a text.
  const auto value = node.plain ? base::yaml_boolean(node.text) : std::nullopt;
  if (!value) return fail("expected true or false");
  out = *value;
  return {};
}

Result<> read(const YamlNode& node, std::vector<std::string>& out) {
  if (node.kind != YamlNode::Kind::sequence && !node.is_empty()) return fail("expected a list");
  for (const auto& item : node.children) TRY(read(item, out.emplace_back()));
  return {};
}

Result<> read(const YamlNode& node, Enumeration auto& out) {
  const auto names = names_of(out);
  const auto value = names.parse(node.text);
  if (!value) return fail("expected one of " + base::join(names.names, ", "));
  out = *value;
  return {};
}

template <class T>
Result<> read(const YamlNode& node, std::optional<T>& out) {
  // A null leaves the member as it was, which is none in a fresh config; anything else fills a new
  // value in place.
  return node.is_null() ? Result<>() : read(node, out.emplace());
}

Result<> expect_mapping(const YamlNode& node) {
  if (node.kind != YamlNode::Kind::mapping && !node.is_empty()) return fail("expected keys with values");
  return {};
}

Result<> read(const YamlNode& node, decltype(ContentPaths::langs)& out) {
  TRY(expect_mapping(node));
  // A mapping's children alternate between key and value, hence the steps of two.
  for (size_t i = 0; i < node.children.size(); i += 2) {
    std::string code;
    TRY(read(node.children[i], code));
    // Assigning {} first makes a repeated code start afresh, so no suffix of the earlier entry
    // lingers in the later one.
    TRY(with_context(read(node.children[i + 1], out[code] = {}), code));
  }
  return {};
}

enum class Key { optional, required };

Result<> read_field(const YamlNode& record, std::string_view key, auto& out, Key need) {
  TRY(expect_mapping(record));
  bool seen = false;
  // The loop runs on after a match so that a second occurrence of the key is noticed. A missing
  // optional key leaves the member's default alone.
  for (size_t i = 0; i < record.children.size(); i += 2) {
    if (record.children[i].text != key) continue;
    if (std::exchange(seen, true)) return fail(fmt::format("{} is given twice", key));
    if (auto value = read(record.children[i + 1], out); !value)
      return fail(value.error().context(std::string(key)));
  }
  if (!seen && need == Key::required) return fail(fmt::format("{} is missing", key));
  return {};
}

Result<> read(const YamlNode& node, LangPaths& out) {
  TRY(read_field(node, "queue", out.queue, Key::required));
  TRY(read_field(node, "blog", out.blog, Key::required));
  return read_field(node, "suffix", out.suffix, Key::optional);
}

// An empty mapping fails for want of langs, while "langs: {}" gives a value with no languages,
// which differs from none.
Result<> read(const YamlNode& node, ContentPaths& out) {
  return read_field(node, "langs", out.langs, Key::required);
}

// Each gives what follows a top-level key's colon, without the last line feed.

std::string written(const std::string& text) { return " " + base::yaml_scalar(text, 0); }
std::string written(bool value) { return value ? " true" : " false"; }
std::string written(Enumeration auto value) { return " " + std::string(names_of(value)[value]); }

// Each item's text brings its own leading space, so the tags a and b give "default_tags:", "- a"
// and "- b" on three lines.
std::string written(const std::vector<std::string>& texts) {
  std::string lines;
  for (const auto& text : texts) lines += "\n-" + written(text);
  return texts.empty() ? " []" : lines;
}

std::string written(const ContentPaths& paths) {
  std::string lines = paths.langs.empty() ? "\n  langs: {}" : "\n  langs:";
  for (const auto& [code, lang] : paths.langs) {
    // The number given to yaml_scalar equals the indent of the key before it: 6 here, 0 at the top
    // level.
    lines += fmt::format("\n    {}:\n      queue: {}\n      blog: {}", base::yaml_inline_scalar(code),
                         base::yaml_scalar(lang.queue, 6), base::yaml_scalar(lang.blog, 6));
    if (!lang.suffix.empty()) lines += "\n      suffix: " + base::yaml_scalar(lang.suffix, 6);
  }
  return lines;
}

template <class T>
std::string written(const std::optional<T>& value) {
  return value ? written(*value) : " null";
}

}  // namespace

Result<ProjectConfig> parse_project_config_yaml(std::string_view text) {
  const auto root = TRY(base::parse_yaml(text));
  ProjectConfig config;
  Result<> outcome;
  each_field(config, [&](std::string_view key, auto& value) {
    // The visitor can't return early, so once a field fails the rest are passed over and the first
    // error, in the order of each_field, is the one reported.
    if (outcome) outcome = read_field(root, key, value, Key::optional);
  });
  TRY(outcome);
  return config;
}

std::string write_project_config_yaml(const ProjectConfig& config) {
  std::string text;
  each_field(config, [&](std::string_view key, const auto& value) {
    text += fmt::format("{}:{}\n", key, written(value));
  });
  return text;
}

}  // namespace inkharbour
