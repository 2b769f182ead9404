// The branching engine of DMC: the reference energy E_T fed back, the
// population's growth each step with the product of the last growth
// factors, and the comb that draws the population back to its size.
//
// The comb divides every weight by the step's growth G_t = sum w / N; that
// renormalisation biases the energy by O(1/N), and the product of the last
// T growth factors, Pi_t = G_t G_(t-1) ... G_(t-T+1), puts back what it
// took (UNR, Sec. IV): it is the step's weight in the series, E = sum Pi_t
// E_t / sum Pi_t.
//
// E_T is a moving average of the step energies over the equilibration and
// stays where that ends over the production. The comb keeps N walkers
// whatever E_T is; a fixed E_T scales every growth factor by nearly one
// constant, which the series' weights divide out, while an E_T that
// followed the step energies would tie the growth factors to them.
#pragma once

#include <cstddef>
#include <string>

#include "walk/growth_product.h"
#include "walk/population.h"
#include "walk/walk_settings.h"

// The growth factors a walk of the settings keeps, the span of their
// product over the time step (a double: what work limits weigh may be
// beyond any count).
double growth_factors_kept(const WalkSettings& settings);

// The weighted sums of one step over its walkers.
struct StepSums {
  double weighted_energy = 0; //!< sum w E [eV]
  double weight = 0;          //!< sum w

  void add(double w, double energy) {
    weighted_energy += w * energy;
    weight += w;
  }
};

struct BranchedStep {
  double energy = 0;             //!< E_t = sum w E / sum w [eV]
  double weight = 0;             //!< Pi_t, the step's weight in the series
  const char* failure = nullptr; //!< why the walk cannot go on, or null
};

class BranchingEngine {
public:
  BranchingEngine(const WalkSettings& settings, double initial_reference);

  double reference() const { return reference_; } //!< E_T [eV]

  // After every walker of population has its weight, with sums over them:
  // the step's energy and weight, and the population combed back at offset
  // u in (0, 1); a population that grew or shrank too far at once ends the
  // walk, before the comb.
  BranchedStep branch(Population& population, const StepSums& sums, double u);

  // E_T after an equilibration step.
  void equilibrate(double energy) { reference_ += (energy - reference_) / memory_; }

  // What the steps so far left; the memory comes from the settings.
  template <class Archive> void serialise(Archive& archive) { archive(reference_, product_); }

private:
  double reference_;
  double memory_; //!< steps of the moving average
  GrowthProduct product_;
};
