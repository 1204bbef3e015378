#pragma once

#include "platform/paths.h"

namespace test {

/// While it lives, this thread can neither add to the folder nor delete from it, even as root.
class ReadOnlyFolder {
 public:
  explicit ReadOnlyFolder(platform::Path folder);
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ~ReadOnlyFolder();

 private:
  platform::Path folder_;
};

}  // namespace test
