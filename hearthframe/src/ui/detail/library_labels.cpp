/*
 * Turns an item's kind, origin and status into the words and the CSS class its listing shows.
 */
#include "hearthframe/src/ui/detail/library_labels.h"

#include "hearthframe/src/apps.h"

namespace hearthframe {

std::string item_kind_label(const library::Item& item) {
  // Only a social post that names its network gets past this; a network without a case below is
  // shown just as it is stored.
  if (item.kind != library::Kind::social || !item.network)
    return std::string(library::kKindLabels[item.kind]);
  if (item.network == "linkedin") return "LinkedIn";
  if (item.network == "x") return "X";
  if (item.network == "instagram") return "Instagram";
  if (item.network == "tiktok") return "TikTok";
  return *item.network;
}

std::string item_origin_label(std::string_view app) {
  return app == library::kLibraryApp ? "Added by hand" : app_display_name(app);
}

std::string status_class(library::Status status) {
  return "hearth-status-" + std::string(library::kStatusNames[status]);
}

}  // namespace hearthframe
