/*
 * Sends one HTTP request through libcurl and blocks until there is a Response or an error. `send`
 * checks the address, sets curl up and runs it; meanwhile curl hands headers, body bytes and
 * progress to callbacks that share one Transfer. A callback that ends the exchange early first
 * sets a flag there, and `send` reads those flags to name the cause, as curl's own code would only
 * say that a callback stopped it. Where a guarded request starts on plain http to this machine,
 * `on_header` also judges each redirect before curl follows it.
 */
#include "platform/http.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <fmt/format.h>

#include <map>
#include <memory>

#include "base/text.h"
#include "platform/lazy_library.h"

namespace platform::http {
namespace {

LazyLibrary curl_library("libcurl.so.4");
#define CURL_FN(name) PLATFORM_LAZY(curl_library, name)

using HeaderList = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

using Clock = std::chrono::steady_clock;

// What the callbacks and `send` share during one exchange. `send` fills the first three fields by
// position, so their order matters.
struct Transfer {
  bool status_only;
  size_t answer_limit;
  std::chrono::milliseconds quiet_limit;
  /// Set where a secret goes along from plain http on this machine, whose redirects curl lets go anywhere.
  CURL* guarded = nullptr;
  // Set when `on_body` stops a `status_only` exchange on purpose; `send` then takes curl's write
  // error for a success.
  bool hung_up = false;
  bool too_large = false;
  bool went_quiet = false;
  bool redirected_unencrypted = false;
  bool redirecting = false;  ///< The answer so far is a redirect's.
  // Runs on across redirects: `on_header` drops a redirect's headers but not their bytes, so a
  // long chain uses up the limit too.
  size_t received = 0;
  // Starts at construction, so the wait for the first byte counts as quiet time. Only bytes of the
  // answer renew it, not those being sent.
  Clock::time_point last_arrival = Clock::now();
  Response response;

  /// False when the answer grew past its limit.
  bool arrived(size_t size) {
    last_arrival = Clock::now();
    received += size;
    // Exactly the limit still passes: with a limit of 100, the 100th byte is taken and the 101st
    // ends the exchange.
    too_large = received > answer_limit;
    return !too_large;
  }
};

size_t on_body(char* bytes, size_t, size_t size, void* context) {
  auto& transfer = *static_cast<Transfer*>(context);
  // The status line and headers have come by the time a body starts, so nothing more is needed. An
  // answer without a body never gets here and ends normally.
  if (transfer.status_only) {
    transfer.hung_up = true;
    return CURL_WRITEFUNC_ERROR;
  }
  if (!transfer.arrived(size)) return CURL_WRITEFUNC_ERROR;
  transfer.response.body.append(bytes, size);
  return size;
}

/// curl calls it about once a second while nothing moves.
int on_progress(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto& transfer = *static_cast<Transfer*>(context);
  // A nonzero return makes curl abort. The flag tells `send` that silence was the cause and not
  // the overall timeout.
  transfer.went_quiet = Clock::now() - transfer.last_arrival > transfer.quiet_limit;
  return transfer.went_quiet ? 1 : 0;
}

bool is_encrypted_or_local_target(CURL* curl, std::string_view location);

// curl passes one whole header line per call, the status line and the blank last line included.
// Returning anything but `size` aborts the transfer.
size_t on_header(char* bytes, size_t, size_t size, void* context) {
  auto& transfer = *static_cast<Transfer*>(context);
  if (!transfer.arrived(size)) return 0;
  auto& headers = transfer.response.headers;
  const std::string_view line(bytes, size);
  if (line.starts_with("HTTP/")) {
    headers.clear();  // Those so far were a redirect's.
    const size_t code = line.find(' ');
    // "HTTP/1.1 302 Found" has its first space at 8, so the text from 9 on starts with '3' and the
    // answer counts as a redirect. The flag keeps a Location header in, say, a 201 from being
    // judged.
    transfer.redirecting = code != line.npos && line.substr(code + 1).starts_with('3');
  } else if (auto header = base::split_once(line, ":")) {
    headers.emplace_back(base::ascii_lower(header->first), base::trim(header->second, " \t\r\n"));
    // Refused here, before curl acts on the header, so the request is never repeated to an
    // unencrypted address elsewhere.
    if (transfer.guarded && transfer.redirecting && headers.back().first == "location" &&
        !is_encrypted_or_local_target(transfer.guarded, headers.back().second)) {
      transfer.redirected_unencrypted = true;
      return 0;
    }
  }
  return size;
}

// Builds curl's linked list, which curl reads but does not copy: the result must live until the
// transfer is over.
Result<HeaderList> header_list(const Headers& headers) {
  HeaderList list(nullptr, CURL_FN(curl_slist_free_all));
  const auto add = [&](const std::string& line) {
    // Appending to a null list starts one, and otherwise returns the same head, so ownership is
    // given up for the call and taken back from its result.
    list.reset(CURL_FN(curl_slist_append)(list.release(), line.c_str()));
  };
  bool has_content_type = false;
  for (const auto& [name, value] : headers) {
    // A line break in a pasted key would otherwise start a header of its own.
    if (value.find_first_of(std::string_view("\r\n\0", 3)) != value.npos) {
      // Names the header but not its value, which may be a secret.
      return fail(fmt::format("the {} header's value holds a line break", name));
    }
    // Names are compared in lower case, so "content-type" and "Content-Type" both count as the
    // caller's own.
    has_content_type |= base::ascii_lower(name) == "content-type";
    // curl takes "X-Empty:" as an order to leave the header out; "X-Empty;" sends it with an empty
    // value.
    add(value.empty() ? name + ";" : name + ": " + value);
  }
  // A name without a value keeps curl from adding a header of its own.
  if (!has_content_type) add("Content-Type:");
  // Otherwise curl may announce a larger body with "Expect: 100-continue" and wait for the
  // server's go-ahead before sending it.
  add("Expect:");
  return list;
}

/// A 301, 302 or 303 turns a POST into a GET, whose answer says nothing about what was to be sent.
Result<> check_post_arrived(CURL* curl) {
  const char* method = nullptr;
  CURL_FN(curl_easy_getinfo)(curl, CURLINFO_EFFECTIVE_METHOD, &method);
  // A 307 or 308 keeps the method, so a POST redirected that way still passes.
  if (!method || std::string_view(method) == "POST") return {};
  return fail("the address redirects to another one, so the request didn't arrive");
}

/// The host as curl reads it, in lower case: "example.com", "127.0.0.1", "[::1]".
std::optional<std::string> host_of(std::string_view url, std::string& scheme) {
  // curl's own parser is used so that the address judged here is read the way the transfer will
  // read it. `scheme` is left as it was when parsing fails.
  const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(CURL_FN(curl_url)(), CURL_FN(curl_url_cleanup));
  if (!parsed || CURL_FN(curl_url_set)(parsed.get(), CURLUPART_URL, std::string(url).c_str(), 0) != CURLUE_OK) {
    return std::nullopt;
  }
  const auto part = [&](CURLUPart which) -> std::optional<std::string> {
    char* text = nullptr;
    if (CURL_FN(curl_url_get)(parsed.get(), which, &text, 0) != CURLUE_OK) return std::nullopt;
    std::string copy = base::ascii_lower(text);
    // The text belongs to curl's allocator, so it is copied first and then given back through
    // `curl_free`.
    CURL_FN(curl_free)(text);
    return copy;
  };
  scheme = part(CURLUPART_SCHEME).value_or("");
  return part(CURLUPART_HOST);
}

// Expects the host as `host_of` returns it, in lower case and with brackets around IPv6.
bool is_loopback_host(std::string_view host) {
  if (host == "localhost" || host == "[::1]") return true;
  in_addr address{};
  const std::string text(host);
  return inet_pton(AF_INET, text.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127;
}

// Narrower than `is_encrypted_or_local`: https is false here even for this machine, since `send`
// asks this to decide whether redirects may use plain http.
bool is_plain_local(std::string_view url) {
  std::string scheme;
  const auto host = host_of(url, scheme);
  return scheme == "http" && host && is_loopback_host(*host);
}

/// Where a redirect's `location` leads from the address being asked, relative ones included.
bool is_encrypted_or_local_target(CURL* curl, std::string_view location) {
  const char* current = nullptr;
  CURL_FN(curl_easy_getinfo)(curl, CURLINFO_EFFECTIVE_URL, &current);
  const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> target(CURL_FN(curl_url)(), CURL_FN(curl_url_cleanup));
  char* joined = nullptr;
  if (!current || !target || CURL_FN(curl_url_set)(target.get(), CURLUPART_URL, current, 0) != CURLUE_OK ||
      CURL_FN(curl_url_set)(target.get(), CURLUPART_URL, std::string(location).c_str(), 0) != CURLUE_OK ||
      CURL_FN(curl_url_get)(target.get(), CURLUPART_URL, &joined, 0) != CURLUE_OK) {
    return false;
  }
  const std::string url(joined);
  CURL_FN(curl_free)(joined);
  return is_encrypted_or_local(url);
}

}  // namespace

// Compares exactly, which works because `on_header` stored the names in lower case; "Location"
// would find nothing. Of a repeated header, the first value is returned.
std::optional<std::string> Response::header(std::string_view lower_case_name) const {
  for (const auto& [name, value] : headers) {
    if (name == lower_case_name) return value;
  }
  return std::nullopt;
}

// Checks the address before anything goes out. A NUL is refused because `c_str()` would end the
// address there.
Result<Response> send(const Request& request) {
  // A static's initialisation runs once even when several threads make their first request
  // together.
  [[maybe_unused]] static const CURLcode initialised = CURL_FN(curl_global_init)(CURL_GLOBAL_DEFAULT);
  // curl would guess a scheme, and send credentials over plain http to an address written without one.
  if (!request.url.contains("://") || request.url.contains('\0')) return fail("not a web address");
  const bool guarded = request.carries_secret || request.encrypted_or_local_only;
  if (guarded && !is_encrypted_or_local(request.url)) {
    return fail(Error{.message = request.carries_secret
                                     ? "a password or token would go unencrypted over plain http: use https"
                                     : "the address is plain http elsewhere: use https",
                      .code = make_error_code(kUnencrypted)});
  }
  const auto headers = TRY(header_list(request.headers));
  // This, the headers and `detail` are declared before the curl handle, so they are destroyed
  // after it and curl never holds a dangling pointer to them.
  Transfer transfer{request.status_only, request.answer_limit, request.quiet_limit};
  char detail[CURL_ERROR_SIZE] = "";
  const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(CURL_FN(curl_easy_init)(), CURL_FN(curl_easy_cleanup));
  if (!curl) return fail("the HTTP client could not be started");

  // `curl_easy_setopt` is variadic and converts nothing, so each value must already have the type
  // its option expects: hence 1L and the casts to long and curl_off_t.
  const auto set = [&](CURLoption option, auto value) { CURL_FN(curl_easy_setopt)(curl.get(), option, value); };
  const auto url = base::replace_all(request.url, " ", "%20");
  set(CURLOPT_URL, url.c_str());
  set(CURLOPT_PROTOCOLS_STR, "http,https");
  // Once away from this machine, a secret must stay encrypted.
  const bool plain_redirects = !guarded || is_plain_local(request.url);
  set(CURLOPT_REDIR_PROTOCOLS_STR, plain_redirects ? "http,https" : "https");
  // With http allowed in redirects, curl's protocol list can't tell this machine from others, so
  // `on_header` has to. A guarded https request needs no such check: curl refuses its redirects to
  // http.
  if (guarded && plain_redirects) transfer.guarded = curl.get();
  set(CURLOPT_FOLLOWLOCATION, 1L);
  set(CURLOPT_MAXREDIRS, 10L);
  set(CURLOPT_NOSIGNAL, 1L);
  set(CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
  set(CURLOPT_HTTPHEADER, headers.get());
  set(CURLOPT_ERRORBUFFER, +detail);
  set(CURLOPT_WRITEFUNCTION, on_body);
  set(CURLOPT_WRITEDATA, &transfer);
  set(CURLOPT_HEADERFUNCTION, on_header);
  set(CURLOPT_HEADERDATA, &transfer);
  // Fails at once when the answer says beforehand that it is larger.
  set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.answer_limit));
  // Progress calls are off by default. With a limit of zero, `on_progress` would abort on its
  // first call.
  if (request.quiet_limit.count() > 0) {
    set(CURLOPT_NOPROGRESS, 0L);
    set(CURLOPT_XFERINFOFUNCTION, on_progress);
    set(CURLOPT_XFERINFODATA, &transfer);
  }
  // The size goes along since a body may hold NUL bytes. curl does not copy the body, which stays
  // alive in `request`. A POST without one gets "", as a null pointer would make curl read the
  // data elsewhere.
  if (request.body || request.method == "POST") {
    set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body ? request.body->size() : 0));
    set(CURLOPT_POSTFIELDS, request.body ? request.body->data() : "");
  }
  // Without CURLOPT_NOBODY, curl would wait for a body that an answer to HEAD never has.
  if (request.method == "HEAD") {
    set(CURLOPT_NOBODY, 1L);
  } else if (request.method != "GET" && request.method != "POST") {
    set(CURLOPT_CUSTOMREQUEST, request.method.c_str());
    set(CURLOPT_POSTREDIR, static_cast<long>(CURL_REDIR_POST_ALL));  // Or a redirected PUT loses its body.
  }

  const CURLcode code = CURL_FN(curl_easy_perform)(curl.get());
  long status = 0;
  CURL_FN(curl_easy_getinfo)(curl.get(), CURLINFO_RESPONSE_CODE, &status);
  transfer.response.status = static_cast<int>(status);
  // curl's own refusal of an announced size and the count kept by `arrived` end in the same error.
  if (transfer.too_large || code == CURLE_FILESIZE_EXCEEDED) {
    return fail(Error{.message = fmt::format("the answer was larger than {}", size_text(request.answer_limit)),
                      .code = make_error_code(kAnswerTooLarge)});
  }
  if (transfer.redirected_unencrypted) {
    return fail(
        Error{.message = request.carries_secret
                             ? "the address redirects to plain http elsewhere, where a password or token "
                               "would go unencrypted: use https"
                             : "the address redirects to plain http elsewhere: use https",
              .code = make_error_code(kUnencrypted)});
  }
  if (transfer.went_quiet) {
    return fail(Error{.message = fmt::format("nothing came for {} ms", request.quiet_limit.count()),
                      .code = make_error_code(kWentQuiet)});
  }
  // Status 0 means that no answer began. A 503 whose body breaks off becomes a Response with an
  // empty body if `body_optional` is set; a 200 that breaks off is always an error.
  if (code != CURLE_OK && !transfer.hung_up) {
    // After a redirect's status, what failed was the next request and not a body.
    const bool answered = transfer.response.ok() || status >= 400;
    // Only an error's body may go missing: a success half read is no success.
    if (!request.body_optional || !answered || transfer.response.ok()) {
      Error error{*detail ? detail : CURL_FN(curl_easy_strerror)(code)};
      if (answered) error = error.context("the answer broke off");
      if (code == CURLE_OPERATION_TIMEDOUT) error.code = make_error_code(std::errc::timed_out);
      return fail(error);
    }
    transfer.response.body.clear();
  }
  if (request.method == "POST") TRY(check_post_arrived(curl.get()));
  // The move is spelled out because a member of a local is not moved from on its own.
  return std::move(transfer.response);
}

// An address that doesn't parse or has no host is refused.
bool is_encrypted_or_local(std::string_view url) {
  std::string scheme;
  const auto host = host_of(url, scheme);
  return host && (scheme == "https" || (scheme == "http" && is_loopback_host(*host)));
}

// Uses a unit only when it divides evenly: 1572864 gives "1536 KiB", 1536 gives "1536 bytes". The
// lower bounds keep 0 from reading "0 MiB".
std::string size_text(size_t bytes) {
  constexpr size_t kKiB = 1024, kMiB = kKiB * 1024;
  if (bytes >= kMiB && bytes % kMiB == 0) return fmt::format("{} MiB", bytes / kMiB);
  if (bytes >= kKiB && bytes % kKiB == 0) return fmt::format("{} KiB", bytes / kKiB);
  return fmt::format("{} bytes", bytes);
}

std::string status_text(int status) {
  // clang-format off
  static const std::map<int, std::string_view> kReasons{
      {100, "Continue"}, {101, "Switching Protocols"}, {102, "Processing"}, {103, "Early Hints"},
      {200, "OK"}, {201, "Created"}, {202, "Accepted"}, {203, "Non Authoritative Information"},
      {204, "No Content"}, {205, "Reset Content"}, {206, "Partial Content"}, {207, "Multi-Status"},
      {208, "Already Reported"}, {226, "IM Used"},
      {300, "Multiple Choices"}, {301, "Moved Permanently"}, {302, "Found"}, {303, "See Other"},
      {304, "Not Modified"}, {305, "Use Proxy"}, {307, "Temporary Redirect"}, {308, "Permanent Redirect"},
      {400, "Bad Request"}, {401, "Unauthorized"}, {402, "Payment Required"}, {403, "Forbidden"},
      {404, "Not Found"}, {405, "Method Not Allowed"}, {406, "Not Acceptable"},
      {407, "Proxy Authentication Required"}, {408, "Request Timeout"}, {409, "Conflict"}, {410, "Gone"},
      {411, "Length Required"}, {412, "Precondition Failed"}, {413, "Payload Too Large"},
      {414, "URI Too Long"}, {415, "Unsupported Media Type"}, {416, "Range Not Satisfiable"},
      {417, "Expectation Failed"}, {418, "I'm a teapot"}, {421, "Misdirected Request"},
      {422, "Unprocessable Entity"}, {423, "Locked"}, {424, "Failed Dependency"}, {425, "Too Early"},
      {426, "Upgrade Required"}, {428, "Precondition Required"}, {429, "Too Many Requests"},
      {431, "Request Header Fields Too Large"}, {451, "Unavailable For Legal Reasons"},
      {500, "Internal Server Error"}, {501, "Not Implemented"}, {502, "Bad Gateway"},
      {503, "Service Unavailable"}, {504, "Gateway Timeout"}, {505, "HTTP Version Not Supported"},
      {506, "Variant Also Negotiates"}, {507, "Insufficient Storage"}, {508, "Loop Detected"},
      {510, "Not Extended"}, {511, "Network Authentication Required"}};
  // clang-format on
  const auto reason = kReasons.find(status);
  return fmt::format("{} {}", status, reason == kReasons.end() ? "<unknown status code>" : reason->second);
}

}  // namespace platform::http
