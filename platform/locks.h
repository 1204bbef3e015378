#pragma once

// Advisory locks between processes and threads, on a lock file or on bytes of one.

#include <cstdint>
#include <memory>

#include "base/result.h"
#include "platform/paths.h"

namespace platform {

/// An advisory lock between processes and threads, held until the last copy is destroyed.
using FileLock = std::shared_ptr<const void>;
/// Locks the file (created when missing) without waiting; null when someone else holds the lock.
Result<FileLock> try_lock_file(const Path& path);
/// Waits for the lock on the file, which is created with its folders when missing. A thread that holds
/// it already gets it again at once, so that a locked change may call another that locks the same file.
Result<FileLock> lock_file(const Path& path);

/// The same for one byte of the file: locks of different bytes do not wait for each other, so one lock
/// file can stand for many things that are changed at once.
Result<FileLock> lock_file_part(const Path& path, uint32_t part);
/// The same for the bytes `first` to `last` at once, for things changed together. It is one lock, so two
/// holders of several never wait for each other; it fails where this thread holds only some of them.
Result<FileLock> lock_file_parts(const Path& path, uint32_t first, uint32_t last);

}  // namespace platform
