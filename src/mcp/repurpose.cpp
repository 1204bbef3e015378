/*
 * Turns one recording's transcript into drafts through a single call to the pipeline. The
 * arguments are read and checked in full first, then model access is loaded, so a wrong path or an
 * unknown network is refused without asking the model anything. The pipeline gives back a plan,
 * the drafts and its notes; the answer lists each draft with the clip of the plan it points to.
 */
#include "src/mcp/repurpose.h"

#include <fmt/core.h>

#include "base/text.h"
#include "platform/files.h"
#include "src/mcp/model_access.h"
#include "src/site/network_rules.h"
#include "src/repurpose/pipeline.h"

namespace inkharbour::mcp {
namespace {

// A relative path would depend on the folder the server was started in, so only absolute ones are
// taken. A folder is refused as well.
Result<Path> existing_file(const std::string& text) {
  const Path path = text;
  if (path.is_absolute() && platform::is_file(path)) return path;
  return fail(fmt::format("{} is not a file (an absolute path)", text));
}

// A missing argument, a missing file and a file of another kind each get their own message; the
// last one lists the extensions that are taken.
Result<Path> recording_arg(const Json& arguments) {
  const auto text = TRY(required_str_arg(arguments, "media"));
  const auto path = TRY(existing_file(text));
  if (is_recording_file(path)) return path;
  return fail(
      fmt::format("{} is not a video or audio file ({})", text, base::join(kRecordingExtensions, ", ")));
}

// The first source present decides: the text, then the named file, then a file beside the
// recording. A named file that cannot be used ends the call with an error instead of falling
// through to the one beside it.
Result<Transcript> transcript_arg(const Json& arguments, const Path& recording) {
  if (const auto text = optional_str_arg(arguments, "transcript")) return parse_transcript_cues(*text);
  if (const auto file = optional_str_arg(arguments, "transcript_file")) {
    const auto path = TRY(existing_file(*file));
    // The assistant names the file, and what it reads goes to the gateway.
    if (!is_transcript_file(path, kTranscriptFileExtensions))
      return fail(fmt::format("{} is not a transcript (.srt, .vtt or .txt)", *file));
    return read_transcript_file(path);
  }
  if (const auto beside = find_transcript_beside(recording)) return read_transcript_file(*beside);
  // The message names a path that would work: for /talks/talk.mp4 it asks for /talks/talk.srt. The
  // extension is replaced on a copy, since replace_extension changes the path it is called on.
  return fail(fmt::format(
      "repurpose needs the recording's transcript: pass transcript (its text) or transcript_file, or put {} "
      "beside it. Inkharbour doesn't transcribe recordings",
      platform::path_text(Path(recording).replace_extension("srt"))));
}

// Both ends of the range are allowed, and a count outside it is refused, not moved to the nearest
// end.
Result<size_t> clips_arg(const Json& arguments) {
  const size_t clips = count_arg(arguments, "clips").value_or(kDefaultClips);
  if (clips >= kFewestClips && clips <= kMostClips) return clips;
  return fail(fmt::format("clips is {} to {}, not {}", kFewestClips, kMostClips, clips));
}

// Without the argument the site decides: a draft where it has a blog, none where it keeps social
// posts only. An explicit none is fine on both, but draft or outline needs a blog.
Result<BlogMode> blog_arg(const Json& arguments, const ProjectConfig& config) {
  const auto name = base::text_member(arguments, "blog");
  if (!name) return config.blog ? BlogMode::draft : BlogMode::none;
  const auto mode = parse_repurpose_blog_mode(*name);
  if (!mode) return fail("blog is draft, outline or none, not " + *name);
  if (*mode != BlogMode::none && !config.blog)
    return fail("this folder keeps social posts only: pass blog: none");
  return *mode;
}

// Anything but an array means the site's networks, while an empty array means no networks at all.
// Named networks are not compared with the ones the site shows.
Result<std::vector<Network>> networks_arg(const Json& arguments, const ProjectConfig& config) {
  const Json& entries = base::member(arguments, "networks");
  if (!entries.is_array()) return site_networks(config);
  std::vector<Network> networks;
  for (const Json& entry : entries) {
    // An entry of another type is looked up as an empty name, because get would throw on it.
    const auto name = entry.is_string() ? entry.get<std::string>() : "";
    const auto network = parse_network_name(name);
    if (!network) return fail("networks are linkedin, x, instagram or tiktok, not " + name);
    // Repeats are dropped and the first place kept: x, linkedin, x becomes x, linkedin.
    if (std::ranges::count(networks, *network) == 0) networks.push_back(*network);
  }
  return networks;
}

// The recording is read before the transcript, which may have to be looked for beside it.
Result<RepurposeRequest> read_request(const Json& arguments, const SiteArgs& site) {
  RepurposeRequest request{.lang = site.lang, .title = base::text_member(arguments, "title").value_or("")};
  request.media = TRY(recording_arg(arguments));
  request.transcript = TRY(transcript_arg(arguments, request.media));
  TRY(check_transcript(request.transcript));
  request.clips = TRY(clips_arg(arguments));
  request.blog = TRY(blog_arg(arguments, site.config));
  request.networks = TRY(networks_arg(arguments, site.config));
  return request;
}

// Times are given only when both ends are known; otherwise the quote tells where to cut.
Json clip_json(const Clip& clip) {
  if (clip.start && clip.end) return {{"start", *clip.start}, {"end", *clip.end}};
  return {{"quote", clip.quote}};
}

}  // namespace

Json repurpose_draft_rows(const std::vector<RepurposedDraft>& drafts, const std::vector<Clip>& clips) {
  Json rows = Json::array();
  for (const auto& draft : drafts) {
    // The clip is an index into the plan's clips. With three clips, 0 to 2 give a clip, while 3 or
    // no index gives null.
    const bool has_clip = draft.clip && *draft.clip < clips.size();
    rows.push_back({{"kind", kind_name(draft.network)},
                    {"filename", platform::file_name_of(draft.file)},
                    {"topic", draft.topic},
                    {"clip", has_clip ? clip_json(clips[*draft.clip]) : Json()}});
  }
  return rows;
}

ToolOutcome repurpose(const Json& arguments) {
  const auto args = TRY(read_site_args(arguments));
  const auto request = TRY(read_request(arguments, args));
  const auto access = TRY(load_model_access());
  // Not const, because a note may be added below.
  auto [plan, drafts, notes] = TRY(repurpose_recording(access, args.site, args.config, request));
  if (!request.transcript.is_timed() && !plan.clips.empty()) {
    notes.emplace_back(
        "the transcript has no timestamps: each clip gives the words it starts on, not its times");
  }

  Json answer{{"drafts", repurpose_draft_rows(drafts, plan.clips)},
              {"lang", args.lang},
              {"slides", plan.slides.empty() ? Json() : Json(plan.slides)},
              {"title", plan.title}};
  // The key is left out when there are no notes; several are joined into one line.
  if (!notes.empty()) answer["note"] = base::join(notes, "; ");
  return answer;
}

}  // namespace inkharbour::mcp
