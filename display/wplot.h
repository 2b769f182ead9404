// The walker plot: electron 1 red, electron 2 yellow, the protons blue, in a
// screen window, projected on the x-z plane. Returns once the user releases
// the right mouse button in the window.
#pragma once

#include <span>

// Positions of the last diffusion step [Angstrom]; nens and shalf come from
// the parameter blocks. energy [eV] is the run's result, shown in the title.
void wplot(std::span<const float> xe1, std::span<const float> ze1,
           std::span<const float> xe2, std::span<const float> ze2, float energy);
