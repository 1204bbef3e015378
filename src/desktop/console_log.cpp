/*
 * Passes GLib's structured log records on to an spdlog logger that writes to standard output.
 * install_console_log builds the logger, settles its level and gives GLib a copy, which comes back
 * to write_record with each record.
 */
#include "src/desktop/console_log.h"

#include <glib.h>
#include <spdlog/cfg/env.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <span>

#include "platform/environment.h"

namespace inkharbour {
namespace {

// The flags are a bit mask that can hold more than the level, so single bits are tested, the most
// severe first.
spdlog::level::level_enum level_of(GLogLevelFlags flags) {
  if (flags & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL)) return spdlog::level::err;
  if (flags & G_LOG_LEVEL_WARNING) return spdlog::level::warn;
  if (flags & (G_LOG_LEVEL_MESSAGE | G_LOG_LEVEL_INFO)) return spdlog::level::info;
  return spdlog::level::debug;
}

std::string_view field_text(std::span<const GLogField> fields, std::string_view key) {
  for (const GLogField& field : fields) {
    if (field.key != key) continue;
    const auto* text = static_cast<const char*>(field.value);
    // GLib marks null-terminated text with a negative length; otherwise the length is the number
    // of bytes, and no terminator is promised.
    return field.length < 0 ? std::string_view(text) : std::string_view(text, field.length);
  }
  return {};
}

GLogWriterOutput write_record(GLogLevelFlags flags, const GLogField* first, gsize count, gpointer logger) {
  const std::span fields(first, count);
  static_cast<spdlog::logger*>(logger)->log(level_of(flags), "{}: {}", field_text(fields, "GLIB_DOMAIN"),
                                            field_text(fields, "MESSAGE"));
  return G_LOG_WRITER_HANDLED;
}

}  // namespace

void install_console_log() {
  const bool plain = !platform::env_or("NO_COLOR", "").empty();
  spdlog::set_default_logger(
      spdlog::stdout_color_mt("window", plain ? spdlog::color_mode::never : spdlog::color_mode::always));
  // The default has to come before the environment is read, or it would overwrite SPDLOG_LEVEL.
  // The copy made below takes the level as it stands then.
  spdlog::set_level(spdlog::level::err);
  spdlog::cfg::load_env_levels();
  // A copy that is never destroyed, since the libraries' threads may still log while the process ends.
  g_log_set_writer_func(write_record, new spdlog::logger(*spdlog::default_logger()), nullptr);
}

}  // namespace inkharbour
