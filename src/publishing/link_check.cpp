/*
 * Asks each web address in a Markdown text whether it answers, and reports those that don't.
 * check_links_task gathers the addresses, runs check_link on them in parallel and builds the
 * report when all are done.
 */
#include "src/publishing/link_check.h"

#include <fmt/core.h>

#include <set>

#include "base/web_address.h"
#include "platform/http.h"
#include "platform/parallel.h"
#include "src/posts/markdown_scan.h"
#include "src/program/hearth.h"

namespace inkharbour {
namespace {

namespace http = platform::http;

constexpr size_t kMostRequestsAtOnce = 16;
/// Only the status is read, so only headers arrive: redirects' too, but no page weighs in.
constexpr size_t kHeadersLimit = size_t{1} << 20;

std::vector<std::string> web_addresses(std::string_view markdown) {
  // The set has an address that is linked twice asked only once, and its sorted order becomes that
  // of the report.
  std::set<std::string> addresses;
  for (auto& link : markdown_links(markdown)) {
    if (base::is_web_address(link.target)) {
      addresses.insert(std::move(link.target));
    }
  }
  return {addresses.begin(), addresses.end()};
}

// A redirect status that comes back as the answer counts as fine; 400 and above doesn't.
bool is_fine(const Result<http::Response>& answer) {
  return answer && answer->status >= 200 && answer->status < 400;
}

}  // namespace

std::optional<std::string> check_link(const std::string& url, std::chrono::milliseconds timeout) {
  // The timeout goes to each request, so an address that fails both HEAD and GET may take it
  // twice.
  const auto ask = [&](std::string method) {
    return http::send({.method = std::move(method),
                       .url = url,
                       .headers = {{"User-Agent", user_agent() + " (link check)"}},
                       .timeout = timeout,
                       .answer_limit = kHeadersLimit,
                       .status_only = true});
  };
  if (is_fine(ask("HEAD"))) return std::nullopt;
  // Many servers refuse or mishandle HEAD, so only a GET can condemn an address.
  const auto answer = ask("GET");
  if (is_fine(answer)) return std::nullopt;
  if (answer) return fmt::format("{} answers {}.", url, http::status_text(answer->status));
  if (answer.error().code == std::errc::timed_out) return fmt::format("{} didn't answer.", url);
  return fmt::format("{} couldn't be reached.", url);
}

LinkReport check_links_task(std::string_view markdown, std::chrono::milliseconds timeout) {
  const auto addresses = web_addresses(markdown);
  // One slot for each address, made beforehand: parallel calls write to different elements and
  // need no lock, and failures keep the order of the addresses whichever answers first.
  std::vector<std::optional<std::string>> findings(addresses.size());
  platform::parallel_for(addresses.size(), kMostRequestsAtOnce,
                         [&](size_t i) { findings[i] = check_link(addresses[i], timeout); });

  LinkReport report;
  for (auto& finding : findings) {
    if (finding) report.failures.push_back(std::move(*finding));
  }
  if (report.failures.empty()) report.note = "Every link answers.";
  return report;
}

}  // namespace inkharbour
