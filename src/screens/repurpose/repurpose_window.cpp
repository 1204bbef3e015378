/*
 * Shows the window that turns a recording and its transcript into drafts, and starts the run. Form
 * holds the cells of one opening and survives renders, while Site is loaded again with each
 * render. The field functions read the cells and write them back from their listeners. start_run
 * copies them into a RepurposeOrder, sets busy and spawns the task, which later clears busy and
 * sets the result; that brings up the result area and, after a success, changes the footer. While
 * busy is set, the fields are disabled and the window does not close.
 */
#include "src/screens/repurpose/repurpose_window.h"

#include <fmt/core.h>

#include <ranges>

#include "base/text.h"
#include "base/unicode.h"
#include "hearthframe/src/library/item_files.h"
#include "hearthframe/src/picker_files.h"
#include "hearthframe/src/ui/picker.h"
#include "src/program/hearth.h"
#include "src/screens/helpers.h"
#include "src/screens/repurpose/repurpose_task.h"
#include "src/site/network_rules.h"
#include "src/site/site_settings.h"
#include "webui/webui.h"

namespace inkharbour {
namespace {

using namespace webui;
using hearthframe::library::Role;

// The blog field lists the modes in this order.
constexpr std::array kBlogModes{BlogMode::draft, BlogMode::outline, BlogMode::none};
constexpr auto kBlogModeLabels = base::enum_names<BlogMode>("Full draft", "Outline", "No blog post");

enum class OpenPicker { none, recording, transcript };

/// The cells of one opening of the window.
struct Form {
  // Has to stay the first member: the initialisers of `recording` and `transcript_path` read it,
  // and members are initialised in the order of their declaration.
  std::optional<RepurposePrefill> prefill;
  Signal<std::optional<Path>> recording{prefill ? std::optional(prefill->media) : std::nullopt};
  Signal<std::optional<Path>> transcript_path{prefill ? prefill->transcript : std::nullopt};
  Signal<std::string> pasted_text;
  Signal<OpenPicker> picker;
  Signal<std::string> language;  ///< See effective_lang.
  Signal<size_t> clip_count{kDefaultClips};
  Signal<BlogMode> blog_choice{BlogMode::draft};
  RepurposeProgress progress;
};

/// What the open site's settings decide.
struct Site {
  Path folder;
  std::vector<std::string> languages;
  std::vector<Network> networks;
  bool has_blog;
};

// Called on each render, so changed settings show at the next one. The run does not use this
// config; it reads and checks its own.
Site load_site(const Path& folder) {
  const ProjectConfig config = load_project_config(folder);
  return {folder, site_languages(config.content_paths), site_networks(config), config.blog};
}

// Choosing the files

std::optional<Path> transcript_of(const Path& recording) {
  // A file beside the recording wins. Only without one are the library items loaded and searched
  // for captions that belong to the recording.
  if (auto beside = find_transcript_beside(recording)) return beside;
  return hearthframe::sibling_file_with_role(hearthframe::library::load_library_items(), recording,
                                             Role::captions);
}

void take_picked(const Form& form, const std::vector<Path>& paths) {
  // Tells which of the two fields the paths are meant for. Only the first path is used.
  const OpenPicker from = form.picker.take();
  if (paths.empty()) return;
  if (from == OpenPicker::transcript) form.transcript_path.set(paths.front());
  if (from == OpenPicker::recording) {
    // Looks for a transcript only where none is chosen, so one that the user picked beforehand is
    // kept.
    if (!form.transcript_path.peek()) form.transcript_path.set(transcript_of(paths.front()));
    form.recording.set(paths.front());
  }
}

hearthframe::FilePickerProps recording_request() {
  return {.title = "Choose a recording to repurpose",
          .roles = {Role::video, Role::audio, Role::clip, Role::source},
          .extensions = {kRecordingExtensions.begin(), kRecordingExtensions.end()},
          .app = std::string(kAppId)};
}

hearthframe::FilePickerProps transcript_request(const std::optional<Path>& recording) {
  return {.title = "Choose the transcript",
          .roles = {Role::captions, Role::text, Role::other},
          .extensions = {kTranscriptExtensions.begin(), kTranscriptExtensions.end()},
          .app = std::string(kAppId),
          .related = recording};
}

Node file_picker(const Form& form) {
  const OpenPicker open = form.picker.read();
  if (open == OpenPicker::none) return nothing;
  // One component serves both fields; the open picker decides the request. A transcript request
  // also names the chosen recording as its related file.
  return component(hearthframe::FilePicker,
                   {.request = open == OpenPicker::recording ? recording_request()
                                                             : transcript_request(form.recording.read()),
                    .on_pick = [=](const std::vector<Path>& paths) { take_picked(form, paths); },
                    .on_close = [picker = form.picker] { picker.set(OpenPicker::none); }});
}

// The fields

Node field(std::string_view name, Node content) {
  return div(cls("settings-field"), label(name), std::move(content));
}

Node chosen_file(const std::optional<Path>& path, std::string_view none_chosen) {
  return span(cls("repurpose-file"), path ? platform::file_name_of(*path) : std::string(none_chosen));
}

// The shared lock of the small buttons: they are disabled during a run, so the files on show stay
// those that the run was given.
Node small_button(const Form& form, std::string_view text, Listener listener) {
  return button(cls("btn-small"), disabled(form.progress.busy.read()), on_first_click(std::move(listener)),
                text);
}

Node choose_button(const Form& form, OpenPicker which) {
  return small_button(form, "Choose…", [picker = form.picker, which] { picker.set(which); });
}

Node recording_field(const Form& form) {
  return field("Recording", div(cls("repurpose-pick"), chosen_file(form.recording.read(), "None chosen"),
                                choose_button(form, OpenPicker::recording)));
}

// A chosen file hides the paste box, in line with the run, which uses the pasted text only when
// there is no file. Text pasted earlier stays in its cell and is there again once the file is
// removed.
Node transcript_field(const Form& form) {
  const auto& file = form.transcript_path.read();
  const auto remove = [path = form.transcript_path] { path.set(std::nullopt); };
  return field(
      "Transcript",
      fragment(
          div(cls("repurpose-pick"), chosen_file(file, "None chosen: choose a file or paste it below"),
              file ? small_button(form, "Remove", remove) : nothing,
              choose_button(form, OpenPicker::transcript)),
          file ? nothing
               : textarea(cls("repurpose-paste"), attr("rows", "5"),
                          placeholder("Or paste the transcript here"), disabled(form.progress.busy.read()),
                          bind_value(form.pasted_text)),
          p(cls("settings-hint"),
            "Subtitles (.srt or .vtt) give each clip its start and end; plain text only says which passage "
            "to cut.")));
}

// The caller marks the selected option; this adds the label and disables the list during a run.
Node select_field(const Form& form, std::string_view name, Node options, Listener choose) {
  return field(name,
               select(disabled(form.progress.busy.read()), on_change(std::move(choose)), std::move(options)));
}

Node language_field(const Form& form, const std::vector<std::string>& languages) {
  // The same call as in start_run, so the language shown as selected is the one the run gets, even
  // before the user has chosen any.
  const std::string current = effective_lang(form.language.read(), languages);
  const Node options = each(languages, [&](const std::string& code) {
    return option(value(code), selected(code == current), base::to_upper(code));
  });
  return select_field(form, "Language", options,
                      [language = form.language](Event& event) { language.set(event.value); });
}

Node clips_field(const Form& form) {
  // iota leaves out its end, hence the + 1: bounds of 1 and 3 would list 1, 2 and 3.
  const Node options = each(std::views::iota(kFewestClips, kMostClips + 1), [&](size_t count) {
    return option(value(std::to_string(count)), selected(count == form.clip_count.read()),
                  std::to_string(count));
  });
  return select_field(form, "Clips", options, [clip_count = form.clip_count](Event& event) {
    // A value that does not read as a number leaves the count as it was.
    if (const auto count = base::parse_integer<size_t>(event.value)) clip_count.set(*count);
  });
}

// The options carry kBlogModeNames as their values and the listener parses those back, so the
// names and the parser must agree. The labels are only shown. A value that does not parse leaves
// the choice as it was.
Node blog_field(const Form& form) {
  const Node options = each(kBlogModes, [&](BlogMode mode) {
    return option(value(kBlogModeNames[mode]), selected(mode == form.blog_choice.read()),
                  kBlogModeLabels[mode]);
  });
  return select_field(form, "Blog", options, [blog_choice = form.blog_choice](Event& event) {
    if (const auto mode = parse_repurpose_blog_mode(event.value)) blog_choice.set(*mode);
  });
}

Node options_row(const Form& form, const Site& site) {
  // This request is never run. It holds just the networks, which is enough to ask whether there is
  // one for clips.
  const bool takes_clips = RepurposeRequest{.networks = site.networks}.clip_network().has_value();
  // Fields that offer no choice on this site are left out, but their cells keep their defaults and
  // start_run still reads them.
  return div(cls("repurpose-row"), site.languages.size() > 1 ? language_field(form, site.languages) : nothing,
             takes_clips ? clips_field(form) : nothing, site.has_blog ? blog_field(form) : nothing);
}

// The run

void start_run(const Form& form, const Site& site, const Workspace& workspace) {
  const auto& recording = form.recording.peek();
  // A second click may be on its way before the page has disabled the button.
  if (!recording || form.progress.busy.peek()) return;
  // The title handed over belongs to the file handed over. If the user has picked b.mp4 in place
  // of a.mp4, the order goes out with an empty title.
  const bool is_handed_over = form.prefill && form.prefill->media == *recording;
  // A snapshot of the cells, so the task does not depend on later changes to them. The blog choice
  // starts as a full draft even where the site has no blog, so it is replaced by none there.
  RepurposeOrder order{.site = site.folder,
                       .request = {.media = *recording,
                                   .lang = effective_lang(form.language.peek(), site.languages),
                                   .title = is_handed_over ? form.prefill->title : "",
                                   .networks = site.networks,
                                   .clips = form.clip_count.peek(),
                                   .blog = site.has_blog ? form.blog_choice.peek() : BlogMode::none},
                       .transcript_file = form.transcript_path.peek(),
                       .pasted_text = form.pasted_text.peek()};
  // Set before the spawn, so that a second click stops at the check above. The task sets it back
  // to false when the work is done.
  form.progress.busy.set(true);
  // Removes the last run's result, so an old error or list of drafts does not stand beside the new
  // run.
  form.progress.result.set(std::nullopt);
  spawn(repurpose_recording_task(std::move(order), form.progress, workspace));
}

Node start_button(const Form& form, const Site& site, const Workspace& workspace) {
  const bool busy = form.progress.busy.read();
  // A chosen file is enough, whatever the paste box holds. Without one, the pasted text must be
  // more than blank.
  const bool has_transcript = form.transcript_path.read() || !base::is_blank(form.pasted_text.read());
  return button(cls("btn-primary"), disabled(busy || !form.recording.read() || !has_transcript),
                on_first_click([=] { start_run(form, site, workspace); }),
                busy ? "Writing the drafts…" : "Repurpose");
}

// A draft without a network is the blog one. The file's path serves as the key that identifies the
// line among its siblings.
Node draft_line(const RepurposedDraft& draft) {
  return li(span(cls("repurpose-kind"), draft.network ? kNetworkLabels[*draft.network] : "Blog"),
            " " + draft.topic)
      .key(draft.file.native());
}

// A failure shows its error alone; the count, the drafts and the notes come only with a success.
Node result_area(const Result<RepurposeOutcome>& outcome) {
  if (!outcome) return p(cls("repurpose-error"), outcome.error().full());
  return div(cls("repurpose-result"),
             p(cls("settings-saved"), fmt::format("{} drafts queued", outcome->drafts.size())),
             ul(each(outcome->drafts, draft_line)),
             each(outcome->notes, [](const std::string& note) { return p(cls("settings-hint"), note); }));
}

/// In a low window the result would appear out of sight, below the form.
void use_result_in_view(const RepurposeProgress& progress) {
  // Runs again when the result changes; the reset at the start of a run leaves it empty and
  // scrolls nothing. The offset of 1e6 pixels is meant to lie far past the end, and the browser
  // stops at the bottom.
  use_effect([result = progress.result] {
    if (result.read()) run_script("document.querySelector('.repurpose-modal')?.scrollTo(0, 1e6);");
  });
}

}  // namespace

Node RepurposeModal(const Workspace& workspace) {
  // Made once for each opening and kept across renders. The request is read only then, so a later
  // change to it does not overwrite the fields in use.
  const Form form = use_once([&] { return Form{.prefill = workspace.layout.repurpose_request.peek()}; });
  use_result_in_view(form.progress);
  const Site site = load_site(open_site_folder(workspace.app));
  const auto& result = form.progress.result.read();

  // Not on the second half of a double click, whose first opened this window or closed the picker.
  const Attr close = on_first_click([open = workspace.layout.repurpose_open, busy = form.progress.busy] {
    // Refused during a run, whose task still has to write to the progress cells of this opening.
    if (!busy.peek()) open.set(false);
  });
  // The backdrop, the × and Done share one close handler. Done replaces the start button only
  // after a success, so after a failure the user can correct the fields and start again. The
  // picker stands beside the window and not inside it.
  return fragment(
      div(cls("modal-backdrop"), close),
      div(cls("modal repurpose-modal"),
          div(cls("modal-head"), h2("Repurpose a recording"),
              button(cls("modal-close"), title("Close"), close, "×")),
          div(cls("modal-body"),
              p(cls("settings-hint"),
                "A finished Tindlewave video or Ambrosel recording, and its transcript, become short clips to "
                "cut, carousel slides, a post for each network and a blog draft. Everything is queued as a "
                "draft: edit, reorder or delete what you don't want before you post it."),
              recording_field(form), transcript_field(form), options_row(form, site),
              result ? result_area(*result) : nothing),
          div(cls("modal-footer"), result && *result ? button(cls("btn-primary"), close, "Done")
                                                     : start_button(form, site, workspace))),
      file_picker(form));
}

}  // namespace inkharbour
