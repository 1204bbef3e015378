/*
 * Checks the price notes beside the model regions, first as plain arithmetic and then in the
 * rendered section. A fake gateway answers the requests for models and regions, and the headless
 * page shows what becomes of the answers. The region is a signal shared with the section, so a
 * click changes it and setting it redraws the section.
 */
#include "src/screens/settings/model_section.h"

#include <gmock/gmock.h>

#include <cmath>

#include "src/program/hearth.h"
#include "tests/support/fake_gateway.h"
#include "tests/support/registered_app.h"
#include "webui/headless/headless_host.h"

namespace inkharbour {
namespace {

using namespace webui;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;

TEST(CreditsEstimate, RoundsUpAndSurvivesAnyPrice) {
  // The rows fit multiplier × 3000 ÷ tokens, rounded up: 10 × 3000 ÷ 10000 is 3, and 3000 ÷ 2999
  // becomes 2. Zero tokens count as one, a negative or NaN price gives 1, and a huge one stops at
  // the largest int64_t.
  const std::tuple<double, int64_t, const char*> cases[] = {
      {1, 10000, "≈ 1 credit a post"},
      {10, 10000, "≈ 3 credits a post"},
      {1, 2999, "≈ 2 credits a post"},
      {-2, 10000, "≈ 1 credit a post"},
      {NAN, 10000, "≈ 1 credit a post"},
      {1, 0, "≈ 3000 credits a post"},
      {1e300, 1, "≈ 9223372036854775807 credits a post"}};
  for (const auto& [multiplier, tokens, note] : cases)
    EXPECT_EQ(credits_estimate({"usa", multiplier, tokens}), note);
}

TEST(ModelSection, ShowsWhatEachRegionCostsOnceTheGatewayHasAnswered) {
  const test::RegisteredApp app(app_identity());
  test::FakeGateway gateway;
  // The second `china` entry has no multiplier and must not displace the first one's price. Europe
  // is not listed at all, which gives "not offered".
  gateway.on("GET", gateway.kModelsPath,
             {.body = R"({"data": [{"id": "china", "multiplier": 10}, {"id": "china"}, {"id": "usa"}]})"});
  gateway.on("GET", "/v1/regions", {.body = R"({"regions": [{"id": "usa", "available": false}]})"});
  const Signal<std::string> region("china");
  const Signal<bool> shown;
  HeadlessHost page([&] { return shown.read() ? component(ModelSection, region) : nothing; });
  // Held before the section is mounted, so that the "…" shown while waiting can be seen.
  page.hold_jobs();
  shown.set(true);
  EXPECT_THAT(page.texts(".region-note"), Each("…"));
  page.find_text("Europe").click();
  EXPECT_EQ(region.peek(), "europe");

  page.release_jobs();
  EXPECT_THAT(page.texts(".region-note"), ElementsAre("not offered", "≈ 3 credits a post", "Coming soon"));
  EXPECT_TRUE(page.find("[title='Coming soon']").disabled());
  EXPECT_EQ(page.find(".region.active").attribute("title"), "zuro, in Europe");
  EXPECT_THAT(page.texts(".settings-hint"), ElementsAre(HasSubstr("Europe")));
  // One request for each path: choosing another region asks for nothing again.
  EXPECT_EQ(gateway.requests().size(), 2u);
}

TEST(ModelSection, SaysWhyThereAreNoPrices) {
  const Signal<std::string> region("china");
  {
    // No fake gateway exists yet, so there is no key to ask with.
    HeadlessHost page(component(ModelSection, region));
    EXPECT_THAT(page.texts(".region-note"), Each("no access key"));
    EXPECT_THAT(page.texts(".settings-hint"), ElementsAre(HasSubstr("ZURO_API_KEY")));
  }
  test::FakeGateway gateway;
  gateway.on("GET", gateway.kModelsPath, {.status = 401, .body = R"({"error": {"message": "bad key"}})"});
  HeadlessHost page(component(ModelSection, region));
  EXPECT_THAT(page.texts(".region-note"), Each("price unknown"));
  EXPECT_THAT(page.texts(".settings-hint"), ElementsAre(HasSubstr("China"), HasSubstr("bad key")));

  // A region the section doesn't know marks none as active and takes the hints away, the gateway's
  // error included.
  region.set("mars");
  EXPECT_FALSE(page.has(".region.active"));
  EXPECT_FALSE(page.has(".settings-hint"));
}

}  // namespace
}  // namespace inkharbour
