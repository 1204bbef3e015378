/*
 * Before a test's own body runs, this fixes the clock, launches the window on a freshly made site
 * and opens one draft in the editor. The lookup helpers query the page anew at each call, so they
 * keep working after a click has replaced the editor.
 */
#pragma once

#include "tests/screens/fixture.h"
#include "tests/support/sites.h"

namespace inkharbour {

/// The whole window on a site with two drafts and a published post, the draft "Tides" in the editor.
class EditorTest : public ScreenTest {
 protected:
  // The pause after the last edit before the text is saved; each new edit starts it again.
  static constexpr std::chrono::milliseconds kAutosave{1200};
  static constexpr std::chrono::seconds kWatcher{2};

  // The clock is set before the launch, so "today" is 2 November 2026 from the start.
  EditorTest() {
    test::set_clock("2026-11-02T09:05:07");
    launch_on(site);
    open("Tides");
  }

  webui::Element row(std::string_view title) { return page->find_text(title, ".post-item-title").parent(); }
  void open(std::string_view title) { row(title).click(); }
  // Goes from the label's text up to its parent, then down to the control, so `tag` must name the
  // control's element, such as "select" for Stage.
  webui::Element field(std::string_view label, std::string_view tag = "input") {
    return page->find(".editor-wrap").find_text(label, "label").parent().find(tag);
  }
  webui::Element body() { return page->find("#md-editor"); }
  webui::Element save_button() { return page->find(".editor-footer button"); }
  std::string status() { return page->find(".editor-footer .status-msg").text(); }
  std::string notice() { return page->find(".list-notice .notice-text").text(); }

  // Declared before `site`, whose initializer uses it. The trailing YAML comment shows whether a
  // save has left an untouched line as it was.
  const std::string tides_keys = "title: Tides  # working title\ndate: 2026-10-01\ntags: [sea]";
  const Path site = make_site({{"content/en/queue/tides.md", yaml_post(tides_keys, "High water.")},
                               {"content/en/queue/winds.md", yaml_post("title: Winds", "Westerly.")},
                               {"content/en/blog/reefs.md", yaml_post("title: Reefs", "Coral.")}});
  const Path tides = site / "content/en/queue/tides.md";
};

}  // namespace inkharbour
