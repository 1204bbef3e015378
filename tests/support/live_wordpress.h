#pragma once

// A real WordPress, as Debian packages it, served by PHP's built-in server on 127.0.0.1 from a MariaDB
// of its own on a socket in the sandbox. Nothing of it listens on the network, and nothing outside the
// sandbox is written. What it started ends with it, and with the test program should that crash.

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "platform/paths.h"

namespace test {

/// A program that the test started and that ends with the test.
class ChildProgram {
 public:
  ChildProgram() = default;
  /// Its output goes to `log`.
  ChildProgram(const std::vector<std::string>& arguments, const platform::Path& log);
  ChildProgram(ChildProgram&& other) noexcept;
  ChildProgram& operator=(ChildProgram&& other) noexcept;
  ~ChildProgram();

  bool running();

 private:
  pid_t pid_ = -1;
};

class LiveWordPress {
 public:
  static constexpr const char* kUser = "ann";

  LiveWordPress();

  /// http://127.0.0.1:<port> followed by `path`.
  std::string url(std::string_view path = "") const;
  /// As WordPress shows a new application password: in groups of four, with blanks between.
  const std::string& application_password() const { return password_; }
  /// What the REST API answers the user to a GET of `route`, such as "/wp/v2/posts/5?context=edit".
  base::Json get(std::string_view route) const;

 private:
  platform::Path folder_;
  std::string origin_;
  std::string password_;
  ChildProgram database_;
  ChildProgram server_;
};

}  // namespace test
