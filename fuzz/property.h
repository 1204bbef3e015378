#pragma once

// What the fuzz targets share: a property that does not hold stops the run, with the input saved.

#include <cstdio>
#include <cstdlib>
#include <string_view>

/// Like assert, but also in builds without assertions, and with a word on what broke.
#define FUZZ_EXPECT(condition, what)                                   \
  do {                                                                 \
    if (!(condition)) {                                                \
      std::fprintf(stderr, "property broken: %s (%s)\n", what, #condition); \
      std::abort();                                                    \
    }                                                                  \
  } while (false)

inline std::string_view input_text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}
