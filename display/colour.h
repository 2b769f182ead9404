// Colours of the page and the names the kit's color operation knows.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr Rgb black{0, 0, 0};
inline constexpr Rgb white{255, 255, 255};

// The colour for name (a keyword), or nothing for a name it does not know.
std::optional<Rgb> colour_named(std::string_view name);
