// DMC's weight factors by the names --reweighting takes and the settings
// line gives, with the paper each comes from for --help.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "walk/walk_settings.h"

struct ReweightingName {
  Reweighting reweighting;
  const char* name;
  const char* source;
};

inline constexpr std::array<ReweightingName, 2> reweighting_names{{
    {Reweighting::unr, "unr", "Umrigar, Nightingale, Runge 1993"},
    {Reweighting::zsgma, "zsgma", "Zen et al. 2016"},
}};

inline const char* reweighting_name(Reweighting reweighting) {
  for (const ReweightingName& r : reweighting_names)
    if (r.reweighting == reweighting)
      return r.name;
  return "";
}

inline std::optional<Reweighting> reweighting_named(std::string_view name) {
  for (const ReweightingName& r : reweighting_names)
    if (name == r.name)
      return r.reweighting;
  return std::nullopt;
}
