/*
 * Posts a short text on Bluesky or Mastodon and gives back the new post's address. post_teaser is
 * the way in: it trims the text, checks its length and the account, and only then lets a request
 * go out. Mastodon takes one request with a stored token, while Bluesky needs a login first, whose
 * token and account id go into the second request. Links in a Bluesky text are marked by byte
 * offsets, so the facets have to be computed from exactly the text that is sent.
 */
#include "src/crosspost/social.h"

#include <fmt/format.h>

#include "base/percent_encoding.h"
#include "base/text.h"
#include "base/unicode.h"
#include "base/web_address.h"
#include "platform/clock.h"
#include "src/crosspost/exchange.h"

namespace inkharbour {
namespace {

using base::Json;

constexpr auto kBlueskyService = "https://bsky.social";
constexpr auto kBlueskyApp = "https://bsky.app";
constexpr auto kBlueskyPostType = "app.bsky.feed.post";

/// Punctuation at its end belongs to the sentence.
std::string_view link_at_start_of(std::string_view text) {
  // length moves on only after a character that isn't white space, so it stops just before the
  // first space, or at the end of the text. Whole characters are popped, so the cut never falls
  // inside a multi-byte one.
  size_t length = 0;
  for (auto rest = text; !rest.empty() && !base::is_white_space(base::pop_front_char(rest));) {
    length = text.size() - rest.size();
  }
  return base::trim_end(text.substr(0, length), ".,;:!?\"')");
}

platform::http::Headers bearer(std::string_view token) {
  return {{"Authorization", fmt::format("Bearer {}", token)}};
}

/// 2024-05-01T09:30:00.250Z
std::string utc_timestamp(platform::Instant instant) {
  using namespace std::chrono;
  // Splitting at the day leaves the time since midnight in milliseconds: 09:30:00.250 is 34200250,
  // and the remainder by 1000 is 250. The padding keeps 7 ms as .007 rather than .7.
  const auto day = floor<days>(instant);
  const auto time = floor<milliseconds>(instant - day);
  return fmt::format("{}.{:03}Z", base::format_date_time({day, time}, "%Y-%m-%dT%H:%M:%S"),
                     time.count() % 1000);
}

Result<std::string> post_on_mastodon(const Accounts& accounts, std::string_view text) {
  const auto instance = mastodon_instance_url(accounts);
  const CrosspostRequest request{.url = instance + "/api/v1/statuses",
                                 .headers = bearer(base::trim(accounts.mastodon_token)),
                                 .body = {{"status", text}}};
  // A missing url gives an empty address, not a failure: the request has succeeded by then, and an
  // error would invite a second post.
  return base::text_member(TRY(send_social_request(request, "Mastodon", instance)), "url").value_or("");
}

Result<std::string> post_on_bluesky(const Accounts& accounts, std::string_view text) {
  const auto service = bluesky_service_url(accounts);
  // The handle may be typed with its @, so "@ann" becomes "ann". It serves both as the login name
  // and in the profile address built at the end.
  const auto handle = base::trim_start(base::trim(accounts.bluesky_handle), "@");

  const CrosspostRequest login{
      .url = service + "/xrpc/com.atproto.server.createSession",
      .body = {{"identifier", handle}, {"password", base::trim(accounts.bluesky_password)}}};
  // The session lasts for this one call: each teaser logs in anew, and nothing is kept between
  // posts.
  const auto session = TRY(send_social_request(login, "Bluesky", "Bluesky"));
  const auto access_token = base::text_member(session, "accessJwt");
  if (!access_token) return fail("Bluesky gave no session");
  const auto did = base::text_member(session, "did");
  if (!did) return fail("Bluesky gave no account id");

  const Json record = {{"$type", kBlueskyPostType},
                       {"text", text},
                       {"facets", bluesky_link_facets(text)},
                       {"createdAt", utc_timestamp(platform::now())}};
  const CrosspostRequest create{
      .url = service + "/xrpc/com.atproto.repo.createRecord",
      .headers = bearer(*access_token),
      .body = {{"repo", *did}, {"collection", kBlueskyPostType}, {"record", record}}};
  const auto uri =
      base::text_member(TRY(send_social_request(create, "Bluesky", "Bluesky")), "uri").value_or("");
  // The uri names the record, not a web page. Its last part is the record's key, so one that ends
  // in /app.bsky.feed.post/3kab gives 3kab, which the app's own address needs.
  const auto record_key = base::split(uri, "/").back();
  return fmt::format("{}/profile/{}/post/{}", kBlueskyApp, handle, base::percent_encode(record_key));
}

}  // namespace

bool teaser_target_configured(TeaserTarget target, const Accounts& accounts) {
  // Whatever isn't Bluesky counts as Mastodon, here as in post_teaser and teaser_limit, so a third
  // target needs a branch in all three. The Bluesky service is not asked for, because
  // bluesky_service_url has a default.
  if (target == TeaserTarget::bluesky) {
    return !base::is_blank(accounts.bluesky_handle) && !base::is_blank(accounts.bluesky_password);
  }
  return !base::is_blank(accounts.mastodon_instance) && !base::is_blank(accounts.mastodon_token);
}

Result<std::string> post_teaser(const Accounts& accounts, std::string_view text, TeaserTarget target) {
  const auto label = kTeaserTargetLabels[target];
  text = base::trim(text);
  if (text.empty()) return fail("there is no teaser to post");
  // The limit is inclusive and counts characters, not bytes, after trimming: for Bluesky 300 pass
  // and 301 fail, and spaces at either end cost nothing.
  if (const auto length = base::char_count(text); length > teaser_limit(target)) {
    return fail(fmt::format("the teaser is {} characters; {} takes {}", length, label, teaser_limit(target)));
  }
  if (!teaser_target_configured(target, accounts)) {
    return fail(fmt::format(
        "{} isn't set up: add the account under Cross-posting in the settings (the flag at the top right of the window)",
        label));
  }
  return target == TeaserTarget::bluesky ? post_on_bluesky(accounts, text) : post_on_mastodon(accounts, text);
}

std::string describe_teaser_outcome(TeaserTarget target, const Result<std::string>& outcome) {
  const auto label = kTeaserTargetLabels[target];
  if (outcome) return fmt::format("On {}: {}", label, *outcome);
  return fmt::format("Couldn't post on {}: {}", label, outcome.error().full());
}

Json bluesky_link_facets(std::string_view text) {
  auto facets = Json::array();
  for (size_t start = base::find_web_address(text); start != text.npos;) {
    const auto link = link_at_start_of(text.substr(start));
    // Offsets are in bytes and the end is exclusive. In "See " followed by a 20-byte address and a
    // full stop, the facet runs from 4 to 24. After "Café " an address starts at 6, since é takes
    // two bytes in UTF-8.
    const size_t end = start + link.size();
    const Json feature = {{"$type", "app.bsky.richtext.facet#link"}, {"uri", link}};
    facets.push_back(
        {{"index", {{"byteStart", start}, {"byteEnd", end}}}, {"features", Json::array({feature})}});
    // Searching on from the end of this link keeps facets from overlapping and moves the loop
    // forward.
    start = base::find_web_address(text, end);
  }
  return facets;
}

std::string bluesky_service_url(const Accounts& accounts) {
  const auto service = service_base(accounts.bluesky_service);
  return service.empty() ? kBlueskyService : service;
}

std::string mastodon_instance_url(const Accounts& accounts) {
  const auto instance = service_base(accounts.mastodon_instance);
  // An empty instance would come out as a bare scheme; post_teaser refuses a blank account field
  // before it gets here.
  return base::is_web_address(instance) ? instance : "https://" + instance;
}

}  // namespace inkharbour
