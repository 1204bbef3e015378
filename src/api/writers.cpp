/*
 * Builds prompts for blog posts, teasers and network posts, makes one model call for each text
 * asked for, and shapes the reply as its kind needs. The system prompt carries the voice and the
 * language line, the user prompt the brief. A blog body goes back untouched, teasers are unfenced
 * and parsed as JSON, and a network post is trimmed and may have its link put in. Nothing is kept
 * between calls, and a failed model call returns its error before any reply is handled.
 */
#include "src/api/writers.h"

#include <fmt/core.h>

#include <utility>

#include "base/text.h"
#include "src/api/post_text.h"
#include "src/site/network_rules.h"

namespace inkharbour {
namespace {

/// What stands inside a Markdown code fence; the whole text when it is not fenced at both ends.
std::string_view strip_code_fence(std::string_view text) {
  // The longer fence has to be tried first: the bare one matches it too, and would leave the word
  // json in front of the object.
  auto opened = base::strip_prefix(text, "```json");
  if (!opened) opened = base::strip_prefix(text, "```");
  // Without a closing fence the original text comes back with its opening fence still on, so a
  // reply is never half stripped.
  return opened ? base::strip_suffix(*opened, "```").value_or(text) : text;
}

// `language_line` is a finished sentence that lands between the role and the style rules. The
// switch has no default, so a network without a case would run into std::unreachable, which is
// undefined behaviour: a new network needs its case here.
std::string network_system_prompt(Network network, std::string_view company, std::string_view language_line) {
  switch (network) {
    case Network::linkedin:
      return fmt::format(
          "You write LinkedIn posts for {}'s company page, promoting its products. {} Professional but "
          "engaging tone, concrete value proposition, no corporate fluff. Max 3 hashtags. 4-8 short "
          "paragraphs/lines, easy to skim.",
          company, language_line);
    case Network::x:
      return fmt::format(
          "You write posts on X for {}. {} Punchy and concrete, one idea, no corporate fluff. At most 2 "
          "hashtags. At most 270 characters in all, any link included.",
          company, language_line);
    case Network::instagram:
      return fmt::format(
          "You write Instagram captions for {}. {} The caption goes under a photo or a video: open with a "
          "line that makes people stop scrolling, then a few short lines, warm and concrete, no corporate "
          "fluff. A few emoji at most. End with at most 5 relevant hashtags on a line of their own: "
          "Instagram takes no more. At most 2,000 characters.",
          company, language_line);
    case Network::tiktok:
      return fmt::format(
          "You write TikTok captions for {}. {} The caption goes under a video: short, casual and direct, a "
          "hook in the first line, one idea. End with 3 to 5 relevant hashtags. At most 300 characters.",
          company, language_line);
  }
  std::unreachable();
}

// Expects a trimmed link, because only an empty one counts as none. Caption networks are still
// told the page's address as background, while the others are asked to copy it into the text.
std::string link_instructions(Network network, std::string_view link) {
  if (link.empty()) return "";
  if (is_caption_network(network)) {
    return fmt::format(
        "The post is about this page: {}\n"
        "Do not put the address in the caption, where it can't be clicked: say the link is in the bio "
        "instead.\n",
        link);
  }
  return fmt::format(
      "Link: {}\n"
      "Put this link exactly as given, on a line of its own near the end of the post. Plain text only: no "
      "markdown link, no angle brackets, no URL shortener, no other link.\n",
      link);
}

}  // namespace

std::string write_in_language_line(std::string_view lang) {
  return fmt::format("Write entirely in {}.", language_name(lang));
}

Result<std::string> generate_blog_post_body(const ModelAccess& access, const ProjectConfig& config,
                                            const BlogPostBrief& post) {
  auto system = fmt::format("{} {}", config.system_prompt, write_in_language_line(post.lang));
  auto user = fmt::format(
      "Write a blog post with this title: \"{}\"\n"
      "Summary / angle: {}\n"
      "\n"
      "Output ONLY the markdown body (no frontmatter). Start directly with the first paragraph. Structure: "
      "intro, 3-4 sections with ## headings, a conclusion. Aim for ~600-800 words.",
      post.title, post.summary);
  return chat_completion({access, std::move(system), std::move(user)});
}

Result<SocialPosts> generate_teasers(const ModelAccess& access, const BlogPostBrief& post,
                                     std::string_view url) {
  auto system = fmt::format(
      "You generate social media posts to promote blog articles. {} Be concise, engaging, and professional. "
      "Do NOT use hashtags excessively — max 3 for LinkedIn, max 2 for Twitter/X.",
      write_in_language_line(post.lang));
  // Doubled braces are fmt's escape for single ones, so the model sees a plain JSON object. Single
  // braces would be read as replacement fields.
  auto user = fmt::format(
      "Generate social media teasers for this blog post:\n"
      "Title: \"{}\"\n"
      "Summary: {}\n"
      "URL: {}\n"
      "\n"
      "Reply with ONLY a JSON object (no markdown fences, no extra text):\n"
      "{{\"linkedin\": \"...\", \"twitter\": \"...\"}}\n"
      "\n"
      "LinkedIn: 2-3 sentences, professional tone, include the URL at the end.\n"
      "Twitter/X: max 250 chars (leave room for the URL), punchy, include the URL.",
      post.title, post.summary, url);
  // A failed call returns its own error from here; the parsing message below is added only to a
  // reply that arrived but could not be read.
  const auto reply = TRY(chat_completion({access, std::move(system), std::move(user)}));
  // Trimming comes before the fence is stripped, since a fence counts only at the very start and
  // end. The views point into `reply`, which has to stay alive until parsing is done.
  return with_context(read_social_posts_json(strip_code_fence(base::trim(reply))),
                      "Failed to parse social posts JSON from LLM response");
}

std::string network_post_prompt(Network network, std::string_view topic, std::string_view angle,
                                std::string_view link) {
  return fmt::format(
      "Write a {} post about: \"{}\"\n"
      "Angle / key points: {}\n"
      "{}\n"
      "Output ONLY the post text, ready to publish (no markdown headers, no frontmatter).",
      kNetworkLabels[network], topic, angle, link_instructions(network, base::trim(link)));
}

Result<std::string> write_network_post(const ModelAccess& access, const ProjectConfig& config,
                                       const NetworkPostBrief& post) {
  // An empty site name would leave a gap in the middle of the prompt's sentence.
  const std::string company = config.site_name.empty() ? "the company" : config.site_name;
  auto system = network_system_prompt(post.network, company, write_in_language_line(post.lang));
  auto user = network_post_prompt(post.network, post.topic, post.angle, post.link);
  const auto reply = TRY(chat_completion({access, std::move(system), std::move(user)}));
  const auto text = base::trim(reply);
  // The caption prompt asks for no address in the text, so these networks return before a link
  // could be placed. The copy is needed because `text` only views `reply`.
  if (is_caption_network(post.network)) return std::string(text);
  // Trimmed just as in the prompt, so the link placed here is the same string the model was told
  // to copy.
  return place_link_in_post(text, base::trim(post.link));
}

}  // namespace inkharbour
