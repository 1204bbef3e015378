/*
 * Checks reading and writing of the project's YAML settings. Parsing is strict about known keys
 * and lenient about unknown ones, and a single bad value rejects the whole text. The writer puts
 * out the keys in a fixed order, and the round trips check that whatever it writes is read back as
 * an equal config.
 */
#include "src/site/project_config.h"

#include "tests/support/results.h"

namespace inkharbour {
namespace {

using test::must;

ProjectConfig parsed(std::string_view text) { return must(parse_project_config_yaml(text)); }

TEST(ProjectConfig, WhatSaysNothingReadsAsTheDefaults) {
  // An unknown key such as theme may hold anything and even appear twice. An empty default_tags
  // counts as unset, although an explicit ~ there is an error.
  for (auto text : {"", "# only a comment", "---", "theme: {a: [1]}\ntheme: dark",
                    "default_tags:\npreset: ~\ncontent_paths: NULL"}) {
    EXPECT_EQ(parsed(text), ProjectConfig{}) << text;
  }
}

TEST(ProjectConfig, TextsAreTakenAsWritten) {
  // Text fields take the scalar as spelled, so null is the word "null" and 007 keeps its zeros,
  // also through the alias.
  EXPECT_EQ(
      parsed(
          "site_url: null\nauthor: &me 007\nsite_name: *me\nsystem_prompt:\nbundles: True\ndefault_tags: [1, ~]"),
      (ProjectConfig{.site_name = "007",
                     .site_url = "null",
                     .author = "007",
                     .default_tags = {"1", "~"},
                     .system_prompt = "",
                     .bundles = true}));
}

TEST(ProjectConfig, TheLaterOfTwoLanguageEntriesCounts) {
  // The later entry replaces the earlier one whole: the suffix "s" is not carried over, and the
  // unknown key x is ignored.
  const auto config =
      parsed("content_paths: {langs: {en: {queue: a, blog: b, suffix: s}, en: {queue: c, blog: d, x: 1}}}");
  EXPECT_EQ(config.content_paths, (ContentPaths{{{"en", {"c", "d"}}}}));
  // An empty langs gives content paths without languages, which is not the same as having no
  // content paths.
  EXPECT_EQ(parsed("content_paths:\n  langs:").content_paths, ContentPaths{});
}

TEST(ProjectConfig, AnythingAmissFailsTheWhole) {
  // Among these are a second document, a repeated known key, a quoted or non-YAML 1.2 boolean,
  // names in the wrong case and a language without its blog folder.
  for (auto text : {"~", "[]", "a: [", "author: a\n---\nauthor: b", "author: a\nauthor: b", "author: [a]",
                    "bundles: yes", "bundles:", "bundles: 'true'", "default_tags: news", "default_tags: ~",
                    "default_tags: [[a]]", "preset: Hugo", "preset: ''", "drafts: Flag", "content_paths: {}",
                    "content_paths: {langs: {en: {queue: q}}}"}) {
    EXPECT_FALSE(parse_project_config_yaml(text)) << text;
  }
}

TEST(ProjectConfig, WritesEveryKeyInOrder) {
  // Some values need care in writing: "12" and "true" must be quoted to remain text, and the
  // prompt spans several lines. The languages are given as fr, en but written in order of their
  // codes.
  const ProjectConfig config{
      .site_name = "Notes: a blog",
      .site_url = "https://notes.example",
      .author = "12",
      .default_tags = {"café", "true"},
      .system_prompt = "Be brief.\n\nBe kind.",
      .content_paths = ContentPaths{{{"fr", {"posts", "posts", "fr"}}, {"en", {"q", "b"}}}},
      .preset = Preset::hugo,
      .drafts = Drafts::flag,
      .post_url = "{site_url}/{slug}/"};
  const auto text = write_project_config_yaml(config);
  // An empty suffix is left out, so en has no such line, while other empty texts are written as
  // ''.
  EXPECT_EQ(text, R"(site_name: 'Notes: a blog'
site_url: https://notes.example
author: '12'
default_tags:
- café
- 'true'
system_prompt: |-
  Be brief.

  Be kind.
social_enabled: true
content_paths:
  langs:
    en:
      queue: q
      blog: b
    fr:
      queue: posts
      blog: posts
      suffix: fr
preset: hugo
drafts: flag
front_matter: yaml
extension: md
bundles: false
title_heading: true
date_in_filename: false
publish_command: ''
post_url: '{site_url}/{slug}/'
linkedin_dir: ''
deploy_command: ''
deploy_after_publish: false
images_dir: ''
images_url: ''
blog: true
hidden_networks: []
)");
  EXPECT_EQ(parsed(text), config);
  EXPECT_THAT(write_project_config_yaml({}), testing::HasSubstr("\ncontent_paths: null\npreset: null\n"));
}

TEST(ProjectConfig, AnyTextSurvivesSavingAnywhere) {
  // Characters that YAML may treat as syntax, line breaks or unprintable, combined in threes: 18
  // pieces give 5,832 texts, including leading and trailing blanks.
  const std::string pieces[] = {"",  " ",  "\n", "\r", "\t",  "a",    "#",      ":",      "-",
                                "'", "\"", "\\", "~",  "---", "\x7f", "\u0085", "\u2028", "🎉"};
  for (const auto& first : pieces) {
    for (const auto& second : pieces) {
      for (const auto& third : pieces) {
        const auto text = first + second + third;
        // The same text is tried as a list item, a plain value, a mapping key and nested values,
        // since each place has its own quoting needs.
        const ProjectConfig config{.default_tags = {text},
                                   .system_prompt = text,
                                   .content_paths = ContentPaths{{{text, {text, text, text}}}},
                                   .hidden_networks = {text}};
        // Stops at the first text that fails, so one fault doesn't report thousands of times.
        ASSERT_TRUE(parse_project_config_yaml(write_project_config_yaml(config)) == config)
            << testing::PrintToString(text);
      }
    }
  }
}

}  // namespace
}  // namespace inkharbour
