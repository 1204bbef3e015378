#pragma once

// What is typed into a form that starts a new post is kept among the user's own data as it is typed, and
// at once when the form goes, until it becomes a post; the form offers it back when it next opens.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/result.h"
#include "webui/signal.h"

namespace inkharbour {

/// A form's texts by field name, in the form's order.
using FormTexts = std::vector<std::pair<std::string, std::string>>;

/// The line that tells that the texts are back.
inline constexpr std::string_view kTextIsBack =
    "Your text from before is back. It is not saved as a post yet.";

/// None when nothing is kept for `form`; fails when what is kept cannot be read, naming the file.
Result<std::optional<std::map<std::string, std::string>>> kept_form_texts(std::string_view form);
/// Keeps the texts for `form`, or forgets them when every one is blank but "lang": the language alone
/// is not worth keeping.
Result<> keep_form_texts(std::string_view form, const FormTexts& texts);

struct KeptFormCells {
  std::string form;  ///< Names its file: a network's name, or "blog".
  std::vector<std::pair<std::string, webui::Signal<std::string>>> fields;
  webui::Signal<std::string> status;
};

class FormKeeper {
 public:
  explicit FormKeeper(KeptFormCells cells);

  FormTexts typed() const;
  /// The same, read so that an effect follows it.
  FormTexts read() const;
  /// Keeps what is typed now, unless it is kept already.
  void keep() const;
  /// `post`, as the form sent it, is a post now: it is no longer kept, but what was typed since is.
  void became_post(FormTexts post) const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

/// On the first render fills the cells with what was kept from before and says so in `status`; from then
/// on keeps them a moment after each change and when the form unmounts.
const FormKeeper& use_kept_form(const KeptFormCells& cells);

}  // namespace inkharbour
