#include "platform/process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <mutex>
#include <thread>

#include <fmt/core.h>

#include "base/text.h"
#include "platform/descriptor.h"
#include "platform/environment.h"
#include "platform/files.h"

namespace platform {
namespace {

struct Pipe {
  Descriptor read_end;
  Descriptor write_end;
};

Result<Pipe> open_pipe() {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return system_failure();
  return Pipe{Descriptor(ends[0]), Descriptor(ends[1])};
}

/// Without pipes the program's output is discarded and it gets a session of its own.
Result<pid_t> spawn(const std::vector<std::string>& arguments, const Path& folder, const Pipe* out,
                    const Pipe* err, bool own_group = false, char* const* environment = environ) {
  if (arguments.empty()) return system_failure(EINVAL);
  std::vector<char*> argv;
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (auto [stream, pipe] : {std::pair{STDOUT_FILENO, out}, {STDERR_FILENO, err}}) {
    if (pipe) {
      posix_spawn_file_actions_adddup2(&actions, pipe->write_end.get(), stream);
    } else {
      posix_spawn_file_actions_addopen(&actions, stream, "/dev/null", O_WRONLY, 0);
    }
  }
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());

  // An ignored SIGPIPE would be inherited, and shell pipelines rely on it.
  sigset_t restored;
  sigemptyset(&restored);
  sigaddset(&restored, SIGPIPE);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setsigdefault(&attributes, &restored);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | (out ? 0 : POSIX_SPAWN_SETSID) |
                                            (own_group ? POSIX_SPAWN_SETPGROUP : 0));

  pid_t child = 0;
  const int error = ::posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), environment);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return system_failure(error);
  return child;
}

bool has_ended(pid_t child) {
  siginfo_t info{};
  return ::waitid(P_PID, child, &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != 0;
}

/// Takes all that a readable pipe holds right now; false at its end.
bool read_available(const Descriptor& pipe, std::string& text) {
  int available = 0;
  if (::ioctl(pipe.get(), FIONREAD, &available) != 0 || available == 0) return false;
  std::string bytes(available, '\0');
  const ssize_t count = TEMP_FAILURE_RETRY(::read(pipe.get(), bytes.data(), bytes.size()));
  if (count > 0) text.append(bytes, 0, count);
  return count > 0;
}

void discard_to_end(Descriptor pipe) {
  char buffer[4096];
  while (TEMP_FAILURE_RETRY(::read(pipe.get(), buffer, sizeof buffer)) > 0) continue;
}

using Clock = std::chrono::steady_clock;

/// Ends the group that the program leads. Until the program is reaped its id stays taken, so the
/// signals cannot reach a group that has since been given the same number.
void end_group(pid_t child) {
  constexpr auto kGrace = std::chrono::seconds(5);
  ::kill(-child, SIGTERM);
  for (const auto until = Clock::now() + kGrace; !has_ended(child) && Clock::now() < until;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ::kill(-child, SIGKILL);
}

// The signals with which a terminal, cron or a service manager ends a program.
constexpr std::array kEndingSignals{SIGINT, SIGTERM, SIGHUP};

/// The first of them that arrived while a program of a group of its own ran; nothing is done in the
/// handler but noting it.
volatile std::sig_atomic_t ending_signal = 0;

extern "C" void note_ending_signal(int signal) {
  if (ending_signal == 0) ending_signal = signal;
}

/// Held while a program with a group of its own runs. The first one in catches the ending signals that
/// would end us as they are (those that are ignored, as under nohup, stay ignored); the last one out gives
/// them back, and ends us by the signal that was noted in the meantime, once every group has been ended.
class EndingSignals {
 public:
  EndingSignals() {
    const std::scoped_lock lock(mutex_);
    if (users_++ > 0) return;
    for (size_t i = 0; i < kEndingSignals.size(); ++i) {
      struct sigaction noting{};
      noting.sa_handler = note_ending_signal;
      noting.sa_flags = SA_RESTART;
      sigemptyset(&noting.sa_mask);
      ::sigaction(kEndingSignals[i], nullptr, &previous_[i]);
      caught_[i] = previous_[i].sa_handler == SIG_DFL && (previous_[i].sa_flags & SA_SIGINFO) == 0;
      if (caught_[i]) ::sigaction(kEndingSignals[i], &noting, nullptr);
    }
  }

  ~EndingSignals() {
    const std::scoped_lock lock(mutex_);
    if (--users_ > 0) return;
    for (size_t i = 0; i < kEndingSignals.size(); ++i) {
      if (caught_[i]) ::sigaction(kEndingSignals[i], &previous_[i], nullptr);
    }
    if (const int signal = ending_signal) {
      sigset_t unblocked;
      sigemptyset(&unblocked);
      sigaddset(&unblocked, signal);
      ::pthread_sigmask(SIG_UNBLOCK, &unblocked, nullptr);
      ::raise(signal);
    }
  }

  EndingSignals(const EndingSignals&) = delete;
  EndingSignals& operator=(const EndingSignals&) = delete;

  static bool received() { return ending_signal != 0; }

 private:
  static inline std::mutex mutex_;
  static inline int users_ = 0;
  static inline std::array<struct sigaction, kEndingSignals.size()> previous_{};
  static inline std::array<bool, kEndingSignals.size()> caught_{};
};

/// What ends a program with a group of its own before it ends by itself: its time limit, or our end.
class GroupEnd {
 public:
  explicit GroupEnd(Clock::time_point deadline) : deadline_(deadline) {}

  /// Ends the group once either has come; `output` then says whether the time ran out.
  void check(pid_t child, ProcessOutput& output) {
    if (ended_) return;
    const bool late = Clock::now() >= deadline_;
    if (!late && !EndingSignals::received()) return;
    end_group(child);
    ended_ = true;
    output.stopped = late;
  }
  bool ended() const { return ended_; }

 private:
  const EndingSignals signals_;
  Clock::time_point deadline_;
  bool ended_ = false;
};

/// Reads both pipes together, so that a program that fills one never waits on us reading the other. Stops
/// when the program ends, as something it left in the background may hold the pipes open for good.
void drain(pid_t child, std::array<Descriptor, 2> pipes, ProcessOutput& output, GroupEnd* group) {
  constexpr int kLookAgainMs = 100;
  const std::array texts{&output.out, &output.err};
  for (bool ended = false; !ended && (pipes[0].get() >= 0 || pipes[1].get() >= 0);) {
    if (group) group->check(child, output);
    ended = has_ended(child);
    std::array streams{pollfd{pipes[0].get(), POLLIN, 0}, pollfd{pipes[1].get(), POLLIN, 0}};
    if (TEMP_FAILURE_RETRY(::poll(streams.data(), streams.size(), ended ? 0 : kLookAgainMs)) < 0) break;
    for (size_t i = 0; i < streams.size(); ++i) {
      if (streams[i].revents != 0 && !read_available(pipes[i], *texts[i])) pipes[i].close();
    }
  }
  // Closing such a pipe would end the background work with SIGPIPE at its next line of output.
  for (Descriptor& pipe : pipes) {
    if (pipe.get() >= 0) std::thread(discard_to_end, std::move(pipe)).detach();
  }
}

Result<int> wait_for_exit(pid_t child) {
  int status = 0;
  if (TEMP_FAILURE_RETRY(::waitpid(child, &status, 0)) < 0) return system_failure();
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

Result<ProcessOutput> run_program(const std::vector<std::string>& arguments, const Path& folder,
                                  const RunLimits& limits) {
  auto out = TRY(open_pipe());
  auto err = TRY(open_pipe());
  // Made before the program starts, so that no signal falls between.
  std::optional<GroupEnd> group;
  if (limits.time_limit) group.emplace(Clock::now() + *limits.time_limit);
  const pid_t child = TRY(spawn(arguments, folder, &out, &err, group.has_value()));
  out.write_end.close();
  err.write_end.close();
  ProcessOutput output;
  GroupEnd* const ends = group ? &*group : nullptr;
  drain(child, {std::move(out.read_end), std::move(err.read_end)}, output, ends);
  // A program that closed its output early is still held to the limit.
  while (ends && !ends->ended() && !has_ended(child)) {
    ends->check(child, output);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // The program may have ended just as the signal came, and what it started must still go.
  if (ends && EndingSignals::received()) ends->check(child, output);
  output.exit_code = TRY(wait_for_exit(child));
  return output;
}

Result<ProcessOutput> run_shell(const std::string& command, const Path& folder, const RunLimits& limits) {
  return run_program({"/bin/sh", "-c", command}, folder, limits);
}

Result<> start_detached(const std::vector<std::string>& arguments, const Path& folder,
                        const Environment& added) {
  std::vector<std::string> variables;
  for (char** variable = environ; *variable; ++variable) {
    const std::string_view name = std::string_view(*variable).substr(0, std::string_view(*variable).find('='));
    if (std::ranges::none_of(added, [&](const auto& pair) { return pair.first == name; }))
      variables.emplace_back(*variable);
  }
  for (const auto& [name, value] : added) variables.push_back(name + "=" + value);
  std::vector<char*> environment;
  for (auto& variable : variables) environment.push_back(variable.data());
  environment.push_back(nullptr);

  const pid_t child = TRY(spawn(arguments, folder, nullptr, nullptr, false, environment.data()));
  std::thread(wait_for_exit, child).detach();  // Only so that it leaves no zombie.
  return {};
}

Result<> start_and_check(const std::vector<std::string>& arguments, std::chrono::milliseconds patience) {
  auto err = TRY(open_pipe());
  const pid_t child = TRY(spawn(arguments, {}, nullptr, &err));
  err.write_end.close();
  std::string complaint;
  bool ended = false;
  for (const auto until = Clock::now() + patience; !(ended = has_ended(child)) && Clock::now() < until;) {
    pollfd stream{err.read_end.get(), POLLIN, 0};
    if (TEMP_FAILURE_RETRY(::poll(&stream, 1, 20)) > 0 && !read_available(err.read_end, complaint)) {
      err.read_end.close();
    }
  }
  if (err.read_end.get() >= 0) {
    while (read_available(err.read_end, complaint)) continue;
    // What it started may write there for a long time yet.
    std::thread(discard_to_end, std::move(err.read_end)).detach();
  }
  if (!ended) {
    std::thread(wait_for_exit, child).detach();
    return {};
  }
  const int code = TRY(wait_for_exit(child));
  if (code == 0) return {};
  std::string_view last_line;
  for (const auto line : base::lines(complaint)) {
    if (!base::is_blank(line)) last_line = base::trim(line);
  }
  // xdg-open and its kind start their complaints with their own name.
  const std::string name = Path(arguments.front()).filename().string() + ": ";
  if (last_line.starts_with(name)) last_line.remove_prefix(name.size());
  if (last_line.empty()) return fail(fmt::format("{} ended with code {}", arguments.front(), code));
  return fail(std::string(last_line));
}

std::optional<Path> find_program(std::string_view name) {
  const auto search_path = env_or("PATH", "/usr/bin:/bin");
  for (Path folder : base::split(search_path, ":")) {
    const Path program = folder / name;
    if (folder.is_absolute() && is_file(program) && ::access(program.c_str(), X_OK) == 0) return program;
  }
  return std::nullopt;
}

std::optional<Path> running_program() {
  std::error_code error;
  const Path path = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::nullopt;
  // The kernel's mark on a file that was replaced while it ran, as by an upgrade.
  return base::strip_suffix(path.native(), " (deleted)").value_or(path.native());
}

int process_id() { return ::getpid(); }

std::string shell_quoted(std::string_view word) {
  return "'" + base::replace_all(word, "'", R"('\'')") + "'";
}

}  // namespace platform
