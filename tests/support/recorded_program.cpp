/*
 * Puts a shell script on PATH that writes its arguments, one a line, to a file named after the
 * time in nanoseconds, and hands these records to the test oldest first. The script writes under a
 * .part name and renames the file when it is complete, so next_start, which polls the folder,
 * never reads half a record.
 */
#include "tests/support/recorded_program.h"

#include <fmt/core.h>

#include <stdexcept>
#include <thread>

#include "base/text.h"
#include "platform/files.h"
#include "tests/support/results.h"
#include "tests/support/sandbox.h"

namespace test {
namespace {

std::vector<std::string> done_records(const platform::Path& folder) {
  std::vector<std::string> records = files_in(folder);
  std::erase_if(records, [](const std::string& name) { return name.ends_with(".part"); });
  return records;
}

}  // namespace

// Each start leaves a record of its own, named so that the records sort in the order of the starts.
RecordedProgram::RecordedProgram(std::string_view name, std::string_view prelude)
    : record_(sandbox() / fmt::format("{}.started", name)),
      path_(fake_program(name, fmt::format("{1}\n"
                                           "record='{0}/'$(date +%s%N)\n"
                                           "for argument; do printf '%s\\n' \"$argument\"; done >\"$record.part\"\n"
                                           "mv \"$record.part\" \"$record\"\n",
                                           record_.string(), prelude))) {
  // The script does not create this folder, so it must be there before the first start.
  must(platform::create_folders(record_));
}

std::vector<std::string> RecordedProgram::next_start() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  std::vector<std::string> records;
  while ((records = done_records(record_)).empty()) {
    if (std::chrono::steady_clock::now() > deadline)
      throw std::runtime_error(path_.string() + " never started");
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  const platform::Path first = record_ / records.front();
  const std::string record = read(first);
  // A record is used up by reading it: the next call waits for the following start.
  must(platform::remove_file(first));
  const auto arguments = base::lines(record);
  return {arguments.begin(), arguments.end()};
}

}  // namespace test
