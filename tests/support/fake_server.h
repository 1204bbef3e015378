#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace test {

struct ReceivedRequest {
  std::string method;
  std::string target;                          ///< Path and query, as sent.
  std::map<std::string, std::string> headers;  ///< Names in lower case.
  std::string body;

  /// Empty when the header was not sent.
  std::string header(const std::string& lower_case_name) const;
};

struct Reply {
  int status = 200;
  std::string body;
  std::map<std::string, std::string> headers;
  std::chrono::milliseconds delay{0};  ///< Cut short when the server is destroyed.
  /// Sends the body in pieces of this many bytes, without giving its length first; 0 sends it whole.
  size_t piece = 0;
  std::chrono::milliseconds pause{0};  ///< Before each piece; cut short when the server is destroyed.
};

enum class Transport { plain, self_signed_tls };

/// An HTTP peer on 127.0.0.1 that records what it is asked. Anything without a route answers 404.
class FakeServer {
 public:
  /// Runs on one of the server's threads.
  using Handler = std::function<Reply(const ReceivedRequest&)>;

  explicit FakeServer(Transport transport = Transport::plain);
  ~FakeServer();

  /// Routes a method and an undecoded path (without query), replacing an earlier route.
  void on(const std::string& method, const std::string& path, Handler handler);
  void on(const std::string& method, const std::string& path, Reply reply);

  /// http(s)://127.0.0.1:<port> followed by `path`.
  std::string url(const std::string& path = "") const;
  std::vector<ReceivedRequest> requests() const;
  /// The self-signed certificate of a TLS server, for a client that is to trust it; empty for plain HTTP.
  std::string certificate_file() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

/// Stands for every host away from this computer that plain http reaches: while the test runs, such
/// requests come here as to a proxy, and a route's path is the whole address ("http://maker.example/x").
class FakeElsewhere : public FakeServer {
 public:
  FakeElsewhere();
};

/// An address at which nothing listens.
inline constexpr const char* kClosedUrl = "http://127.0.0.1:1";

}  // namespace test
