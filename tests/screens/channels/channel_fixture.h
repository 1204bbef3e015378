#pragma once

#include "tests/screens/fixture.h"
#include "tests/support/sites.h"

namespace inkharbour {

/// As much of a PNG file as gives its size.
inline std::string png_header(uint32_t width, uint32_t height) {
  std::string bytes("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16);
  for (const uint32_t side : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(side >> shift);
  }
  return bytes;
}

/// For tests of the network tabs, on a site in English and French.
class ChannelTest : public ScreenTest {
 protected:
  /// `place` is the path below the language's folder, such as x/queue/launch.md.
  Path file(std::string_view place, std::string_view lang = "en") const {
    return site / "content" / lang / place;
  }
  void put_post(std::string_view place, const std::string& front_matter,
                const std::string& body = "Text.\n") {
    test::write(file(place), yaml_post(front_matter, body));
  }

  void open_tab(std::string tab) { launch({.project_path = site, .crosspost = accounts, .last_tab = tab}); }
  webui::Element row(std::string_view topic) { return page->find_text(topic, ".post-item-title").parent(); }
  /// Opens the tab with the post of this topic selected.
  void show(std::string tab, std::string_view topic) {
    open_tab(std::move(tab));
    row(topic).click();
  }
  void press(std::string_view button) { page->find_text(button, ".panel button").click(); }
  webui::Element preview() { return page->find(".panel-right"); }

  const Path site = make_site(
      {},
      {.content_paths = ContentPaths{{{"en", {"en/queue", "en/blog"}}, {"fr", {"fr/queue", "fr/blog"}}}}});
  Accounts accounts;
};

}  // namespace inkharbour
