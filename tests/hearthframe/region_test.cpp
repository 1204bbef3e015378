/*
 * Checks the lookup of regions by id and the reading of the gateway's reply about which of them
 * are unavailable.
 */
#include "hearthframe/src/region.h"

#include <gmock/gmock.h>

namespace hearthframe {
namespace {

TEST(Regions, AreFoundByTheirTrimmedId) {
  EXPECT_EQ(region_by_id(" europe\n").value().label, "🇪🇺 Europe");
  EXPECT_EQ(region_by_id("usa").value().name, "United States");
  for (const char* id : {"Europe", "eu", ""}) EXPECT_FALSE(region_by_id(id)) << id;
}

TEST(Regions, AreUnavailableOnlyWhenTheGatewayPlainlySaysSo) {
  // Only a literal false next to a text id counts. A 0, an absent field, an id that is a number, a
  // list in the wrong shape or a reply that isn't JSON leaves the region available.
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {R"({"regions":[{"id":"usa","available":false},{"id":"china","available":false}]})", {"usa", "china"}},
      {R"({"regions":[{"id":"usa","available":true},{"id":"europe"},{"id":"china","available":0}]})", {}},
      {R"({"regions":[{"id":7,"available":false},"usa",null]})", {}},
      {R"({"regions":{"usa":{"id":"usa","available":false}}})", {}},
      {"<html>", {}},
  };
  for (const auto& [body, ids] : cases) EXPECT_EQ(parse_regions_reply(body), ids) << body;
}

}  // namespace
}  // namespace hearthframe
