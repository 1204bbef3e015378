/*
 * Keeps the texts of a new-post form in one JSON file per form. use_kept_form makes a FormKeeper
 * once, whose constructor fills the cells from the file; each later change then starts a delayed
 * keep, and unmounting keeps at once. Copies of a FormKeeper share one State, so the effect, the
 * delayed tasks and the caller go by the same record of what was last kept.
 */
#include "src/screens/kept_form.h"

#include <algorithm>

#include "base/json.h"
#include "base/json_record.h"
#include "base/text.h"
#include "platform/files.h"
#include "src/site/app_config.h"
#include "webui/webui.h"

namespace inkharbour {
namespace {

using namespace webui;

constexpr std::chrono::milliseconds kKeepPause{1200};

Result<platform::Path> kept_form_file(std::string_view form) {
  return TRY(app_data_folder()) / "new-posts" / (std::string(form) + ".json");
}

// Passes over "lang" whatever it holds. An empty list counts as nothing typed too, which is how
// became_post asks for the file to be removed.
bool nothing_typed(const FormTexts& texts) {
  return std::ranges::all_of(
      texts, [](const auto& field) { return field.first == "lang" || base::is_blank(field.second); });
}

}  // namespace

Result<std::optional<std::map<std::string, std::string>>> kept_form_texts(std::string_view form) {
  const platform::Path file = TRY(kept_form_file(form));
  const auto text = TRY(with_context(platform::read_text_if_exists(file), platform::path_text(file)));
  if (!text) return std::nullopt;
  return with_context(base::parse_record<std::map<std::string, std::string>>(*text),
                      platform::path_text(file));
}

Result<> keep_form_texts(std::string_view form, const FormTexts& texts) {
  const platform::Path file = TRY(kept_form_file(form));
  if (nothing_typed(texts)) {
    if (!platform::is_file(file)) return {};
    return with_context(platform::remove_file(file), platform::path_text(file));
  }
  base::OrderedJson record = base::OrderedJson::object();
  for (const auto& [name, text] : texts) record[name] = text;
  return with_context(platform::write_file(file, base::pretty_json(record), {.create_folders = true}),
                      platform::path_text(file));
}

struct FormKeeper::State {
  KeptFormCells cells;
  FormTexts last_kept;
};

FormKeeper::FormKeeper(KeptFormCells cells) : state_(std::make_shared<State>(State{std::move(cells)})) {
  const auto kept = kept_form_texts(state_->cells.form);
  if (!kept) {
    state_->cells.status.set("Couldn't read the text kept from before: " + kept.error().full());
  } else if (*kept) {
    for (const auto& [name, cell] : state_->cells.fields) {
      if (const auto found = (*kept)->find(name); found != (*kept)->end()) cell.set(found->second);
    }
    if (!nothing_typed(typed())) state_->cells.status.set(std::string(kTextIsBack));
  }
  // This holds after a failed read too: the file that couldn't be read then stays as it is until
  // the user changes a text.
  state_->last_kept = typed();
}

FormTexts FormKeeper::typed() const {
  FormTexts texts;
  for (const auto& [name, cell] : state_->cells.fields) texts.emplace_back(name, cell.peek());
  return texts;
}

FormTexts FormKeeper::read() const {
  FormTexts texts;
  for (const auto& [name, cell] : state_->cells.fields) texts.emplace_back(name, cell.read());
  return texts;
}

void FormKeeper::keep() const {
  FormTexts texts = typed();
  if (texts == state_->last_kept) return;
  const auto kept = keep_form_texts(state_->cells.form, texts);
  if (!kept) return state_->cells.status.set("Couldn't keep the text: " + kept.error().full());
  state_->last_kept = std::move(texts);
}

void FormKeeper::became_post(FormTexts post) const {
  // Kept or not, what the file holds is out of date: the next keep writes or removes it.
  state_->last_kept.clear();
  // If the user typed on while the post was being sent, the texts differ, and keep() below writes
  // the newer ones instead of removing the file.
  if (typed() == post) {
    const auto removed = keep_form_texts(state_->cells.form, {});
    if (!removed) return state_->cells.status.set("Couldn't keep the text: " + removed.error().full());
    state_->last_kept = std::move(post);
    return;
  }
  keep();
}

namespace {

// Each change takes the next number, and only the task with the newest one keeps: changes 1, 2 and
// 3 within 1.2 seconds start three tasks, and the first two wake to find 3 and do nothing.
Task<> keep_later(FormKeeper keeper, std::shared_ptr<std::uint64_t> changes, std::uint64_t change) {
  AWAIT(sleep_for(kKeepPause));
  if (*changes == change) keeper.keep();
}

}  // namespace

const FormKeeper& use_kept_form(const KeptFormCells& cells) {
  const FormKeeper& keeper = use_once([&] { return FormKeeper(cells); });
  const auto changes = use_once([] { return std::make_shared<std::uint64_t>(0); });
  use_effect([keeper, changes] {
    // The result is not needed: the reading is what makes this effect run again when a field
    // changes.
    keeper.read();
    spawn(keep_later(keeper, changes, ++*changes));
  });
  use_drop([keeper] { keeper.keep(); });
  return keeper;
}

}  // namespace inkharbour
