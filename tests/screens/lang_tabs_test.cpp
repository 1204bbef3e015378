/*
 * Mounts the language tabs alone in a headless page: a lone language renders nothing, and a stored
 * "de" that isn't offered is shown as the first tab, EN, without the stored value being touched
 * until a tab is clicked.
 */
#include "src/screens/lang_tabs.h"

#include <gmock/gmock.h>

#include "webui/headless/headless_host.h"

namespace inkharbour {
namespace {

using testing::ElementsAre;

TEST(LangTabs, ShowsNothingWithoutAChoice) {
  webui::HeadlessHost page(webui::component(LangTabs, {.langs = {"en"}}));
  EXPECT_FALSE(page.has("*"));
}

TEST(LangTabs, MarksTheEffectiveLanguageAndWritesOnlyOnAClick) {
  const webui::Signal<std::string> lang("de");
  webui::HeadlessHost page(webui::component(LangTabs, {{"en", "pt-br"}, lang}));
  EXPECT_THAT(page.texts(".lang-tabs > .tab"), ElementsAre("EN", "PT-BR"));
  EXPECT_THAT(page.texts(".tab.active"), ElementsAre("EN"));
  EXPECT_EQ(lang.peek(), "de");

  page.find_text("PT-BR").click();
  EXPECT_EQ(lang.peek(), "pt-br");
  EXPECT_THAT(page.texts(".tab.active"), ElementsAre("PT-BR"));
}

}  // namespace
}  // namespace inkharbour
