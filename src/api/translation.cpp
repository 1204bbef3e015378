/*
 * Translates a post into another language with the model and saves the result as a draft in that
 * language's queue. Two calls run side by side, one for the body and one for title and description
 * as JSON, and both must succeed. The replies are then laid over a copy of the source, whose front
 * matter gets the new language, date and draft mark. Checks that can fail cheaply run before the
 * model is called, and the file name is guarded again when writing.
 */
#include "src/api/translation.h"

#include <fmt/core.h>

#include <array>

#include "base/json.h"
#include "base/text.h"
#include "platform/files.h"
#include "platform/parallel.h"
#include "src/posts/post_changes.h"
#include "src/posts/post_conventions.h"
#include "src/publishing/site_files.h"
#include "src/site/frontmatter.h"

namespace inkharbour {
namespace {

// A title or description that the model's JSON lacks is none, and the source's own then stays in
// place.
struct Translation {
  std::string body;
  std::optional<std::string> title;
  std::optional<std::string> description;
};

/// Such as ".fr"; empty for a language whose files carry no suffix.
std::string dotted_suffix(const ProjectConfig& config, std::string_view lang) {
  // A language without paths in the settings is treated like one without a suffix.
  const LangPaths* paths = find_lang_paths(config, lang);
  return paths && !paths->suffix.empty() ? "." + paths->suffix : "";
}

std::string system_prompt(const ProjectConfig& config, std::string_view from, std::string_view into) {
  return fmt::format(
      "You translate blog posts from {0} into {1}, as a native {1} writer would put them: natural, not word "
      "for word, with the same tone, structure and markdown. Keep code, commands, URLs, image paths and "
      "product names as they are. {2}",
      language_name(from), language_name(into), config.system_prompt);
}

// The body comes back as bare markdown, so it needs no parsing. The front matter is left out, and
// the model can't alter it.
std::string body_prompt(std::string_view source, std::string_view into) {
  return fmt::format("Translate this markdown into {}. Output ONLY the translated markdown.\n\n{}",
                     language_name(into), front_matter_body(source));
}

// A missing title or description is sent as an empty text. The doubled braces are fmt's way to
// print single ones.
std::string fields_prompt(std::string_view source, std::string_view into) {
  const auto fields = parse_front_matter(source);
  return fmt::format(
      "Translate this blog post's title and description into {}. Reply with ONLY a JSON object (no markdown "
      "fences): {{\"title\": \"...\", \"description\": \"...\"}}\n"
      "\n"
      "Title: {}\n"
      "Description: {}",
      language_name(into), front_matter_text(fields, "title").value_or(""),
      front_matter_text(fields, description_key(source)).value_or(""));
}

// Each call fills its own slot, so no lock is needed. The slots are locals taken by reference, so
// both calls must have ended when parallel_for returns.
std::array<Result<std::string>, 2> join_translation_calls(const std::array<ChatRequest, 2>& requests) {
  std::array<Result<std::string>, 2> replies;
  platform::parallel_for(2, 2, [&](size_t i) { replies[i] = chat_completion(requests[i]); });
  return replies;
}

/// Models fence their JSON however often they are told not to, and not always at both ends.
std::string_view without_fences(std::string_view reply) {
  reply = base::trim(reply);
  // The longer opening has to come first: taking "```" off "```json" would leave "json" in front
  // of the object, and parsing would fail.
  for (std::string_view opening : {"```json", "```"}) {
    while (auto rest = base::strip_prefix(reply, opening)) reply = *rest;
  }
  while (auto rest = base::strip_suffix(reply, "```")) reply = *rest;
  return base::trim(reply);
}

Result<Translation> ask_for_translation(const ModelAccess& access, const ProjectConfig& config,
                                        std::string_view source, std::string_view from,
                                        std::string_view into) {
  const std::string system = system_prompt(config, from, into);
  const auto replies = join_translation_calls({ChatRequest{access, system, body_prompt(source, into)},
                                               ChatRequest{access, system, fields_prompt(source, into)}});
  // If both calls failed, the body's error is the one reported.
  std::string body = TRY(replies[0]);
  const std::string fields_reply = TRY(replies[1]);
  const base::Json fields = TRY(with_context(base::parse_json(without_fences(fields_reply)),
                                             "the model's title and description weren't JSON"));
  return Translation{std::move(body), base::text_member(fields, "title"),
                     base::text_member(fields, "description")};
}

Result<std::string> translated_text(const ProjectConfig& config, std::string_view source,
                                    const Translation& translation, std::string_view lang) {
  const auto fields = parse_front_matter(source);
  FrontMatterEdit edit{std::string(source), config.front_matter};
  // Changes a field only where the source already has it, so a site that uses "lang" doesn't also
  // gain "locale" and "language".
  const auto replace = [&](std::string_view key, std::string_view value) {
    if (fields.contains(key)) edit.set(key, std::string(value));
  };

  if (translation.title) edit.set("title", *translation.title);
  if (translation.description) replace(description_key(source), *translation.description);
  for (std::string_view key : {"lang", "locale", "language"}) replace(key, lang);
  // The source's own date field is kept, with "date" as the fallback. Its old value serves as the
  // pattern for writing the current time, so the translation is dated now but looks like its
  // source.
  const std::string date_key = post_date_key(fields, post_dating(config)).value_or("date");
  const std::string date = now_in_date_style(front_matter_text(fields, date_key).value_or(""));
  edit.set(date_key, date_value_like(source, date_key, date, false));
  // Sites mark drafts in one of two ways, and the settings decide between a draft flag and a
  // status text.
  if (config.drafts == Drafts::flag) {
    edit.set("draft", true);
  } else {
    edit.set("status", std::string("draft"));
  }
  // The body goes in last, into the text that the finished front matter edit gives.
  return set_post_body_text(TRY(edit.result()), translation.body);
}

}  // namespace

std::string translated_file_name(const ProjectConfig& config, std::string_view filename,
                                 std::string_view source_lang, std::string_view target_lang) {
  // From French with the suffix "fr" into a language without one, "hello.fr.md" splits into
  // "hello.fr" and "md", loses ".fr" and becomes "hello.md"; the other way round, "hello.md"
  // becomes "hello.fr.md". A name that lacks its language's suffix keeps its whole stem, and one
  // without a dot gets "md".
  const auto [stem, extension] = base::rsplit_once(filename, ".").value_or(base::TextPair{filename, "md"});
  return fmt::format("{}{}.{}", base::strip_suffix(stem, dotted_suffix(config, source_lang)).value_or(stem),
                     dotted_suffix(config, target_lang), extension);
}

Result<Path> translate_post(const ModelAccess& access, const Path& site, const Post& post,
                            std::string_view target_lang) {
  // The defaults would name other folders, and another file name.
  const ProjectConfig config = TRY(checked_project_config(site));
  // The suffix comes from the settings and ends up in a path. A slash in it would put the draft
  // into another folder.
  if (dotted_suffix(config, target_lang).find_first_of("/\\") != std::string::npos) {
    return fail(fmt::format("the suffix of {} in the site's settings can't be part of a file name",
                            language_name(target_lang)));
  }
  const PostFolders folders = language_folders(config, site, target_lang);
  const std::string name = translated_file_name(config, post.filename, post.lang, target_lang);
  const Path draft = folders.queue / name;
  const auto taken = fail(fmt::format("{} already has {}", language_name(target_lang), name));
  // Published posts count as well as queued ones, since the draft would later meet a file of its
  // own name there.
  if (platform::path_exists(draft) || platform::path_exists(folders.published / name)) return taken;

  // The file as it is now goes before the content loaded earlier, which serves only when the file
  // can't be read.
  const std::string source = platform::read_text(post.path).value_or(post.content);
  // Before the model is paid for a translation that could not be written.
  TRY(with_context(read_front_matter(source), platform::path_text(post.path)));
  const Translation translation = TRY(ask_for_translation(access, config, source, post.lang, target_lang));
  const std::string text =
      TRY(with_context(translated_text(config, source, translation, target_lang), platform::path_text(post.path)));
  // The name may have been taken while the model was writing.
  const auto written = platform::write_file(draft, text, {.create_folders = true, .keep_existing = true});
  // `keep_existing` makes the write fail rather than replace a file that turned up meanwhile. If
  // the draft's path exists now, that is taken as the reason; otherwise the write's own error is
  // reported.
  if (!written)
    return platform::path_exists(draft) ? taken : fail(written.error().context(platform::path_text(draft)));
  return draft;
}

}  // namespace inkharbour
