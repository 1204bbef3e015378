#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace base {

/// The names of an enumeration whose values count up from 0, in the order of the values.
template <class Enum, size_t N>
struct EnumNames {
  std::array<std::string_view, N> names;

  constexpr std::string_view operator[](Enum value) const { return names[static_cast<size_t>(value)]; }

  /// The value with exactly this name.
  constexpr std::optional<Enum> parse(std::string_view name) const {
    for (size_t i = 0; i < N; ++i) {
      if (names[i] == name) return static_cast<Enum>(i);
    }
    return std::nullopt;
  }
};

/// `constexpr auto kStageNames = enum_names<Stage>("idea", "draft", "review");`
template <class Enum, class... Names>
constexpr EnumNames<Enum, sizeof...(Names)> enum_names(Names... names) {
  return {{names...}};
}

}  // namespace base
