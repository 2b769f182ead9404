// One weighted diffusion step of imaginary time dtau: every walker moves by
// its drift and a Gaussian displacement of width sigma, its weight takes the
// factor exp(-dtau E_local), and the weights are rescaled to sum nens.
#pragma once

#include <span>

#include "sampling/walker.h"

// energy: weighted mean of the local energies after the move [eV]. The plot
// arrays receive x1, z1, x2, z2 of every walker's new position.
void tstep(std::span<Walker> config, std::span<float> weight, float& energy,
           std::span<float> xe1, std::span<float> ze1, std::span<float> xe2,
           std::span<float> ze2);
