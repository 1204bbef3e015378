/*
 * Runs an httplib server on a thread of its own and passes its requests to `State::answer`, which
 * records the request, finds the route, waits out the delay and fills in the response. The test
 * adds routes and reads the record from its own thread meanwhile, so both sides share the state
 * under one mutex. Destruction first wakes the waiting replies, then stops the server and joins
 * the thread.
 */
#include "tests/support/fake_server.h"

#include <httplib.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "base/text.h"
#include "platform/process.h"
#include "tests/support/results.h"
#include "tests/support/sandbox.h"

namespace test {
namespace {

Path certificate_folder() { return sandbox() / "tls"; }

std::unique_ptr<httplib::Server> make_server(Transport transport) {
  if (transport == Transport::plain) return std::make_unique<httplib::Server>();
  const Path folder = make_folder("tls");
  const auto made = must(platform::run_shell(
      "openssl req -x509 -newkey ed25519 -nodes -keyout key.pem -out cert.pem -subj /CN=127.0.0.1", folder));
  if (!made.succeeded()) throw std::runtime_error("no certificate: " + made.err);
  return std::make_unique<httplib::SSLServer>((folder / "cert.pem").c_str(), (folder / "key.pem").c_str());
}

}  // namespace

std::string ReceivedRequest::header(const std::string& lower_case_name) const {
  // Names are lowered when a request is recorded, so a name with capitals finds nothing here.
  const auto found = headers.find(lower_case_name);
  return found == headers.end() ? "" : found->second;
}

struct FakeServer::State {
  std::unique_ptr<httplib::Server> server;
  std::string origin;
  std::string certificate;
  std::thread listener;

  // Guards `stopping`, `routes` and `requests`.
  std::mutex mutex;
  std::condition_variable stop_signal;
  bool stopping = false;
  std::map<std::pair<std::string, std::string>, Handler> routes;
  std::vector<ReceivedRequest> requests;

  void answer(const httplib::Request& request, httplib::Response& response) {
    ReceivedRequest received{request.method, request.target, {}, request.body};
    for (const auto& [name, value] : request.headers) {
      // The library lists the two ends' addresses among the headers.
      if (!name.starts_with("REMOTE_") && !name.starts_with("LOCAL_"))
        received.headers[base::ascii_lower(name)] = value;
    }

    std::unique_lock lock(mutex);
    requests.push_back(received);
    // Copied, so that it can run unlocked: a handler may itself call `on` or `requests`, which
    // take this mutex. An unknown route yields an empty handler and thus the 404. The query is cut
    // off first: /x?a=1 looks up /x.
    const Handler handler = routes[{request.method, request.target.substr(0, request.target.find('?'))}];
    lock.unlock();
    const Reply reply = handler ? handler(received) : Reply{404};
    lock.lock();
    stop_signal.wait_for(lock, reply.delay, [&] { return stopping; });
    lock.unlock();

    response.status = reply.status;
    response.headers.insert(reply.headers.begin(), reply.headers.end());
    if (reply.piece == 0) {
      response.body = reply.body;
      return;
    }
    // Called after `answer` has returned, hence the copy of `reply`.
    response.set_chunked_content_provider("", [this, reply](size_t offset, httplib::DataSink& sink) {
      {
        std::unique_lock lock(mutex);
        // True only when the server is stopping; false then breaks the transfer off. A pause that
        // runs out goes on to the next piece.
        if (stop_signal.wait_for(lock, reply.pause, [&] { return stopping; })) return false;
      }
      if (offset >= reply.body.size()) {
        sink.done();
        return true;
      }
      // The last piece may be shorter: 10 bytes in pieces of 4 go out as 4, 4 and 2.
      return sink.write(reply.body.data() + offset, std::min(reply.piece, reply.body.size() - offset));
    });
  }
};

FakeServer::FakeServer(Transport transport) : state_(std::make_unique<State>()) {
  state_->server = make_server(transport);
  if (transport == Transport::self_signed_tls) state_->certificate = certificate_folder() / "cert.pem";
  auto& server = *state_->server;
  const httplib::Server::Handler answer = std::bind_front(&State::answer, state_.get());
  server.Get(".*", answer).Post(".*", answer).Put(".*", answer).Patch(".*", answer).Delete(".*", answer);
  // A delayed reply occupies its thread, so there are enough of them for other requests to be
  // answered meanwhile.
  server.new_task_queue = [] { return new httplib::ThreadPool(24); };
  // One request per connection, so that idle connections don't hold threads.
  server.set_keep_alive_max_count(1);
  // The library's default of sharing ports could hand two tests the same one.
  server.set_socket_options([](socket_t) {});
  state_->origin = (transport == Transport::plain ? "http://127.0.0.1:" : "https://127.0.0.1:") +
                   std::to_string(server.bind_to_any_port("127.0.0.1"));
  state_->listener = std::thread([&server] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::yield();
}

FakeServer::~FakeServer() {
  {
    const std::lock_guard lock(state_->mutex);
    // Set under the mutex, or a reply that has just checked the flag and is about to wait could
    // miss the signal.
    state_->stopping = true;
  }
  state_->stop_signal.notify_all();
  state_->server->stop();
  state_->listener.join();
}

FakeElsewhere::FakeElsewhere() {
  set_env("http_proxy", url());
  // Keeps requests to the test's other local servers from going through this one.
  set_env("no_proxy", "127.0.0.1");
}

void FakeServer::on(const std::string& method, const std::string& path, Handler handler) {
  const std::lock_guard lock(state_->mutex);
  state_->routes[{method, path}] = std::move(handler);
}

void FakeServer::on(const std::string& method, const std::string& path, Reply reply) {
  on(method, path, [reply](const ReceivedRequest&) { return reply; });
}

std::string FakeServer::url(const std::string& path) const { return state_->origin + path; }

std::string FakeServer::certificate_file() const { return state_->certificate; }

std::vector<ReceivedRequest> FakeServer::requests() const {
  const std::lock_guard lock(state_->mutex);
  return state_->requests;
}

}  // namespace test
