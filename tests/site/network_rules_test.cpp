/*
 * Checks the counting of hashtags and the list of networks left after some are hidden.
 */
#include "src/site/network_rules.h"

#include <gmock/gmock.h>

namespace inkharbour {
namespace {

TEST(NetworkRules, AHashtagIsAWordOfAHashAndALetterOrDigit) {
  EXPECT_EQ(count_hashtags("#tag, #1st\n#été\u3000#日本"), 4);
  EXPECT_EQ(count_hashtags("# ##tag #-x #_x word#tag"), 0);
}

TEST(NetworkRules, OnlyAnExactNameHidesANetwork) {
  // Upper-case "X" doesn't hide Network::x, because letter case counts.
  EXPECT_THAT(site_networks({.hidden_networks = {"tiktok", "X", "linkedin"}}),
              testing::ElementsAre(Network::x, Network::instagram));
}

}  // namespace
}  // namespace inkharbour
