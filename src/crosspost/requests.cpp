/*
 * Builds the HTTP requests that create or update a copy on dev.to, Hashnode, WordPress and Ghost,
 * and reads the copy's id and address from their answers. Nothing is sent here. An earlier copy
 * turns a request into an update, so the id read from one answer is what the next request needs. A
 * Ghost update takes an extra round: ghost_read_request fetches the post, read_ghost_updated_at
 * takes its time stamp, and ghost_request sends that back with the change.
 */
#include "src/crosspost/requests.h"

#include <fmt/format.h>

#include <limits>

#include "base/crypto.h"
#include "base/encoding.h"
#include "base/markdown.h"
#include "base/percent_encoding.h"
#include "base/text.h"

namespace inkharbour {
namespace {

using base::Json;

constexpr std::string_view kHashnodeSite = "https://hashnode.com";
/// In the recorded address of a Hashnode draft, by which a later update knows it for one.
constexpr std::string_view kHashnodeDraftPath = "/draft/";

// Each mutation asks for just the fields hashnode_copy reads. The draft ones ask for an id alone,
// so a draft's address is built from it.
constexpr auto kPublishPost =
    "mutation($input: PublishPostInput!) { publishPost(input: $input) { post { id url } } }";
constexpr auto kCreateDraft =
    "mutation($input: CreateDraftInput!) { createDraft(input: $input) { draft { id } } }";
constexpr auto kUpdateDraft =
    "mutation($input: UpdateDraftInput!) { updateDraft(input: $input) { draft { id } } }";
constexpr auto kUpdatePost =
    "mutation($input: UpdatePostInput!) { updatePost(input: $input) { post { id url } } }";

// Added to `now` for the token's expiry: a token made at 1000 ends at 1300. A fresh one is made
// for each request.
constexpr int64_t kGhostTokenSeconds = 300;

/// The collection's address, or that of the earlier copy in it.
std::string post_address(std::string collection, const std::optional<Copy>& earlier) {
  // The id is percent-encoded so that it stays one path segment. For id 42 the result is the
  // collection's address followed by /42.
  return earlier ? fmt::format("{}/{}", collection, base::percent_encode(earlier->id)) : collection;
}

/// `tail` follows the address of Ghost's posts.
Result<CrosspostRequest> ghost_posts_request(const Accounts& accounts, std::string method,
                                             std::string_view tail, int64_t now) {
  // A malformed key fails here, before there is a request to send.
  const auto token = TRY(ghost_admin_token(accounts.ghost_key, now));
  return CrosspostRequest{
      .method = std::move(method),
      .url = fmt::format("{}/ghost/api/admin/posts/{}", service_base(accounts.ghost_url), tail),
      .headers = {{"Authorization", "Ghost " + token}}};
}

const Json& first_ghost_post(const Json& answer) { return base::element(base::member(answer, "posts"), 0); }

// `fallback_url` stands in when the answer has no text under `url_key`; a missing id, by contrast,
// gives no copy at all.
std::optional<Copy> copy_with_number_id(const Json& post, std::string_view url_key,
                                        std::string fallback_url) {
  const auto& id = base::member(post, "id");
  if (!id.is_number_integer()) return std::nullopt;
  // nlohmann's is_number_integer is true for unsigned values too, and one above the int64_t
  // maximum would change its value in the conversion below.
  if (id.is_number_unsigned() && id.get<uint64_t>() > std::numeric_limits<int64_t>::max())
    return std::nullopt;
  return Copy{std::to_string(id.get<int64_t>()), base::text_member(post, url_key).value_or(fallback_url)};
}

// The id is enough to make a copy; a missing address becomes an empty string.
std::optional<Copy> copy_with_text_id(const Json& post) {
  const auto id = base::text_member(post, "id");
  if (!id) return std::nullopt;
  return Copy{*id, base::text_member(post, "url").value_or("")};
}

/// GraphQL reports its failures in an answer with a success status.
Result<> check_hashnode_errors(const Json& answer) {
  const auto& errors = base::member(answer, "errors");
  // No errors member, or an empty array, counts as success.
  if (!errors.is_array() || errors.empty()) return {};
  std::vector<std::string> messages;
  for (const auto& error : errors) {
    if (auto message = base::text_member(error, "message")) messages.push_back(*std::move(message));
  }
  return fail("Hashnode: " + base::join(messages, "; "));
}

std::optional<Copy> hashnode_copy(const Json& answer) {
  const auto& data = base::member(answer, "data");
  // front() on an empty object is undefined, so that case is ruled out first. It also catches an
  // answer whose data is null.
  if (!data.is_object() || data.empty()) return std::nullopt;
  const auto& payload = data.front();  // Named after the mutation.
  // Publishing and updating a post answer with `post`, the draft mutations with `draft`. The
  // address made for a draft holds the path that hashnode_request later looks for.
  if (const auto& post = base::member(payload, "post"); post.is_object()) return copy_with_text_id(post);
  const auto id = base::text_member(base::member(payload, "draft"), "id");
  if (!id) return std::nullopt;
  return Copy{*id, fmt::format("{}{}{}", kHashnodeSite, kHashnodeDraftPath, base::percent_encode(*id))};
}

}  // namespace

CrosspostRequest devto_request(const Accounts& accounts, const CrosspostArticle& article,
                               const std::optional<Copy>& earlier, std::string_view site) {
  const Json fields = {{"title", article.title},
                       {"body_markdown", article.body},
                       {"description", article.description},
                       {"tags", devto_tags(article.tags)},
                       {"canonical_url", article.canonical_url},
                       {"published", !accounts.as_draft}};
  // An update is a PUT to the article's own address, a new article a POST to the collection.
  return {.method = earlier ? "PUT" : "POST",
          .url = post_address(fmt::format("{}/api/articles", site), earlier),
          .headers = {{"api-key", std::string(base::trim(accounts.devto_key))},
                      {"accept", "application/vnd.forem.api-v1+json"}},
          .body = {{"article", fields}}};
}

CrosspostRequest hashnode_request(const Accounts& accounts, const CrosspostArticle& article,
                                  const std::optional<Copy>& earlier, std::string_view api) {
  Json input = {{"title", article.title},
                {"contentMarkdown", article.body},
                {"subtitle", article.description},
                {"tags", hashnode_tags(article.tags)},
                {"originalArticleURL", article.canonical_url}};
  Json body;
  if (earlier) {
    input["id"] = earlier->id;
    // The recorded address tells a draft from a published post, and each needs its own mutation.
    // For an update this decides, not `as_draft`.
    body["query"] = earlier->url.contains(kHashnodeDraftPath) ? kUpdateDraft : kUpdatePost;
  } else {
    input["publicationId"] = base::trim(accounts.hashnode_publication);
    body["query"] = accounts.as_draft ? kCreateDraft : kPublishPost;
  }
  // Indexing a null Json value creates the nested objects on the way.
  body["variables"]["input"] = std::move(input);
  // The method stays at its default, POST, for updates as well: in GraphQL the mutation in the
  // body says what is done.
  return {.url = std::string(api),
          .headers = {{"Authorization", std::string(base::trim(accounts.hashnode_token))}},
          .body = std::move(body)};
}

CrosspostRequest wordpress_request(const Accounts& accounts, const CrosspostArticle& article,
                                   const std::optional<Copy>& earlier) {
  // WordPress shows an application password in groups, and people paste it that way.
  const auto password = base::replace_all(base::trim(accounts.wordpress_password), " ", "");
  // Basic authentication takes user and password joined by a colon and encoded together as Base64.
  const auto credentials = fmt::format("{}:{}", base::trim(accounts.wordpress_user), password);
  // It has no field for a canonical address.
  const auto content = fmt::format("{0}\n<p><em>First published at <a href=\"{1}\">{1}</a>.</em></p>",
                                   base::render_markdown(article.body), article.canonical_url);
  // An update keeps the default POST too, which WordPress accepts at a post's own address; the id
  // in the path makes it an update.
  return {.url = post_address(service_base(accounts.wordpress_url) + "/wp-json/wp/v2/posts", earlier),
          .headers = {{"Authorization", "Basic " + base::base64_encode(credentials)}},
          .body = {{"title", article.title},
                   {"content", content},
                   {"excerpt", article.description},
                   {"status", accounts.as_draft ? "draft" : "publish"}}};
}

// Makes a JSON Web Token. The key's first part goes into the header as `kid`, so Ghost can find
// the key, and the second part signs.
Result<std::string> ghost_admin_token(std::string_view key, int64_t now) {
  const auto parts = base::split_once(base::trim(key), ":");
  if (!parts) return fail("a Ghost Admin API key is id:secret");
  // The HMAC key is the decoded bytes, not the hexadecimal text; signing with the text would give
  // a signature Ghost rejects.
  const auto secret = TRY(with_context(base::hex_decode(parts->second),
                                       "the secret part of a Ghost Admin API key is hexadecimal"));

  const Json header = {{"alg", "HS256"}, {"kid", parts->first}, {"typ", "JWT"}};
  const Json claims = {{"aud", "/admin/"}, {"exp", now + kGhostTokenSeconds}, {"iat", now}};
  // The signature covers exactly this text, so the same string has to be both signed and sent.
  const auto signed_text = fmt::format("{}.{}", base::base64_url_encode(base::compact_json(header)),
                                       base::base64_url_encode(base::compact_json(claims)));
  return fmt::format("{}.{}", signed_text, base::base64_url_encode(base::hmac_sha256(secret, signed_text)));
}

Result<CrosspostRequest> ghost_read_request(const Accounts& accounts, const Copy& earlier, int64_t now) {
  return ghost_posts_request(accounts, "GET", base::percent_encode(earlier.id) + "/", now);
}

Result<CrosspostRequest> ghost_request(const Accounts& accounts, const CrosspostArticle& article,
                                       const std::optional<GhostUpdate>& update, int64_t now) {
  Json post = {{"title", article.title},
               {"html", base::render_markdown(article.body)},
               {"custom_excerpt", article.description},
               {"canonical_url", article.canonical_url},
               {"tags", article.tags},
               {"status", accounts.as_draft ? "draft" : "published"}};
  // Ghost compares this time stamp with the stored post's and refuses the update if the post has
  // changed since it was read.
  if (update) post["updated_at"] = update->updated_at;

  // An update to id 5f gives "5f/?source=html", a new post just "?source=html". The query tells
  // Ghost to take the content from `html`.
  const auto which = update ? base::percent_encode(update->id) + "/" : "";
  auto request = TRY(ghost_posts_request(accounts, update ? "PUT" : "POST", which + "?source=html", now));
  // The body is still null here: indexing makes it an object, and push_back makes "posts" an array
  // with this one post.
  request.body["posts"].push_back(std::move(post));
  return request;
}

Result<Copy> read_crosspost_answer(CrosspostTarget target, const Json& answer) {
  std::optional<Copy> copy;
  switch (target) {
    case CrosspostTarget::devto:
      // Without an address in the answer, the dashboard is recorded, so there is still a page to
      // open.
      copy = copy_with_number_id(answer, "url", fmt::format("{}/dashboard", kDevtoSite));
      break;
    case CrosspostTarget::hashnode:
      // Comes before the id is looked for, so that Hashnode's own message is reported and not a
      // missing id.
      TRY(check_hashnode_errors(answer));
      copy = hashnode_copy(answer);
      break;
    case CrosspostTarget::wordpress: copy = copy_with_number_id(answer, "link", ""); break;
    case CrosspostTarget::ghost: copy = copy_with_text_id(first_ghost_post(answer)); break;
  }
  // The readers' empty results all end here, since a copy without an id could not be updated
  // later.
  if (!copy) return fail(fmt::format("{} gave no id", kCrosspostTargetLabels[target]));
  return *std::move(copy);
}

// Gives nothing when the answer has no such text; an update can't be built without it.
std::optional<std::string> read_ghost_updated_at(const Json& answer) {
  return base::text_member(first_ghost_post(answer), "updated_at");
}

}  // namespace inkharbour
