/*
 * Takes the write permission from a folder and the thread's power to override permissions, and on
 * destruction undoes both in reverse order.
 */
#include "tests/support/read_only.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace test {
namespace {

using std::filesystem::perms;

void let_root_ignore_permissions(bool allowed) {
  __user_cap_header_struct header{.version = _LINUX_CAPABILITY_VERSION_3};
  __user_cap_data_struct sets[_LINUX_CAPABILITY_U32S_3]{};
  syscall(SYS_capget, &header, sets);
  // Only the effective set loses CAP_DAC_OVERRIDE. It stays in the permitted set, from which the
  // destructor can raise it again.
  sets[0].effective = sets[0].permitted & ~(allowed ? 0 : CAP_TO_MASK(CAP_DAC_OVERRIDE));
  syscall(SYS_capset, &header, sets);
}

}  // namespace

ReadOnlyFolder::ReadOnlyFolder(platform::Path folder) : folder_(std::move(folder)) {
  permissions(folder_, perms::owner_read | perms::owner_exec);
  let_root_ignore_permissions(false);
}

ReadOnlyFolder::~ReadOnlyFolder() {
  let_root_ignore_permissions(true);
  permissions(folder_, perms::owner_all);
}

}  // namespace test
