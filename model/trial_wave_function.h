// A trial wave function of the family the walks can sample. At every walker
// of a batch (walker_batch.h) it gives ln|psi|, grad ln psi for each of its
// particles and the local energy (H psi)/psi, in one call, and, from the
// same set-up, d ln psi / dp for an optimiser; it has named parameters and
// makes a copy of itself with others. psi is never normalised, and H2's
// ground state has no node, so every member is positive everywhere.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/molecule.h"
#include "model/walker_batch.h"
#include "wavefn/walker.h"

// What a trial function gives at each walker of a batch: column 0 ln|psi|,
// column 1 the local energy (nuclear repulsion included) [eV], then
// grad ln psi, 3 p + k for coordinate k of particle p [1/Angstrom].
class TrialValues {
public:
  static constexpr std::size_t first_gradient = 2;

  // Room for walkers walkers of particles particles; the values are lost.
  void reshape(std::size_t particles, std::size_t walkers) {
    if (columns_.columns() != first_gradient + 3 * particles || columns_.rows() != walkers)
      columns_.reshape(first_gradient + 3 * particles, walkers);
  }

  std::size_t size() const { return columns_.rows(); }
  double* log_psi() { return columns_[0]; }
  const double* log_psi() const { return columns_[0]; }
  double* local_energy() { return columns_[1]; }
  const double* local_energy() const { return columns_[1]; }
  double* gradient(std::size_t particle, std::size_t axis) {
    return columns_[first_gradient + 3 * particle + axis];
  }
  const double* gradient(std::size_t particle, std::size_t axis) const {
    return columns_[first_gradient + 3 * particle + axis];
  }

  Columns& columns() { return columns_; }
  const Columns& columns() const { return columns_; }

private:
  Columns columns_;
};

// One walker's values.
struct TrialPoint {
  double log_psi = 0;           //!< ln|psi| [1]
  double local_energy = 0;      //!< (H psi)/psi, nuclear repulsion included [eV]
  std::vector<double> gradient; //!< grad ln psi, particle by particle [1/Angstrom]
};

struct TrialParameter {
  std::string name;   //!< the CSV column, unit included: "beta_per_A"
  std::string symbol; //!< for people: "beta"
  std::string unit;   //!< "1/Å", or empty for a number
};

// Parameters a member refuses, such as an exponent that leaves psi not
// normalisable; what() says which and why.
struct InvalidTrialParameters : std::invalid_argument {
  using std::invalid_argument::invalid_argument;
};

inline constexpr std::array<Particle, 2> two_electrons{electron, electron};

class TrialWaveFunction {
public:
  virtual ~TrialWaveFunction() = default;

  virtual const Molecule& molecule() const = 0;
  // The particles psi is a function of, in the order of a batch's
  // columns: the two electrons, and after them any nuclei that move.
  virtual std::span<const Particle> particles() const { return two_electrons; }

  // The values at every walker of positions (reshaped to fit), and where
  // log_derivatives is not null, d ln psi / dp_k at each in its column k
  // (in the order of parameter_names()), from the same set-up.
  virtual void evaluate(const WalkerBatch& positions, TrialValues& values,
                        Columns* log_derivatives) const = 0;

  virtual std::span<const TrialParameter> parameter_names() const = 0;
  virtual std::vector<double> parameters() const = 0;
  // The same member with other parameters; throws InvalidTrialParameters.
  virtual std::unique_ptr<TrialWaveFunction> with_parameters(std::span<const double> p) const = 0;

  // At one walker, a batch of one: its coordinates particle by particle.
  TrialPoint at(std::span<const double> position) const;
  TrialPoint at(const Walker& position) const;
  std::vector<double> log_derivatives(std::span<const double> position) const;
  std::vector<double> log_derivatives(const Walker& position) const;
};

// A batch of the walkers of h2qmc's floats.
WalkerBatch batch_of(std::span<const Walker> walkers);
