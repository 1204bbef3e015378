/*
 * Runs the installed Hugo or Jekyll on a site and gives the test its output folder to look into.
 * `build_site` picks fresh folders, has `command_for` compose the command line and runs it; the
 * methods of SiteBuild then read the output from disk whenever they are asked. Failures are
 * recorded without ending the test, so a build is returned in these cases too.
 */
#include "tests/support/generator_build.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files.h"
#include "tests/support/results.h"
#include "tests/support/sandbox.h"

namespace test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> command_for(Generator generator, const platform::Path& site,
                                     const platform::Path& output, const platform::Path& scratch,
                                     const BuildOptions& options) {
  std::vector<std::string> command;
  // Output, cache and generated resources are all sent out of the site folder, and the build lock
  // is turned off. `env` sets the variable for this one command only, not for the test's process.
  if (generator == Generator::hugo) {
    // Hugo takes the folder of the resources it generates from its settings or the environment only.
    command = {"env",
               "HUGO_RESOURCEDIR=" + (scratch / "resources").string(),
               "hugo",
               "--source",
               site.string(),
               "--destination",
               output.string(),
               "--cacheDir",
               (scratch / "cache").string(),
               "--noBuildLock",
               "--quiet"};
    if (options.drafts) command.push_back("--buildDrafts");
    if (options.future) command.push_back("--buildFuture");
  } else {
    command = {"jekyll",
               "build",
               "--source",
               site.string(),
               "--destination",
               output.string(),
               "--disable-disk-cache",
               "--quiet"};
    if (options.drafts) command.push_back("--drafts");
    if (options.future) command.push_back("--future");
  }
  return command;
}

}  // namespace

std::vector<std::string> SiteBuild::files() const { return files_in(output); }

bool SiteBuild::has(std::string_view relative) const { return platform::is_file(output / relative); }

std::string SiteBuild::read(std::string_view relative) const { return test::read(output / relative); }

std::vector<std::string> SiteBuild::files_holding(std::string_view text) const {
  std::vector<std::string> found;
  for (const auto& file : files()) {
    // A file that can't be read counts as empty instead of failing the test.
    if (platform::read_text(output / file).value_or("").contains(text)) found.push_back(file);
  }
  return found;
}

std::string SiteBuild::log() const { return run.out + run.err; }

SiteBuild build_site(Generator generator, const platform::Path& site, const BuildOptions& options) {
  // Counts the builds of both generators together, so no two share a folder: hugo-build-1-output
  // may be followed by jekyll-build-2-output.
  static int builds = 0;
  const std::string name = generator == Generator::hugo ? "hugo" : "jekyll";
  const std::string stem = name + "-build-" + std::to_string(++builds);
  const platform::Path scratch = make_folder(stem + "-scratch");
  // Only named here, not created; that is left to the generator.
  SiteBuild build{.output = sandbox() / (stem + "-output")};

  if (!platform::find_program(name)) {
    ADD_FAILURE() << name << " is not installed: scripts/install-deps installs it with the test packages";
    // The code a shell gives for a command it can't find, so a caller that looks at `run` sees a
    // failure too.
    build.run.exit_code = 127;
    return build;
  }
  // Jekyll's Sass converter and Hugo's modules keep caches under the home folder, which is the sandbox's.
  build.run = must(platform::run_program(command_for(generator, site, build.output, scratch, options), site,
                                         {.time_limit = std::chrono::minutes(2)}));
  EXPECT_TRUE(build.run.succeeded()) << name << " failed on " << site << ":\n" << build.log();
  // A build that failed may have left no output folder; with an empty one the methods of SiteBuild
  // still have a folder to list.
  if (!fs::is_directory(build.output)) fs::create_directories(build.output);
  return build;
}

}  // namespace test
