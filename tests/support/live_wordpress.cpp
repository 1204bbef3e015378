/*
 * Starts a real WordPress for a test: a MariaDB server of its own on a Unix socket, and PHP's
 * built-in server on a free port of 127.0.0.1. The constructor creates the database, starts it,
 * installs WordPress once and keeps the application password that the install script prints, which
 * `get` then uses for the REST API. ChildProgram owns each server process and kills it on
 * destruction. Whatever can't be started ends in `give_up`, which throws.
 */
#include "tests/support/live_wordpress.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "base/encoding.h"
#include "base/text.h"
#include "platform/files.h"
#include "platform/http.h"
#include "platform/process.h"
#include "tests/support/results.h"
#include "tests/support/sandbox.h"

namespace test {
namespace {

using namespace std::chrono_literals;
using platform::Path;

constexpr auto kStartLimit = 60s;

// Being noreturn, it lets callers such as `program` end with it without returning a value. The
// log's content goes into the message because the sandbox may be gone when someone reads it.
[[noreturn]] void give_up(const std::string& why, const Path& log = {}) {
  std::string detail;
  if (!log.empty()) detail = ": " + platform::read_bytes(log).value_or("");
  throw std::runtime_error("WordPress could not be started: " + why + detail +
                           "\n(scripts/install-deps installs what it needs)");
}

/// On PATH, or where Debian puts it for root.
std::string program(std::string_view name) {
  if (auto found = platform::find_program(name)) return found->string();
  for (const char* folder : {"/usr/sbin/", "/usr/bin/"}) {
    if (access((folder + std::string(name)).c_str(), X_OK) == 0) return folder + std::string(name);
  }
  give_up(std::string(name) + " is not installed");
}

uint16_t free_port() {
  const int probe = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Port 0 asks the system to choose; getsockname then tells which port it took. Closing the probe
  // frees the port for the server.
  sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
  socklen_t size = sizeof address;
  if (bind(probe, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
      getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    give_up("no free port");
  }
  close(probe);
  return ntohs(address.sin_port);
}

bool accepts(const sockaddr* address, socklen_t size) {
  const int probe = socket(address->sa_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Connecting succeeds only once something listens, which makes it a test of readiness and not
  // just of a running process.
  const bool connected = connect(probe, address, size) == 0;
  close(probe);
  return connected;
}

bool socket_accepts(const Path& path) {
  sockaddr_un address{.sun_family = AF_UNIX};
  // Leaves the last byte zero as the terminator. On Linux sun_path has 108 bytes, so the socket's
  // path must fit in 107.
  path.native().copy(address.sun_path, sizeof address.sun_path - 1);
  return accepts(reinterpret_cast<const sockaddr*>(&address), sizeof address);
}

bool port_accepts(uint16_t port) {
  sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
  return accepts(reinterpret_cast<const sockaddr*>(&address), sizeof address);
}

/// False when the program ended before it was ready.
bool wait_until_ready(const char* what, ChildProgram& child, const Path& log, auto&& ready) {
  // Asks `ready` before it looks at the child, and sleeps only when neither settles the matter.
  // Past the limit it throws with the log instead of returning false, so callers can take false to
  // mean that the child ended.
  for (const auto deadline = std::chrono::steady_clock::now() + kStartLimit; !ready();) {
    if (!child.running()) return false;
    if (std::chrono::steady_clock::now() > deadline) give_up(std::string(what) + " did not start", log);
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

void run_to_end(const std::vector<std::string>& arguments, const Path& folder, std::string* out = nullptr) {
  const auto run = platform::run_program(arguments, folder);
  if (!run) give_up(arguments[0] + ": " + run.error().full());
  if (!run->succeeded()) give_up(arguments[0] + " failed: " + run->out + run->err);
  // Standard output alone, without the error stream: the install script's password is taken from
  // here as it is.
  if (out) *out = run->out;
}

/// In place of Debian's own, which reads its settings from /etc/wordpress.
constexpr std::string_view kConfig = R"(<?php
define('DB_NAME', 'wordpress');
define('DB_USER', 'root');
define('DB_PASSWORD', '');
define('DB_HOST', 'localhost:@SOCKET@');
define('DB_CHARSET', 'utf8mb4');
define('DB_COLLATE', '');
$table_prefix = 'wp_';
define('WP_HOME', '@ORIGIN@');
define('WP_SITEURL', '@ORIGIN@');
define('WP_CONTENT_DIR', __DIR__ . '/wp-content');
// Application passwords need https, or this.
define('WP_ENVIRONMENT_TYPE', 'local');
define('WP_HTTP_BLOCK_EXTERNAL', true);
define('DISABLE_WP_CRON', true);
define('AUTOMATIC_UPDATER_DISABLED', true);
define('ABSPATH', '/usr/share/wordpress/');
require_once ABSPATH . 'wp-settings.php';
)";

/// Prints the user's new application password.
constexpr std::string_view kInstall = R"(<?php
(new mysqli(null, 'root', '', '', 0, '@SOCKET@'))->query('CREATE DATABASE wordpress');
define('WP_INSTALLING', true);
require __DIR__ . '/wp-config.php';
function wp_new_blog_notification() {}  // There is no mail to send it with.
require_once ABSPATH . 'wp-admin/includes/upgrade.php';
$installed = wp_install('Harbour test', '@USER@', '@USER@@example.com', false, '', wp_generate_password());
$wp_rewrite->set_permalink_structure('/%year%/%monthnum%/%postname%/');
$wp_rewrite->flush_rules(false);
$created = WP_Application_Passwords::create_new_application_password($installed['user_id'],
                                                                      ['name' => 'inkharbour']);
if (is_wp_error($created)) {
  fwrite(STDERR, $created->get_error_message());
  exit(1);
}
echo WP_Application_Passwords::chunk_password($created[0]);
)";

/// Every request goes to WordPress; the REST API answers from within wp().
constexpr std::string_view kRouter = R"(<?php
require __DIR__ . '/../wp-config.php';
wp();
)";

std::string filled(std::string_view script, const Path& socket, const std::string& origin) {
  auto text = base::replace_all(script, "@SOCKET@", socket.native());
  text = base::replace_all(text, "@ORIGIN@", origin);
  return base::replace_all(text, "@USER@", LiveWordPress::kUser);
}

}  // namespace

ChildProgram::ChildProgram(const std::vector<std::string>& arguments, const Path& log) {
  // The pointers lead into `arguments`, which outlives the exec. The list is built before the
  // fork, since the child of a process with several threads should allocate no memory.
  std::vector<char*> argv;
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  // Appends, because each attempt to start PHP's server writes to the same log.
  const int output = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  const int input = open("/dev/null", O_RDONLY | O_CLOEXEC);
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ < 0) give_up("cannot start " + arguments[0]);
  if (pid_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // A test that crashes leaves nothing running.
    // Had the parent died before the prctl above, its signal would never come; a changed parent
    // shows that. The signal is tied to the thread that forked, so a ChildProgram belongs on a
    // thread that lives as long as it does.
    if (getppid() != parent) _exit(127);
    // The copies made by dup2 don't inherit the close-on-exec flag, so these three stay open in
    // the new program.
    dup2(input, STDIN_FILENO);
    dup2(output, STDOUT_FILENO);
    dup2(output, STDERR_FILENO);
    // Drops every other descriptor inherited from the test, such as listening sockets, which the
    // child would otherwise hold open.
    close_range(3, ~0U, 0);
    execv(argv[0], argv.data());
    // Reached only when execv fails. Unlike exit, it runs no exit handlers and flushes no buffers
    // copied from the test.
    _exit(127);
  }
  close(output);
  close(input);
}

ChildProgram::ChildProgram(ChildProgram&& other) noexcept : pid_(std::exchange(other.pid_, -1)) {}

ChildProgram& ChildProgram::operator=(ChildProgram&& other) noexcept {
  // The program held so far moves into `other` and ends when that is destroyed; for a temporary,
  // this is at the end of the statement.
  std::swap(pid_, other.pid_);
  return *this;
}

ChildProgram::~ChildProgram() {
  // Essential before the kill: a pid of -1, which marks an object without a program, would signal
  // every process the user may signal.
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);  // Its data is the test's, and goes with the sandbox.
  // Reaps the child, so that no zombie remains.
  waitpid(pid_, nullptr, 0);
}

bool ChildProgram::running() {
  // With WNOHANG the call returns 0 while the child runs. Once it has been reaped, the system may
  // reuse its pid, so the pid is forgotten here and the destructor can't hit a stranger.
  if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == pid_) pid_ = -1;
  return pid_ > 0;
}

LiveWordPress::LiveWordPress() : folder_(make_folder("wordpress", {{"wp-content/", ""}, {"public/", ""}})) {
  const bool root = geteuid() == 0;  // As in CI, where MariaDB must be told that it may be.
  const Path data = folder_ / "db", socket = folder_ / "db.sock", database_log = folder_ / "db.log";
  // The normal method gives root an empty password, which is what both PHP scripts log in with.
  // --no-defaults has to come first, and keeps the machine's own settings out.
  std::vector<std::string> install_db{program("mariadb-install-db"), "--no-defaults", "--datadir=" + data.native(),
                                      "--auth-root-authentication-method=normal", "--skip-test-db",
                                      "--innodb-log-file-size=4M"};
  if (root) install_db.push_back("--user=root");
  run_to_end(install_db, folder_);

  // Without networking the database is reached through its socket alone, so it needs no port and
  // can't clash with another MariaDB on the machine.
  std::vector<std::string> database{program("mariadbd"),
                                    "--no-defaults",
                                    "--datadir=" + data.native(),
                                    "--socket=" + socket.native(),
                                    "--skip-networking",
                                    "--pid-file=" + (folder_ / "db.pid").native(),
                                    "--innodb-buffer-pool-size=16M",
                                    "--innodb-log-file-size=4M"};
  if (root) database.push_back("--user=root");
  database_ = ChildProgram(database, database_log);
  if (!wait_until_ready("MariaDB", database_, database_log, [&] { return socket_accepts(socket); })) {
    give_up("MariaDB ended", database_log);
  }

  // Another program may take the free port before the server does; WordPress then moves to the next.
  const Path server_log = folder_ / "server.log";
  write(folder_ / "public/router.php", kRouter);
  for (int attempt = 0; attempt < 5; ++attempt) {
    const uint16_t port = free_port();
    origin_ = "http://127.0.0.1:" + std::to_string(port);
    // Written anew for each attempt, as it holds the port. Its WP_HOME and WP_SITEURL take
    // precedence over the addresses stored in the database, so a later port needs no new
    // installation.
    write(folder_ / "wp-config.php", filled(kConfig, socket, origin_));
    // An empty password means that WordPress is not installed yet. A second run of the script
    // would find its database already there.
    if (password_.empty()) {
      write(folder_ / "install.php", filled(kInstall, socket, origin_));
      run_to_end({program("php"), "install.php"}, folder_, &password_);
    }
    server_ = ChildProgram({program("php"), "-S", "127.0.0.1:" + std::to_string(port), "-t",
                            (folder_ / "public").native(), (folder_ / "public/router.php").native()},
                           server_log);
    if (wait_until_ready("PHP's server", server_, server_log, [&] { return port_accepts(port); })) return;
  }
  give_up("PHP's server ended", server_log);
}

std::string LiveWordPress::url(std::string_view path) const { return origin_ + std::string(path); }

base::Json LiveWordPress::get(std::string_view route) const {
  // WordPress prints the password in groups separated by spaces; they are taken out before it is
  // encoded.
  const auto credentials = std::string(kUser) + ":" + base::replace_all(password_, " ", "");
  const auto answer = must(platform::http::send(
      {.url = url("/wp-json") + std::string(route),
       .headers = {{"Authorization", "Basic " + base::base64_encode(credentials)}},
       .timeout = 30s}));
  if (!answer.ok()) throw std::runtime_error("WordPress answers " + std::to_string(answer.status) + ": " + answer.body);
  return must(base::parse_json(answer.body));
}

}  // namespace test
