/*
 * Answers an assistant's calls to the library's tools. call_library_tool finds the tool by name in
 * kTools and runs its handler, which checks the arguments, reads or changes items through the
 * library's functions and answers with items as JSON. Most handlers return a Json value and are
 * adapted by as_value; list_media writes its text directly. The handlers that set a status, tags
 * or notes load the item again afterwards, so their answer shows what was stored.
 */
#include "hearthframe/src/library/mcp_tools.h"

#include <fmt/format.h>

#include <algorithm>

#include "base/calendar.h"
#include "base/text.h"
#include "base/unicode.h"
#include "hearthframe/src/library/detail/mcp_tool_list.h"
#include "hearthframe/src/library/search.h"
#include "hearthframe/src/library/store.h"
#include "hearthframe/src/mcp_arguments.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace hearthframe::library {
namespace {

using base::Json;

constexpr size_t kDefaultLimit = 50;
constexpr int kDefaultCalendarDays = 7;

// Keys with nothing to say are left out, except `files`, which may be an empty list. Notes can be
// long, so only their presence is told. write_library_item gives the same fields, and a change to
// one function belongs in the other too.
Json library_item_json(const Item& item) {
  Json json = {{"id", item.id},
               {"title", item.title},
               {"kind", kKindNames[item.kind]},
               {"app", item.app},
               {"status", kStatusNames[item.status]},
               {"date", item.date},
               {"files", Json::array()}};
  for (const auto& file : item.files) {
    json["files"].push_back({{"path", platform::path_text(file.path)}, {"role", file_role_name(file.role)}});
  }
  for (const auto& link : item.links) {
    json["in"].push_back({{"app", link.app}, {"label", link.label}, {"open", link.target}});
  }
  if (item.network) json["network"] = *item.network;
  if (item.manual) json["set_by_hand"] = true;
  if (!item.tags.empty()) json["tags"] = item.tags;
  if (item.url) json["url"] = *item.url;
  if (!item.notes.empty()) json["has_notes"] = true;
  return json;
}

/// What library_item_json gives, written straight into the answer: a list may hold every item of the
/// library. Keys in byte order, as every object is written.
void write_library_item(base::QuotedJsonWriter& out, const Item& item) {
  // The writer takes keys in the order of these calls, so a new key has to be put in its
  // alphabetical place: has_notes comes after files and before id.
  out.begin_object().key("app").text(item.app).key("date").text(item.date).key("files").begin_array();
  for (const auto& file : item.files) {
    out.begin_object().key("path").text(platform::path_text(file.path)).key("role").text(file_role_name(file.role));
    out.end_object();
  }
  out.end_array();
  if (!item.notes.empty()) out.key("has_notes").boolean(true);
  out.key("id").text(item.id);
  // Without this check an item without links would get an empty `in`, which library_item_json
  // leaves out.
  if (!item.links.empty()) {
    out.key("in").begin_array();
    for (const auto& link : item.links) {
      out.begin_object().key("app").text(link.app).key("label").text(link.label).key("open").text(link.target);
      out.end_object();
    }
    out.end_array();
  }
  out.key("kind").text(kKindNames[item.kind]);
  if (item.network) out.key("network").text(*item.network);
  if (item.manual) out.key("set_by_hand").boolean(true);
  out.key("status").text(kStatusNames[item.status]);
  if (!item.tags.empty()) {
    out.key("tags").begin_array();
    for (const auto& tag : item.tags) out.text(tag);
    out.end_array();
  }
  out.key("title").text(item.title);
  if (item.url) out.key("url").text(*item.url);
  out.end_object();
}

// Names the tool that gives valid ids, so that the assistant can go on from the failure.
std::unexpected<Error> no_item(std::string_view id) {
  return fail(fmt::format("no item {} (list_media gives them)", id));
}

/// An item that is not there is named; one that cannot be read says why.
Result<> named_item_change(std::string_view id, Result<> changed) {
  if (!changed && changed.error().not_found()) return no_item(id);
  return changed;
}

Result<Json> get_media_answer(const std::string& id) {
  const auto item = load_item(id);
  if (!item) return no_item(id);
  auto json = library_item_json(*item);
  // The full text, next to the has_notes mark that lists carry.
  json["notes"] = item->notes;
  // `missing` appears only when at least one file is gone.
  for (const auto* file : missing_item_files(item->files))
    json["missing"].push_back(platform::path_text(file->path));
  return json;
}

// Lowered first, so that Video is taken as video.
std::optional<Kind> parse_kind(std::string_view text) { return kKindNames.parse(base::ascii_lower(text)); }

Result<Kind> kind_argument(std::string_view text) {
  if (const auto kind = parse_kind(text)) return *kind;
  return fail(fmt::format("kind is video, audio, image, blog or social, not {}", text));
}

// The fallback stands in only for an argument that was not given; one that is no day fails, so a
// typing slip doesn't silently show other days.
Result<base::Date> day_arg(const Json& arguments, std::string_view name, base::Date fallback) {
  const auto text = optional_str_arg(arguments, name);
  if (!text) return fallback;
  if (const auto day = base::parse_day(*text)) return *day;
  return fail(fmt::format("{} is a day like 2026-11-02, not {}", name, *text));
}

std::string text_arg(const Json& arguments, std::string_view name) {
  return optional_str_arg(arguments, name).value_or("");
}

std::vector<std::string> tags_arg(const Json& arguments) {
  return json_array_strings(base::member(arguments, "tags"));
}

ToolOutcome list_media(const Json& arguments) {
  const auto items = load_library_items();
  // `found` holds pointers to the items, not copies, so `items` must stay untouched until the
  // answer is written.
  const auto found = items_matching_query(items, parse_kind(text_arg(arguments, "kind")),
                                          parse_media_status(text_arg(arguments, "status")),
                                          optional_str_arg(arguments, "app"), text_arg(arguments, "query"));
  // Limits only what is written, while `total` counts all matches: with 120 found and no limit
  // given, the answer has 50 items and a total of 120.
  const auto shown = std::min(found.size(), count_arg(arguments, "limit").value_or(kDefaultLimit));
  base::QuotedJsonWriter out;
  out.begin_object().key("items").begin_array();
  for (const auto* item : std::span(found).first(shown)) write_library_item(out, *item);
  out.end_array().key("total").number(found.size());
  return std::move(out.end_object()).take();
}

Result<Json> get_media(const Json& arguments) {
  return get_media_answer(TRY(required_str_arg(arguments, "id")));
}

Result<Json> calendar(const Json& arguments) {
  const auto first_day = TRY(day_arg(arguments, "from", platform::today()));
  // Capped at kLastDay, so that a `from` in the last week of the supported calendar still gets a
  // valid end.
  const auto last_day =
      TRY(day_arg(arguments, "to", std::min(base::add_days(first_day, kDefaultCalendarDays), base::kLastDay)));
  // Equal days pass and give a calendar of one day.
  if (last_day < first_day) return fail("to is before from");
  const auto from = base::format_date(first_day);
  const auto to = base::format_date(last_day);

  auto items = load_library_items();
  // Days are compared as text, which works because year, month and day have fixed widths. item_day
  // cuts the time off first: 2026-11-05T09:00 as a whole would sort after 2026-11-05 and fall out
  // of a range ending that day. An item without a date sorts before `from` and is dropped.
  std::erase_if(items, [&](const Item& item) { return item_day(item) < from || item_day(item) > to; });
  // Sorts by the whole date, so within a day an item without a time comes before those with one.
  // Being stable, it keeps items of the same date in the order they were loaded, the last written
  // first.
  std::ranges::stable_sort(items, {}, &Item::date);

  auto days = Json::array();
  for (const auto& item : items) {
    const std::string day(item_day(item));
    // Looking at the last group is enough, since sorting put items of one day side by side. Days
    // without items don't appear in the answer.
    if (days.empty() || days.back()["day"] != day) days.push_back({{"day", day}});
    days.back()["items"].push_back(library_item_json(item));
  }
  return Json{{"from", from}, {"to", to}, {"days", std::move(days)}};
}

Result<Json> plan_media(const Json& arguments) {
  const auto title = TRY(required_str_arg(arguments, "title"));
  const auto date = TRY(required_str_arg(arguments, "date"));
  // The calendar compares dates as text, so 2026-1-4 would never be found again.
  if (!base::parse_day(base::first_chars(date, 10))) {
    return fail(fmt::format("date is a day like 2026-11-04, or 2026-11-04T09:00, not {}", date));
  }
  const auto kind = TRY(kind_argument(optional_str_arg(arguments, "kind").value_or("video")));
  // The answer carries the new item's id, which fulfil_plan needs later.
  return library_item_json(
      TRY(plan_media_item(kind, title, date, text_arg(arguments, "notes"), tags_arg(arguments))));
}

Result<Json> fulfil_plan(const Json& arguments) {
  const auto plan = TRY(required_str_arg(arguments, "plan"));
  const auto id = TRY(required_str_arg(arguments, "id"));
  // Both are looked up before anything changes, so that the failure names the id that is wrong.
  for (const auto& given : {plan, id}) {
    if (!load_item(given)) return no_item(given);
  }
  return library_item_json(TRY(fulfil_plan_item(plan, id)));
}

Result<Json> set_media_status(const Json& arguments) {
  const auto id = TRY(required_str_arg(arguments, "id"));
  const auto word = TRY(required_str_arg(arguments, "status"));
  // Checked before the item is loaded, so an unknown word fails without reading the disk.
  const auto status = parse_media_status(word);
  if (!status) return fail("no status " + word);
  const auto item = load_item(id);
  if (!item) return no_item(id);
  // Both conditions count: a blog idea planned in the library is a post too, but its app is
  // `library`, so its status can be set here.
  if (is_post_kind(item->kind) && item->app == "inkharbour") {
    return fail("a post's status is Inkharbour's: publish or schedule it there");
  }
  TRY(set_item_status(id, *status));
  return get_media_answer(id);
}

Result<Json> set_media_tags(const Json& arguments) {
  const auto id = TRY(required_str_arg(arguments, "id"));
  // No lookup beforehand, unlike set_media_status, which has to know the item's kind; a missing
  // item shows in the failure of the change itself.
  TRY(named_item_change(id, set_item_tags(id, tags_arg(arguments))));
  return get_media_answer(id);
}

Result<Json> set_media_notes(const Json& arguments) {
  const auto id = TRY(required_str_arg(arguments, "id"));
  // Without a text the notes are set to an empty one.
  TRY(named_item_change(id, set_item_notes(id, base::text_member(arguments, "notes").value_or(""))));
  return get_media_answer(id);
}

Result<Json> add_media(const Json& arguments) {
  const auto& list = base::member(arguments, "paths");
  // Tells something that is no list apart from an empty list, which passes.
  if (!list.is_array()) return fail("paths is a list of absolute paths");
  std::vector<Path> paths;
  // Each path is checked before the first is added, so one bad path among ten means that none is
  // added.
  for (const auto& text : json_array_strings(list)) {
    // The reference holds only until the next emplace_back, which may move the paths.
    const auto& path = paths.emplace_back(text);
    if (!path.is_absolute() || !platform::is_file(path))
      return fail(text + " isn't a file, as an absolute path");
  }
  const auto added = TRY(add_media_files(paths));
  Json answer = {{"added", Json::array()}};
  for (const auto& item : added) answer["added"].push_back(library_item_json(item));
  return answer;
}

// A function pointer must match its type exactly, so a handler that returns Result<Json> can't
// stand in the table itself. Taking the handler as a template argument makes a plain function of
// the right type for each one.
template <Result<Json> (*run)(const Json&)>
ToolOutcome as_value(const Json& arguments) {
  return run(arguments);
}

// Here the bare names are the handlers and those in `schemas` their descriptions. A new tool needs
// both and a row, marked as writing if it changes any item.
constexpr Tool kTools[] = {
    {"list_media", schemas::list_media, list_media, ToolAccess::reads},
    {"get_media", schemas::get_media, as_value<get_media>, ToolAccess::reads},
    {"calendar", schemas::calendar, as_value<calendar>, ToolAccess::reads},
    {"plan_media", schemas::plan_media, as_value<plan_media>, ToolAccess::writes},
    {"fulfil_plan", schemas::fulfil_plan, as_value<fulfil_plan>, ToolAccess::writes},
    {"set_media_status", schemas::set_media_status, as_value<set_media_status>, ToolAccess::writes},
    {"set_media_tags", schemas::set_media_tags, as_value<set_media_tags>, ToolAccess::writes},
    {"set_media_notes", schemas::set_media_notes, as_value<set_media_notes>, ToolAccess::writes},
    {"add_media", schemas::add_media, as_value<add_media>, ToolAccess::writes},
};

}  // namespace

std::span<const Tool> library_tools() { return kTools; }

// None means that the name is not one of these tools; a tool that ran and failed reports it inside
// the outcome.
std::optional<ToolOutcome> call_library_tool(std::string_view name, const Json& arguments) {
  const auto* tool = find_tool(kTools, name);
  if (!tool) return std::nullopt;
  return tool->run(arguments);
}

}  // namespace hearthframe::library
