/*
 * Checks how free text becomes search keywords for a picker request and how file extensions become
 * an accept list.
 */
#include "hearthframe/src/picker_request.h"

#include <gmock/gmock.h>

namespace hearthframe {
namespace {

using testing::ElementsAre;

TEST(PickerRequest, KeywordsAreTheDistinctTellingWords) {
  // Common words and words under three characters, such as "3D", are dropped.
  EXPECT_THAT(text_keywords("The cat and the Hat, with YOUR 3D Élan"), ElementsAre("cat", "hat", "élan"));
  // Length counts characters, not bytes: "éà" takes four bytes in UTF-8 but is too short.
  // Underscore and apostrophe split words, and "ÉTÉ" repeats "été".
  EXPECT_THAT(text_keywords("éà été_2026 pour l'ÉTÉ"), ElementsAre("été", "2026"));
}

TEST(PickerRequest, KeywordsAddUp) {
  auto request = picker_with_context_text(picker_props_new("inkharbour", "Images"), "Launch day");
  request = picker_with_context_text(request, "day trip");
  EXPECT_THAT(request.keywords, ElementsAre("launch", "day", "trip"));
}

TEST(PickerRequest, ExtensionsMakeTheAcceptList) {
  EXPECT_EQ(picker_accept_list({}), "");
  EXPECT_EQ(picker_accept_list(picker_with_extensions({}, {"PNG", "jpg"})), ".png,.jpg");
}

}  // namespace
}  // namespace hearthframe
