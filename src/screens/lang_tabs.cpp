/*
 * Draws a row of language buttons over a shared language cell: the active tab goes by
 * effective_lang, since the cell may name no offered language, and a click writes the tab's code
 * to the cell.
 */
#include "src/screens/lang_tabs.h"

#include "base/unicode.h"
#include "src/screens/helpers.h"
#include "webui/html.h"

namespace inkharbour {

using namespace webui;

Node LangTabs(const LangTabsProps& props) {
  if (props.langs.size() < 2) return nothing;
  const std::string shown = effective_lang(props.lang.read(), props.langs);
  return div(cls("lang-tabs"), each(props.langs, [&](const std::string& code) {
               return button(cls("tab", code == shown ? "active" : ""),
                             on_click([lang = props.lang, code] { lang.set(code); }), base::to_upper(code));
             }));
}

}  // namespace inkharbour
