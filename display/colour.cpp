#include "display/colour.h"

#include <array>

#include "display/keyword.h"

namespace {

struct Named {
  std::string_view name;
  Rgb rgb;
};

// fore and back are the page's own foreground and background.
constexpr std::array<Named, 11> known{{
    {"black", black},
    {"white", white},
    {"red", {255, 0, 0}},
    {"green", {0, 255, 0}},
    {"blue", {0, 0, 255}},
    {"yellow", {255, 255, 0}},
    {"cyan", {0, 255, 255}},
    {"magenta", {255, 0, 255}},
    {"orange", {255, 165, 0}},
    {"fore", white},
    {"back", black},
}};

} // namespace

std::optional<Rgb> colour_named(std::string_view name) {
  for (const Named& k : known)
    if (same_keyword(name, k.name))
      return k.rgb;
  return std::nullopt;
}
