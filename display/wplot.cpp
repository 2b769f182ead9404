#include "display/wplot.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>

#include "display/kit.h"
#include "run/params.h"

namespace {

// The plot shows at most this many walkers of each electron.
constexpr std::int32_t most_walkers = 999;

std::string result_caption(float energy) {
  char text[96];
  std::snprintf(text, sizeof text, "h2qmc: E = %.2f eV at %.2f \u00c5", energy, pparam.sprot);
  return text;
}

// Electron i at (z, x): z across, x up.
void plot_electron(std::span<const float> x, std::span<const float> z, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    kit::rlsymb(21, z[i], x[i]);
}

} // namespace

void wplot(std::span<const float> xe1, std::span<const float> ze1, std::span<const float> xe2,
           std::span<const float> ze2, float energy) {
  const auto wanted = static_cast<std::size_t>(std::clamp(nparam.nens, 0, most_walkers));
  const std::size_t n = std::min({wanted, xe1.size(), ze1.size(), xe2.size(), ze2.size()});
  kit::metafl("cons");
  kit::disini();
  kit::height(50);
  kit::hname(50);
  kit::graf(-3.0f, 3.0f, -3.0f, 1.0f, -3.0f, 3.0f, -3.0f, 1.0f);
  kit::hsymbl(8);
  kit::color("red");
  plot_electron(xe1, ze1, n);
  kit::color("yellow");
  plot_electron(xe2, ze2, n);
  kit::hsymbl(50);
  kit::color("blue");
  kit::rlsymb(21, -pcalc.shalf, 0.0f);
  kit::rlsymb(21, pcalc.shalf, 0.0f);
  kit::caption(result_caption(energy));
  kit::disfin();
}
