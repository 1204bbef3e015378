/*
 * Describes the program's tools to an assistant and ties each description to the function that
 * carries it out. Each entry of the table at the end holds a name, a function that builds the
 * schema, the handler and whether the tool reads or writes. The schemas only tell the assistant
 * what to send: the handlers read the arguments again and make their own checks, so an argument's
 * name or default has to be changed in both places. Tools for one existing post are built on a
 * shared helper, and the queue tools of the networks come from one template.
 */
#include "src/mcp/tool_list.h"

#include <fmt/format.h>

#include "hearthframe/src/mcp_schema.h"
#include "src/crosspost/target.h"
#include "src/mcp/arguments.h"
#include "src/mcp/posts/crossposting.h"
#include "src/mcp/posts/editing.h"
#include "src/mcp/posts/network_drafts.h"
#include "src/mcp/posts/planning.h"
#include "src/mcp/posts/publishing.h"
#include "src/mcp/posts/reading.h"
#include "src/mcp/posts/writing.h"
#include "src/mcp/project.h"
#include "src/mcp/repurpose.h"
#include "src/posts/plan.h"
#include "src/repurpose/request.h"
#include "src/site/network_rules.h"

namespace inkharbour::mcp {
namespace {

using namespace hearthframe::schema;
using hearthframe::ToolAccess;
using hearthframe::ToolSchema;

// Blog is not a network, so this list cannot be taken from the network names alone: a new network
// has to be added here by hand.
constexpr std::string_view kKinds[] = {"blog", "linkedin", "x", "instagram", "tiktok"};
// Only list_posts takes "all". The tools that work on one post have to name a single place and use
// kPlaceNames.
constexpr std::string_view kListedPlaces[] = {"queue", "published", "all"};

// Shared by the tools that take a kind, so the default is told the same way in each of them.
Json kind_schema() { return one_of(kKinds, "Default blog."); }
// Fits only tools whose handler looks in the queue when where is left out; set_date has another
// default and writes its own.
Json where_schema() { return one_of(kPlaceNames.names, "Default queue."); }

// Shared by update_post and the network queue tools. The counts and file types are plain words in
// the description: the schema itself asks only for a list of texts, so a change to the media rules
// has to be carried over here by hand.
Json media_schema() {
  return list_of(text(),
                 "A LinkedIn, X, Instagram or TikTok post's images (png, jpg, gif; up to 20 on LinkedIn "
                 "and Instagram, 4 on X, 35 on TikTok) or its one video (mp4, mov, webm, mkv, avi); an "
                 "Instagram carousel mixes photos and videos. In order: absolute paths of files, copied "
                 "beside the post and listed in its front matter, or names of files it has already. "
                 "Replaces the post's media; [] takes them off.");
}

// The bounds and the default are the constants that clips_arg checks against, so what the schema
// allows and what repurpose accepts stay the same when one of them changes.
Json clips_schema() {
  Json clips = integer(fmt::format("How many clips. Default {}.", kDefaultClips));
  clips["minimum"] = kFewestClips;
  clips["maximum"] = kMostClips;
  return clips;
}

/// A tool that works on one post: `project`, `lang` and `filename` come on top of its own arguments.
ToolSchema post_tool(std::string_view description, Json::object_t arguments,
                     std::vector<std::string_view> required = {}) {
  // insert leaves a key that is already there, so a tool can pass its own schema for project, lang
  // or filename and keep it.
  arguments.insert({{"project", text()}, {"lang", text()}, {"filename", text()}});
  // The shared names go in front of the tool's own: post_now, which requires kind, ends up with
  // lang, filename, kind. project stays optional, since the open site stands in for it.
  required.insert(required.begin(), {"lang", "filename"});
  return {std::string(description), std::move(arguments), std::move(required)};
}

// Nothing is required: a call without arguments describes the site that is open.
ToolSchema project_tool() {
  return {
      "The site: its name, URL, author, default tags, its writing brief (the system prompt "
      "Inkharbour writes with), the framework it is built with, its languages, and how many "
      "drafts and published posts each has, blog, LinkedIn, X, Instagram and TikTok. Also the "
      "model Inkharbour generates with, and the other sites Inkharbour knows (pass one's "
      "folder as project).",
      {{"project", text()}}};
}

// limit and offset page through the published posts only; the queue is written whole on every
// call, whatever they say. With limit 10 and offset 20 a language shows its 21st to 30th newest
// published posts. The default of 10 is repeated here as text and has to follow the page size
// list_posts uses.
ToolSchema list_posts_tool() {
  return {
      "Posts with their title (or a network post's topic), date, status and length: every "
      "draft with its description, and the newest published posts a page at a time.",
      {{"project", text()},
       {"lang", text("One language; default all.")},
       {"kind", kind_schema()},
       {"where", one_of(kListedPlaces, "Default all.")},
       {"limit", integer("Published posts per language; default 10.")},
       {"offset", integer("Published posts to skip, newest first; default 0.")}}};
}

// A file name alone does not settle which post is meant: kind and where complete it. Left out,
// they mean a blog post in the queue.
ToolSchema get_post_tool() {
  return post_tool("One post in full: its front matter, its markdown, and its social teasers.",
                   {{"kind", kind_schema()}, {"where", where_schema()}});
}

// kind is required here although it has a default elsewhere, because that default is the blog, and
// this tool is for network drafts only. There is no where argument: it works on queued drafts.
ToolSchema post_now_tool() {
  return post_tool(
      "What posting a queued LinkedIn, X, Instagram or TikTok draft takes, for posting it by "
      "hand or in the person's browser: the page where the network's post is written, the text "
      "exactly as saved, the photos or video to attach (absolute paths, in order) and what is "
      "still missing. Changes nothing: once the post is up, publish_post with its url records "
      "it.",
      {{"kind", kind_schema()}}, {"kind"});
}

// Not built with post_tool, because a new draft has no file name yet; the answer gives the path it
// was queued under. The schema cannot say that either body or generate is needed, so both are
// optional in it and new_post_body refuses a call with neither. The keys under social are the ones
// with_given_teasers reads, so renaming one here alone would lose that text.
ToolSchema queue_post_tool() {
  return {
      "Adds a blog draft to a language's queue, with the site's author and default tags. When "
      "project says title_heading, the file starts with the title as a heading, so don't "
      "repeat it in the body. Give body, written in the site's voice (project gives its "
      "writing brief), or generate: true to have Inkharbour's model write it from the title "
      "and summary. social adds the teasers; generate_social has Inkharbour's model write them.",
      {{"project", text()},
       {"lang", text()},
       {"title", text()},
       {"summary", text("One or two sentences: the post's description.")},
       {"body", text("Markdown: intro, ## sections, conclusion.")},
       {"generate", boolean()},
       {"social", object({{"linkedin", text()}, {"twitter", text()}})},
       {"generate_social", boolean()}},
      {"lang", "title", "summary"}};
}

// body, content and media are three separate ways to change a draft, so none of them is required
// by the schema. where is offered for the one change to a posted post that the description allows,
// its media.
ToolSchema update_post_tool() {
  return post_tool(
      "Changes a draft (blog, LinkedIn, X, Instagram or TikTok): body replaces what follows "
      "the front matter, content replaces the whole file (front matter included), media sets a "
      "network post's images or video. Published posts aren't edited here, except a posted "
      "network post's media (where: published), so a post is recorded with what it showed.",
      {{"kind", kind_schema()},
       {"where", where_schema()},
       {"body", text()},
       {"content", text()},
       {"media", media_schema()}});
}

// There is no kind, because teasers belong to blog posts. The limit in the twitter text comes from
// the same function set_social checks with, so the assistant is told the number it will be held
// to. linkedin and twitter are optional: one that is left out keeps its saved text.
ToolSchema set_social_tool() {
  return post_tool(
      "Sets the LinkedIn and X teasers kept with a blog post, or has Inkharbour's model write "
      "them (generate: true), with the post's URL on the site. For a post of its own on a "
      "network, on its list and calendar, use queue_linkedin, queue_x, queue_instagram or "
      "queue_tiktok.",
      {{"where", where_schema()},
       {"linkedin", text()},
       {"twitter", text(fmt::format("At most {} characters, the URL included.", network_character_limit(Network::x)))},
       {"generate", boolean()}});
}

// Only lang and filename are required, so the shortest call publishes a blog draft with today's
// date. published_at and url serve posts that went out elsewhere, and force is for blog posts,
// whose checks can refuse them.
ToolSchema publish_post_tool() {
  return post_tool(
      "Publishes a draft: moves it into the blog (or a network's posted folder), or clears its "
      "draft mark where drafts sit with published posts, dates it today (or published_at), and "
      "for a blog post runs the site's publish command, if it has one. A LinkedIn, X, "
      "Instagram or TikTok post is only recorded as posted: Inkharbour doesn't post to them. A "
      "blog post whose checks find problems (no title or text, TODO left in, a missing image) "
      "is refused with them; get_post lists its checks. Ask the user first.",
      {{"kind", kind_schema()},
       {"published_at", text("When it actually went out, for a post posted earlier and saved here after: "
                             "2026-10-16, or with the local time, 2026-10-16T09:00. Default now.")},
       {"url", text("For a LinkedIn, X, Instagram or TikTok post: its address once it is up, kept "
                    "with it and shown in the media library.")},
       {"force", boolean("Publish a blog post although its checks found problems. Only when the user says "
                         "so.")}});
}

// The stages come from kStageNames, so a new one is offered without a change here, though the
// description still names them in words. An empty publish_at has a meaning of its own, to
// unschedule, and has to be told apart from one that is left out.
ToolSchema schedule_post_tool() {
  return post_tool(
      "Sets a blog draft's stage on Inkharbour's board (idea, draft or review) and when it is "
      "published by itself: publish_at, local time like 2026-11-02T09:00, or an empty string "
      "to unschedule. Inkharbour publishes it then while its window is open, or when "
      "`inkharbour publish-due` runs. With a network's kind (linkedin, x, instagram, tiktok), "
      "publish_at only plans the draft on the calendar: Inkharbour can't post to those "
      "networks, so the user posts it and it is then recorded with publish_post. Ask the user "
      "before scheduling.",
      {{"kind", kind_schema()}, {"stage", one_of(kStageNames.names)}, {"publish_at", text()}});
}

// target is required because no service is the default. The choices come from
// kCrosspostTargetKeys, while the description lists the services by hand, so a new target needs a
// word there too. Neither kind nor where is offered: only published blog posts are sent.
ToolSchema crosspost_post_tool() {
  return post_tool(
      "Sends a published blog post to dev.to, Hashnode, a WordPress or a Ghost blog set up in "
      "Inkharbour's Settings, with the site's address as canonical — or updates the copy sent "
      "before. Copies go as drafts there unless the user turned that off. Ask the user first.",
      {{"target", one_of(kCrosspostTargetKeys.names)}}, {"target"});
}

// No where argument is offered, in line with the description: published posts are not deleted with
// this tool.
ToolSchema delete_post_tool() {
  return post_tool(
      "Moves a queued draft with its teasers or media to the desktop's Trash (or, where the "
      "Trash cannot take it, into the site's .inkharbour/deleted/); moved_to says where. "
      "Published posts aren't deleted here. Ask the user first.",
      {{"kind", kind_schema()}});
}

// where is written out instead of taken from where_schema, because the default here is published,
// not queue. Sharing the helper would tell the assistant the wrong place. date is required, since
// without it there is nothing to set.
ToolSchema set_date_tool() {
  return post_tool(
      "Sets the date, and the time if given, of a post: published (default) or queued, blog, "
      "LinkedIn, X, Instagram or TikTok. For a post that went out at another time than "
      "Inkharbour recorded. The calendar shows it there. A blog post's file name keeps its "
      "date prefix, if it has one. Ask the user first for a published blog post: the site "
      "shows the date.",
      {{"kind", kind_schema()},
       {"where", one_of(kPlaceNames.names, "Default published.")},
       {"date", text("2026-10-16, or with the local time, 2026-10-16T09:00.")}},
      {"date"});
}

// Networks fall into two groups: those whose text stands by itself and can carry a clickable link,
// and those whose text is a caption under media. The numbered {0} lets the single label be used
// more than once in a sentence.
std::string body_rule(Network network) {
  if (!is_caption_network(network)) {
    return fmt::format(
        "A link goes in the body as the bare address, on a line of its own: {0} makes it "
        "clickable, and shows markdown links as they are typed.",
        kNetworkLabels[network]);
  }
  return fmt::format(
      "The body is the caption under its photos or video: {0} can't show a post without media, "
      "so attach it with media (or the user adds it in Inkharbour). Links in a {0} caption "
      "can't be clicked: say the link is in the bio rather than pasting it.",
      kNetworkLabels[network]);
}

// Splits the networks the same way as body_rule, and the two have to agree, as both end up in the
// same tool's schema: one tells how to write a link in a given body, the other what becomes of it
// when the model writes.
std::string link_rule(Network network) {
  if (!is_caption_network(network)) {
    return fmt::format(
        "For generate: an address the post links to. It is put in as it is, on a line of its own "
        "near the end: {0} makes it clickable, and shows markdown links as plain text.",
        kNetworkLabels[network]);
  }
  return fmt::format(
      "For generate: the page the post is about. {0} can't link from a caption, so it isn't "
      "put in: the caption points to the bio.",
      kNetworkLabels[network]);
}

// Builds the whole schema for one network, so the queue tools differ only in the label, the rules
// and the limits.
ToolSchema queue_network_tool(Network network) {
  // The closing full stop is added here, so network_limit_sentence has to come without one. X gets
  // a second limit in brackets before it.
  const auto length_rule = network == Network::x
                               ? fmt::format("{} ({}).", network_limit_sentence(network), x_premium_limit_words())
                               : network_limit_sentence(network) + ".";
  const auto label = kNetworkLabels[network];
  // {1} is a whole sentence with its own full stop, so the text goes on with a new one, which
  // begins with the argument's name, topic. The label is used twice, which is why the placeholders
  // are numbered.
  const auto description = fmt::format(
      "Adds a {0} post to a language's queue, on its own, not tied to a blog post. Give body, the text "
      "as the user wrote it or as you wrote it with them (the user usually writes these: save their "
      "text as it is); or, only when asked, generate: true with a topic, an angle and, if it links "
      "somewhere, a link to have Inkharbour's model write it. {1} topic names it in the list; without "
      "one, its first line does. For a post already on {0}, give published_at and it is saved as "
      "posted on that date. media attaches its images or video. {2}",
      label, body_rule(network), length_rule);
  const auto published_at = fmt::format(
      "Already posted on {}: when, 2026-10-16 or 2026-10-16T09:00. The post is saved straight among "
      "the posted ones.",
      label);
  // Only lang is required: the choice between body and generate, and the media a caption network
  // needs, are told in words, as a plain list of required names cannot express them.
  return {description,
          {{"project", text()},
           {"lang", text()},
           {"topic", text()},
           {"body", text()},
           {"angle", text("Key points, for generate.")},
           {"link", text(link_rule(network))},
           {"generate", boolean()},
           {"published_at", text(published_at)},
           {"media", media_schema()}},
          {"lang"}};
}

template <Network network>
ToolSchema queue_network_tool() {
  // The table holds plain functions without arguments, so the network has to be part of the
  // function itself. This calls the overload above that takes the network, not the template again.
  return queue_network_tool(network);
}

// The transcript is not among the required arguments, although the description insists on one,
// because transcript_arg also takes a file or finds one beside the recording. The range of clips
// in the description is typed by hand, while clips_schema takes its bounds from the constants, so
// both need a look when the range changes. The blog modes and networks come from the shared name
// tables.
ToolSchema repurpose_tool() {
  return {
      "Turns one finished recording (a Tindlewave video, a Ambrosel audio file) and its "
      "transcript into drafts, in one call to Inkharbour's model: 3-8 short clips as TikTok "
      "drafts (Instagram reels when TikTok is hidden), each with its start and end in the "
      "recording, its on-screen hook and caption; an Instagram carousel draft with its slides "
      "(quote cards) and caption; a LinkedIn and an X post; and a blog draft or outline in the "
      "site's voice. Nothing is cut or drawn: the user cuts the clips and makes the slides, "
      "and edits or deletes any draft before posting. The transcript is required: subtitles "
      "(.srt, .vtt) give clips their times, plain text only the passage to cut. Without "
      "transcript or transcript_file, one beside the recording by the same name (talk.srt for "
      "talk.mp4) is used. Texts are kept within each network's limits.",
      {{"project", text()},
       {"lang", text()},
       {"media", text("Absolute path of the video or audio file.")},
       {"transcript", text("The transcript's text: SRT or WebVTT subtitles, or plain text.")},
       {"transcript_file", text("Absolute path of a .srt, .vtt or .txt transcript.")},
       {"title", text("What the recording is about, to steer the writing.")},
       {"clips", clips_schema()},
       {"blog", one_of(kBlogModeNames.names, "Default draft; none on a site without a blog.")},
       {"networks", list_of(one_of(kNetworkNames.names), "Default: the site's networks.")}},
      {"lang", "media"}};
}

/// The program's tools. The order is that of tools/list.
constexpr hearthframe::Tool kTools[] = {
    {"project", project_tool, project, ToolAccess::reads},
    {"list_posts", list_posts_tool, list_posts, ToolAccess::reads},
    {"get_post", get_post_tool, get_post, ToolAccess::reads},
    {"post_now", post_now_tool, post_now, ToolAccess::reads},
    {"queue_post", queue_post_tool, queue_post, ToolAccess::writes},
    {"update_post", update_post_tool, update_post, ToolAccess::writes},
    {"set_social", set_social_tool, set_social, ToolAccess::writes},
    {"publish_post", publish_post_tool, publish_post, ToolAccess::writes},
    {"schedule_post", schedule_post_tool, schedule_post, ToolAccess::writes},
    {"crosspost_post", crosspost_post_tool, crosspost_post, ToolAccess::writes},
    {"delete_post", delete_post_tool, delete_post, ToolAccess::writes},
    {"set_date", set_date_tool, set_date, ToolAccess::writes},
    {"queue_linkedin", queue_network_tool<Network::linkedin>, queue_on<Network::linkedin>,
     ToolAccess::writes},
    {"queue_x", queue_network_tool<Network::x>, queue_on<Network::x>, ToolAccess::writes},
    {"queue_instagram", queue_network_tool<Network::instagram>, queue_on<Network::instagram>,
     ToolAccess::writes},
    {"queue_tiktok", queue_network_tool<Network::tiktok>, queue_on<Network::tiktok>, ToolAccess::writes},
    {"repurpose", repurpose_tool, repurpose, ToolAccess::writes},
};

}  // namespace

// The table is a constant with static storage, so the span stays valid for as long as the program
// runs. It holds the functions that build the schemas, not the schemas themselves.
std::span<const hearthframe::Tool> tool_list() { return kTools; }

}  // namespace inkharbour::mcp
