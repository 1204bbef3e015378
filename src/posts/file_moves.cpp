/*
 * Carries out lists of file changes so that one cut off part way can be finished or undone later.
 * run_file_moves takes the lock, which first finishes older records, writes its steps down as
 * JSON, hands them to perform and drops the record once nothing is pending. perform calls take for
 * each step, and undo for the earlier ones when a required step fails. Leftover records go through
 * the same perform from their first step, so take has to tell from the files alone what was
 * already done.
 */
#include "src/posts/file_moves.h"

#include <fmt/format.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <set>

#include "base/json.h"
#include "platform/trash.h"
#include "src/posts/plan.h"
#include "src/site/post_addresses.h"
#include "src/site/post_names.h"
#include "src/site/site_folders.h"
#include "src/site/site_settings.h"

namespace inkharbour {
namespace {

using base::Json;
using platform::path_text;
using Kind = FileStep::Kind;

// These names are written into the records and parsed back. A record holding a name that is no
// longer listed here counts as unreadable, and finish_records drops it without taking its steps.
constexpr auto kKindNames =
    base::enum_names<Kind>("move", "rewrite", "copy", "discard", "remove", "forget", "create");

Path moves_folder(const Path& site) { return inkharbour_folder(site) / "moves"; }

// Decides which steps perform tries to undo. Discard, remove and forget steps stay done, which is
// why a list should have its required reversible steps before them.
bool is_reversible(Kind kind) {
  return kind == Kind::move || kind == Kind::rewrite || kind == Kind::copy || kind == Kind::create;
}

/// Links count as what they are, not as what they lead to.
bool is_there(const Path& path) {
  std::error_code ignored;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

// A record names the site's files relative to it, so that it still holds for a site folder that was
// renamed in the meantime.

std::string stored_path(const Path& site, const Path& path) {
  // Without a usable relative path the full one is stored; restored_path then takes an absolute
  // path as it stands.
  const auto inside = platform::relative_to(site, path);
  return path_text(inside && !inside->empty() ? *inside : path);
}

// The reverse of stored_path: "en/a.md" read for a site now at /new becomes /new/en/a.md. Anything
// but a string gives an empty path, which moves_of_record rejects wherever a step needs `path`.
Path restored_path(const Path& site, const Json& text) {
  const Path path = text.is_string() ? Path(text.get<std::string>()) : Path();
  return path.empty() || path.is_absolute() ? path : site / path;
}

Json record_json(const Path& site, const FileMoves& moves) {
  Json steps = Json::array();
  for (const FileStep& step : moves.steps) {
    Json fields = {{"kind", kKindNames[step.kind]}, {"required", step.required}};
    if (step.kind == Kind::forget) {
      fields["network"] = step.network ? Json(kNetworkNames[*step.network]) : Json();
      fields["lang"] = step.lang;
      fields["filename"] = step.filename;
    } else {
      fields["path"] = stored_path(site, step.path);
    }
    if (!step.to.empty()) fields["to"] = stored_path(site, step.to);
    // Both texts of a rewrite are kept in the record, since after a crash they are what tells
    // whether the file was already written, and what undo puts back.
    if (step.kind == Kind::rewrite) fields["before"] = step.before;
    if (step.kind == Kind::rewrite || step.kind == Kind::create) fields["after"] = step.after;
    steps.push_back(std::move(fields));
  }
  return {{"what", moves.what}, {"steps", std::move(steps)}};
}

// One unreadable step rejects the whole record, so that a list with a gap in it is not carried
// out.
std::optional<FileMoves> moves_of_record(const Path& site, const Json& record) {
  FileMoves moves{base::text_member(record, "what").value_or("")};
  const Json& steps = base::member(record, "steps");
  if (!steps.is_array()) return std::nullopt;
  for (const Json& fields : steps) {
    const auto kind = kKindNames.parse(base::text_member(fields, "kind").value_or(""));
    if (!kind) return std::nullopt;
    // Anything but an explicit false counts as required, so a doubtful step stops the work rather
    // than being passed over.
    FileStep step{.kind = *kind,
                  .path = restored_path(site, base::member(fields, "path")),
                  .to = restored_path(site, base::member(fields, "to")),
                  .before = base::text_member(fields, "before").value_or(""),
                  .after = base::text_member(fields, "after").value_or(""),
                  .network = kNetworkNames.parse(base::text_member(fields, "network").value_or("")),
                  .lang = base::text_member(fields, "lang").value_or(""),
                  .filename = base::text_member(fields, "filename").value_or(""),
                  .required = base::member(fields, "required") != false};
    if (step.kind != Kind::forget && step.path.empty()) return std::nullopt;
    moves.steps.push_back(std::move(step));
  }
  return moves;
}

// A file that cannot be read counts as different, because callers delete one of the two when this
// returns true.
bool same_bytes(const Path& a, const Path& b) {
  const auto first = platform::read_bytes(a);
  const auto second = platform::read_bytes(b);
  return first && second && *first == *second;
}

Result<> move_path(const Path& from, const Path& to) {
  TRY(platform::create_folders(to.parent_path()));
  auto moved = platform::rename_new(from, to);
  // Only a plain file that fails for lying on another file system goes on to the copy. Any other
  // error is returned as it came, and so is that of a folder on another file system.
  if (moved || moved.error().code != std::errc::cross_device_link || !platform::is_file(from)) return moved;
  // Another file system: the copy is whole before the original goes.
  TRY(platform::copy_file(from, to, {.keep_existing = true}));
  return platform::remove_file(from);
}

Result<> taken(const Path& path) { return fail(fmt::format("{} is in the way", path_text(path))); }
Result<> gone(const Path& path) { return fail(fmt::format("{} is gone", path_text(path))); }

/// Takes one step unless it is taken already, which is how a record left by a crash is finished.
Result<> take(const Path& site, const FileStep& step, std::vector<Discarded>& discarded) {
  switch (step.kind) {
    case Kind::move: {
      // Four cases follow: only the source there means the move is still to do, only the target
      // means it was done before, neither is an error, and both need a look at their bytes.
      const bool from = is_there(step.path);
      const bool to = is_there(step.to);
      if (!from) return to ? Result<>() : gone(step.path);
      if (!to) return with_context(move_path(step.path, step.to), path_text(step.path));
      // A copy to another file system that was cut off before the original went.
      if (platform::is_file(step.path) && same_bytes(step.path, step.to))
        return platform::remove_file(step.path);
      return taken(step.to);
    }
    case Kind::rewrite: {
      const auto text = platform::read_text_if_exists(step.path);
      if (!text || !*text) return gone(step.path);
      // Checked before `before`, so that repeating a finished rewrite succeeds. With "a" to become
      // "b", a file holding "b" is left alone, one holding "a" is written, and one holding "c" is
      // an error, which keeps someone else's edit.
      if (**text == step.after) return {};
      if (**text != step.before) return fail(fmt::format("{} was changed meanwhile", path_text(step.path)));
      return with_context(platform::write_file(step.path, step.after), path_text(step.path));
    }
    case Kind::copy:
      if (!is_there(step.to))
        return with_context(platform::copy_file(step.path, step.to, {.keep_existing = true}),
                            path_text(step.path));
      // The target is there already. A source that is gone is no error, as a later step of the
      // same list may have moved or discarded it before the work was cut off.
      if (!is_there(step.path) || same_bytes(step.path, step.to)) return {};
      return taken(step.to);
    case Kind::discard:
      // A path already gone counts as done and adds nothing to `discarded`, so the list names only
      // what this run discarded.
      if (!is_there(step.path)) return {};
      discarded.push_back(TRY(discard_file(site, step.path)));
      return {};
    case Kind::remove:
      if (!is_there(step.path)) return {};
      return platform::remove_file(step.path);
    case Kind::create: {
      if (!is_there(step.path))
        return with_context(platform::write_file(step.path, step.after, {.create_folders = true, .keep_existing = true}),
                            path_text(step.path));
      // A file that already holds `after` is taken for this step's own work from an earlier try.
      if (platform::read_text(step.path).value_or("") == step.after) return {};
      return taken(step.path);
    }
    case Kind::forget:
      if (step.network) {
        plan_forget_network_post(site, *step.network, step.lang, step.filename);
      } else {
        plan_forget_draft(site, step.lang, step.filename);
      }
      return {};
  }
  return {};
}

/// Puts back what a step did, as far as it did it.
Result<> undo(const FileStep& step) {
  // Each case first checks that the files still look as the step left them. If they don't, it
  // touches nothing and reports success, so a step that was never taken or a file edited since
  // does not keep the record alive.
  switch (step.kind) {
    case Kind::move:
      if (is_there(step.to) && !is_there(step.path)) return move_path(step.to, step.path);
      return {};
    case Kind::rewrite:
      if (platform::read_text(step.path).value_or("") == step.after)
        return platform::write_file(step.path, step.before);
      return {};
    case Kind::copy:
      // The copy goes only while the original is there with the same bytes, so undoing never
      // removes the last one.
      if (is_there(step.to) && is_there(step.path) && same_bytes(step.path, step.to))
        return platform::remove_file(step.to);
      return {};
    case Kind::create:
      if (platform::read_text(step.path).value_or("") == step.after) return platform::remove_file(step.path);
      return {};
    default: return {};
  }
}

// `outcome` is what the caller is told, and `settled` decides whether the record goes. An
// unsettled result always carries an error.
struct Performed {
  Result<std::vector<Discarded>> outcome;
  bool settled = true;  ///< False when an undo failed, so that the record must stay for another try.
};

Performed perform(const Path& site, const FileMoves& moves) {
  std::vector<Discarded> discarded;
  for (size_t i = 0; i < moves.steps.size(); ++i) {
    const FileStep& step = moves.steps[i];
    const auto taken_step = take(site, step, discarded);
    // The error of a step that is not required is dropped here, and the steps after it are still
    // taken.
    if (taken_step || !step.required) continue;
    bool settled = true;
    // Goes backwards, as a later step may build on what an earlier one made: a failure at i = 3
    // undoes steps 2, 1 and 0, but not step 3 itself. undo is called before `settled` is looked
    // at, so one failed undo does not keep the others from being tried.
    for (size_t j = i; j-- > 0;) {
      if (is_reversible(moves.steps[j].kind)) settled = undo(moves.steps[j]).has_value() && settled;
    }
    return {fail(taken_step.error()), settled};
  }
  return {std::move(discarded)};
}

Result<> drop_record(const Path& record) {
  TRY(platform::remove_file(record));
  // Removing the file changes its folder, which is synced too so that a finished record does not
  // reappear after a power loss.
  platform::sync_folder(record.parent_path());
  return {};
}

// The time is padded to 20 digits so that names sorted as text are sorted by time: 5 becomes
// 00000000000000000005. The process id and the counter keep records made at the same instant
// apart.
Path new_record_path(const Path& site) {
  static std::atomic<unsigned> counter;
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return moves_folder(site) / fmt::format("{:020}-{}-{}.json",
                                          std::chrono::duration_cast<std::chrono::nanoseconds>(now).count(),
                                          ::getpid(), counter++);
}

std::vector<Path> records_in(const Path& site) {
  std::vector<Path> records;
  for (const auto& entry : platform::folder_entries(moves_folder(site))) {
    if (entry.is_file && entry.name.ends_with(".json")) records.push_back(moves_folder(site) / entry.name);
  }
  return records;  // Oldest first, by their names.
}

// Callers must hold the lock on the post files. Without it, the record of a change still under way
// in another process would look like a leftover and be carried out twice.
std::vector<FinishedMoves> finish_records(const Path& site) {
  std::vector<FinishedMoves> finished;
  for (const Path& record : records_in(site)) {
    const auto json = base::parse_json(platform::read_text(record).value_or(""));
    const auto moves = json ? moves_of_record(site, *json) : std::nullopt;
    if (!moves) {
      // Not one that this program wrote: it was never acted on.
      (void)drop_record(record);
      continue;
    }
    auto [outcome, settled] = perform(site, *moves);
    // An unsettled record stays in its folder, so the next caller that takes the lock tries it
    // again from the first step.
    if (settled) (void)drop_record(record);
    if (outcome) {
      finished.push_back({moves->what});
    } else {
      finished.push_back({moves->what, fail(outcome.error().context(
                                           settled ? "so it was undone" : "it is left for the next try"))});
    }
  }
  return finished;
}

Path free_place(const Path& folder, const Path& name) {
  // A dangling link also occupies the name, since is_there looks at the link itself.
  if (!is_there(folder / name)) return folder / name;
  const std::string stem = path_text(name.stem());
  const std::string extension = platform::extension_of(name);
  return extension.empty() ? free_bundle_path(folder, stem) : free_post_path(folder, stem, extension);
}

}  // namespace

FileStep move_step(Path from, Path to, bool required) {
  return {.kind = Kind::move, .path = std::move(from), .to = std::move(to), .required = required};
}

FileStep rewrite_step(Path path, std::string before, std::string after) {
  return {
      .kind = Kind::rewrite, .path = std::move(path), .before = std::move(before), .after = std::move(after)};
}

FileStep copy_step(Path from, Path to) {
  return {.kind = Kind::copy, .path = std::move(from), .to = std::move(to)};
}

FileStep discard_step(Path path, bool required) {
  return {.kind = Kind::discard, .path = std::move(path), .required = required};
}

// Not required, so a leftover copy that cannot be removed does not undo the work done before it.
FileStep remove_step(Path path) { return {.kind = Kind::remove, .path = std::move(path), .required = false}; }

FileStep forget_step(std::optional<Network> network, std::string lang, std::string filename) {
  return {.kind = Kind::forget,
          .network = network,
          .lang = std::move(lang),
          .filename = std::move(filename),
          .required = false};
}

FileStep create_step(Path path, std::string text) {
  return {.kind = Kind::create, .path = std::move(path), .after = std::move(text)};
}

// Leftovers are finished after locking and before the caller looks at any file, so that it decides
// on the files as they are after that work. The results are not passed on from here;
// finish_file_moves is the one that reports them.
Result<platform::FileLock> lock_post_files(const Path& site) {
  const Path file = inkharbour_folder(site) / "posts.lock";
  auto lock = TRY(with_context(platform::lock_file(file), path_text(file)));
  finish_records(site);
  return lock;
}

Result<std::vector<Discarded>> run_file_moves(const Path& site, const FileMoves& moves) {
  // Has to come before the record is written: lock_post_files carries out every record it finds,
  // and would take this one for a leftover.
  const auto lock = TRY(lock_post_files(site));
  const Path record = new_record_path(site);
  // No step is taken unless the record was written, as nothing could finish or undo the steps
  // after a crash without it.
  TRY(with_context(platform::write_file(record, base::pretty_json(record_json(site, moves)),
                                        {.create_folders = true, .keep_existing = true}),
                   fmt::format("couldn't note what {} does in {}", moves.what, path_text(record))));
  auto [outcome, settled] = perform(site, moves);
  if (settled) {
    (void)drop_record(record);
  } else {
    // Reading the error needs no check, because perform returns an unsettled result only together
    // with one.
    return fail(outcome.error().context(moves.what + " is left half done until the next change to the site"));
  }
  return outcome;
}

/// What writers that were killed left of their temporary files, in the folders of the site's own files and
/// its posts' folders: once in a while, as more may have been killed since.
void remove_stale_site_temporaries(const Path& site) {
  static platform::Pacer pacer(std::chrono::minutes(10));
  if (!pacer.due(site.native())) return;
  const ProjectConfig config = load_project_config(site);
  // A set, since languages and networks may share a folder, which is then swept once.
  std::set<Path> folders = {inkharbour_folder(site),
                            platform::join_inside(site, site_images_location(config, site).folder)};
  for (const auto& lang : site_languages(config.content_paths)) {
    const auto [queue, blog] = language_folders(config, site, lang);
    folders.insert({queue, blog});
    for (const Network network : kNetworks) {
      const auto [network_queue, posted] = network_folders(config, site, network, lang);
      folders.insert({network_queue, posted});
    }
  }
  platform::remove_stale_temporaries_below(site, 0);
  for (const Path& folder : folders) platform::remove_stale_temporaries_below(folder);
}

std::vector<FinishedMoves> finish_file_moves(const Path& site) {
  remove_stale_site_temporaries(site);
  // Looking before locking spares the usual case the lock. finish_records lists the folder again
  // once the lock is held, as another process may have finished the records in between.
  if (records_in(site).empty()) return {};
  const Path file = inkharbour_folder(site) / "posts.lock";
  const auto lock = platform::lock_file(file);
  if (!lock) return {{"finishing what was cut off", fail(lock.error().context(path_text(file)))}};
  return finish_records(site);
}

std::string describe_finished_moves(const FinishedMoves& finished) {
  if (finished.outcome) return fmt::format("Finished {}, which was cut off.", finished.what);
  return fmt::format("Couldn't finish {}, which was cut off: {}", finished.what,
                     finished.outcome.error().full());
}

Path deleted_folder(const Path& site) { return inkharbour_folder(site) / "deleted"; }

Result<Discarded> discard_file(const Path& site, const Path& path) {
  if (platform::move_to_trash(path)) return Discarded{path};
  // Kept where it lay in the site, so that the user finds it and knows where it goes back.
  const auto inside = platform::relative_to(site, path);
  // A path that has no place inside the site keeps only its file name.
  const Path name = inside && !inside->empty() ? *inside : Path(platform::file_name_of(path));
  // With the Trash unavailable, en/a.md is kept as .inkharbour/deleted/en/a.md, or under another
  // free name when an earlier one lies there.
  const Path kept = free_place(deleted_folder(site) / name.parent_path(), name.filename());
  TRY(with_context(move_path(path, kept), path_text(path)));
  return Discarded{path, kept};
}

}  // namespace inkharbour
