#include "hearthframe/src/ui/library_items.h"

#include "hearthframe/src/library/item_files.h"
#include "webui/hooks.h"

namespace hearthframe {
namespace {

using namespace webui;

Task<> library_load_task(LibraryItems items, uint64_t listed_fingerprint) {
  while (true) {
    AWAIT(sleep_for(std::chrono::milliseconds(800)));
    const uint64_t fingerprint = library::library_fingerprint();
    if (std::exchange(listed_fingerprint, fingerprint) != fingerprint)
      items.set(library::load_library_items());
  }
}

}  // namespace

LibraryItems use_library_items() {
  // Taken before the listing, so that a change between the two is not missed.
  const uint64_t fingerprint = use_once(library::library_fingerprint);
  const LibraryItems items = use_signal(library::load_library_items);
  use_task(library_load_task, items, fingerprint);
  return items;
}

}  // namespace hearthframe
