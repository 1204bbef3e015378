// Linked with the program's own main into the program that the cut-off tests run: a disk that counts
// the changes to the file system and ends the process at the one that kCutOffVariable names.

#include <unistd.h>

#include <atomic>
#include <cstdlib>

#include "platform/disk.h"
#include "tests/support/cut_off.h"

namespace {

class CuttingDisk : public platform::Disk {
 public:
  explicit CuttingDisk(long limit) : limit_(limit) {}
  void before_change() override {
    if (++count_ >= limit_) ::_exit(test::kCutOffExitCode);
  }

 private:
  const long limit_;
  std::atomic<long> count_ = 0;
};

// Before main, so that no change comes first.
const bool installed = [] {
  const char* value = std::getenv(test::kCutOffVariable);
  const long limit = value ? std::atol(value) : 0L;
  if (limit <= 0) return false;
  static CuttingDisk disk(limit);
  static platform::ScopedDisk scoped(disk);
  return true;
}();

}  // namespace
