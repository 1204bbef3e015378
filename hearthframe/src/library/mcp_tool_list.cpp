// What an assistant is told about the library's tools.

#include "hearthframe/src/library/detail/mcp_tool_list.h"

#include "hearthframe/src/library/item.h"
#include "hearthframe/src/library/mcp_tools.h"
#include "hearthframe/src/mcp_schema.h"

namespace hearthframe::library {

// The statuses and tool names are spelled out in this text, so a change to kStatusNames or to the
// tool table has to be made here by hand as well.
std::string_view library_instructions() {
  return "The media library is shared by Tindlewave, Ambrosel and Inkharbour: every take, recording and "
         "post, with its status (planned, recording, polishing, ready, queued, posted, published), files, "
         "tags and the drafts it went into. list_media searches it, get_media reads one item, calendar gives "
         "what is planned, scheduled or done day by day. plan_media puts an idea on the calendar before "
         "anything is made, with its outline or script as notes; fulfil_plan hands it to the take, recording "
         "or post made for it. set_media_status, set_media_tags and set_media_notes change an item; a post's "
         "status is Inkharbour's own. add_media adds video, audio or picture files where they are.";
}

namespace schemas {
namespace {

using namespace schema;

// Shared by the tools that take one existing item. fulfil_plan takes two ids and words each by its
// role.
base::Json item_id() { return text("The item's id, from list_media or calendar."); }
// Taken from the table that parse_media_status reads, so each status offered here is one the
// handlers understand.
base::Json status() { return one_of(kStatusNames.names); }
base::Json tags() { return list_of(text()); }

}  // namespace

// A schema is the description, the arguments and then the names of the required ones. The last
// list is left out here, as each filter may be missing.
ToolSchema list_media() {
  // kLibraryApp stands for files added by hand and planned ideas, which belong to none of the
  // three apps.
  constexpr std::array<std::string_view, 4> kApps{"tindlewave", "ambrosel", "inkharbour", kLibraryApp};
  // The default limit is told in words and must match kDefaultLimit in mcp_tools.cpp.
  return {
      "Items in the media library every Tovelund app shares, newest first: takes from Tindlewave, "
      "recordings from Ambrosel, posts from Inkharbour, files added by hand and planned ideas. Each "
      "with its status, day, files, tags and the drafts it is in.",
      {{"query", text("Words that must all be in its title, tags, kind, status, network or file names.")},
       {"kind", one_of(kKindNames.names)},
       {"status", status()},
       {"app", one_of(kApps)},
       {"limit", integer("Default 50.")}}};
}

// The notes and the missing files are what get_media_answer adds to an item's usual fields.
ToolSchema get_media() {
  return {"One item of the media library, with its notes and which of its files are missing.",
          {{"id", item_id()}},
          {"id"}};
}

// The defaults are those the handler applies. Both ends count: from 2026-11-02 alone, the answer
// runs to 2026-11-09, which makes eight days.
ToolSchema calendar() {
  return {
      "What is planned, scheduled, made or posted each day from `from` to `to`, across the three apps: "
      "ideas, takes and recordings on the day their status last changed, posts on their planned or "
      "posted date.",
      {{"from", text("A day, 2026-11-02. Default today.")},
       {"to", text("A day. Default a week after from.")}}};
}

// The two required arguments are those the handler insists on, and the default kind repeats its
// fallback.
ToolSchema plan_media() {
  return {
      "Puts an idea on the calendar before it is made: a video or audio to record, a post to write. "
      "Notes hold its outline or the demo's script.",
      {{"title", text()},
       {"kind", one_of(kKindNames.names, "Default video.")},
       {"date", text("When it should be made or go out: 2026-11-04, or with a time, 2026-11-04T09:00.")},
       {"notes", text()},
       {"tags", tags()}},
      {"title", "date"}};
}

// The two ids are not interchangeable: `plan` is the idea that goes away, `id` the item that
// stays.
ToolSchema fulfil_plan() {
  return {
      "Hands a planned idea to what was made for it (a take, a recording, a post): its notes, tags and "
      "links move there, and the idea leaves the calendar.",
      {{"plan", text("The planned idea's id.")}, {"id", text("The item made for it.")}},
      {"plan", "id"}};
}

// raise_status works as the description says: with ready set by hand, a raise to polishing changes
// nothing, while one to queued takes over and clears the manual mark.
ToolSchema set_media_status() {
  return {
      "Sets an item's status by hand. It stays until the work moves past it. A post's status is set by "
      "publishing or scheduling it in Inkharbour.",
      {{"id", item_id()}, {"status", status()}},
      {"id", "status"}};
}

// The given list takes the place of the old one, so adding a tag means sending the present ones
// along with it.
ToolSchema set_media_tags() {
  return {"Replaces an item's tags.", {{"id", item_id()}, {"tags", tags()}}, {"id", "tags"}};
}

ToolSchema set_media_notes() {
  return {"Replaces an item's notes: an outline, a script, what is left to do.",
          {{"id", item_id()}, {"notes", text()}},
          {"id", "notes"}};
}

// The handler refuses relative paths, hence the hint on the argument.
ToolSchema add_media() {
  return {
      "Adds video, audio or picture files to the library where they are (nothing is copied), as ready. "
      "Files already in it are left out.",
      {{"paths", list_of(text(), "Absolute paths.")}},
      {"paths"}};
}

}  // namespace schemas
}  // namespace hearthframe::library
