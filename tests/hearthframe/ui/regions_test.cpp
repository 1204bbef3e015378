/*
 * Checks the flags by the numbers in their SVG shapes, and use_regions by a small component that
 * prints what the hook returns. For the hook, a registered application supplies a function in
 * place of the network, which records each request and returns a fixed answer.
 */
#include "hearthframe/src/ui/regions.h"

#include <gmock/gmock.h>

#include "base/text.h"
#include "tests/support/registered_app.h"
#include "tests/support/sandbox.h"
#include "webui/headless/headless_host.h"
#include "webui/webui.h"

namespace hearthframe {
namespace {

using namespace webui;
using testing::ElementsAre;

std::vector<std::string> drawn(std::string region, std::string_view shape, std::string_view attribute) {
  HeadlessHost page(component(RegionFlag, {std::move(region)}));
  std::vector<std::string> values;
  // Collects one value per matching shape in page order, with "-" where the attribute is missing,
  // so that positions in the result match the shapes.
  for (const Element& found : page.find("svg.hearth-flag").find_all(shape)) {
    EXPECT_TRUE(found.is_svg());
    values.push_back(found.attribute(attribute).value_or("-"));
  }
  return values;
}

TEST(RegionFlag, DrawsEachRegion) {
  const auto x = drawn("europe", "circle", "cx");
  const auto y = drawn("europe", "circle", "cy");
  ASSERT_EQ(x.size(), 12u);
  // Twelve stars stand 30 degrees apart on a circle of radius 6 around (15, 10). Star 0 is at the
  // top (15, 4), star 3 at the right (21, 10) and star 6 at the bottom (15, 16).
  EXPECT_THAT((std::array{x[0], y[0], x[3], y[3], x[6], y[6]}),
              ElementsAre("15", "4", "21", "10", "15", "16"));

  EXPECT_THAT(drawn("china", "polygon", "transform"),
              ElementsAre("translate(5 5) scale(3)", "translate(10 2)", "translate(12 4)", "translate(12 7)",
                          "translate(10 9)"));

  const auto stripes = drawn("usa", "rect[fill='#B22234']", "y");
  ASSERT_EQ(stripes.size(), 7u);
  // Thirteen stripes share a height of 20, so the second red one starts at 2 × 20 / 13 = 3.0769…,
  // and the last rectangle is 7 × 20 / 13 = 10.769… high.
  EXPECT_EQ(stripes[1], "3.076923076923077");
  EXPECT_EQ(drawn("usa", "rect", "height").back(), "10.76923076923077");

  // Names must match exactly: the trailing blank makes this an unknown region, drawn as a single
  // grey shape.
  EXPECT_THAT(drawn("usa ", "*", "fill"), ElementsAre("#888"));
}

Node UnavailableRegions() { return p(base::join(use_regions().read(), ",")); }

// Shared by the whole program, so a test has to clear it before counting requests.
std::vector<HttpRequest> asked;

std::optional<HttpResponse> gateway(const HttpRequest& request) {
  asked.push_back(request);
  return HttpResponse{200, R"({"regions":[{"id":"china","available":false}]})"};
}

TEST(UseRegions, AsksTheGatewayOnceWithoutHoldingUpThePage) {
  asked.clear();
  test::set_env("ZURO_BASE_URL", "https://gateway.example/v1");
  const test::RegisteredApp app({.id = "app", .version = "1", .http = gateway});
  const Signal<bool> shown;
  HeadlessHost page([=] { return shown.read() ? component(UnavailableRegions) : nothing; });

  // Held before the component is mounted, so the request can't finish early. The first render must
  // manage with an empty list, and releasing the job fills it in.
  page.hold_jobs();
  shown.set(true);
  EXPECT_EQ(page.find("p").text(), "");
  page.release_jobs();
  EXPECT_EQ(page.find("p").text(), "china");

  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].url, "https://gateway.example/v1/regions");
  EXPECT_EQ(asked[0].user_agent, "app/1 (regions)");
  EXPECT_EQ(asked[0].timeout, std::chrono::seconds(10));
}

TEST(UseRegions, WithoutAnAnswerEveryRegionIsAvailable) {
  // No application is registered here, so no answer comes; an empty list means that no region is
  // unavailable.
  HeadlessHost page(component(UnavailableRegions));
  EXPECT_EQ(page.find("p").text(), "");
}

}  // namespace
}  // namespace hearthframe
