// h2qmc-one-electron: DMC of a system of one electron whose nuclei move and
// whose non-relativistic energy is known exactly, in independent replicas
// on threads: the hydrogen atom with its proton moving (-mu/2 hartree) or
// H2+ (-0.597139063123 hartree, Korobov's variational value for the
// proton's mass), from OneElectronTrial's deliberately imperfect
// functions, so that the walk's finite-mass path (the moves' variances and
// drifts over each mass, the Green's functions, tau_eff, the weights, the
// population control) is checked at a precision H2's walks cannot reach.
// Prints each replica, the combined energy with its two errors (the
// replicas' own, and their scatter), and its distance from the exact one.
#include <CLI/CLI.hpp>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "model/one_electron_trial.h"
#include "reference/units.h"
#include "stats/replicas.h"
#include "walk/dmc.h"
#include "walk/vmc.h"

namespace {

// Korobov, Phys. Rev. A 61, 064503 (2000) and later: the ground state of
// H2+ with the proton's mass, to 1e-12 hartree.
constexpr double ion_exact_hartree = -0.597139063123;

WalkSettings settings(int walkers, double per_hartree, double equilibration, std::int64_t steps,
                      double correction) {
  WalkSettings s;
  s.walkers = walkers;
  s.time_step = per_hartree / hartree_eV;
  s.equilibration_steps = std::int64_t(std::ceil(equilibration / per_hartree));
  s.steps = steps;
  s.feedback_time = 1.0 / hartree_eV;
  s.correction_time = correction / hartree_eV;
  return s;
}

} // namespace

int main(int argc, char** argv) {
  CLI::App app{"DMC of the hydrogen atom or H2+ with moving nuclei against the exact energy"};
  std::string system = "H";
  double share = 0.95, exponent = 1.24, dtau = 0.02, equilibration = 300, correction = 10;
  int walkers = 200, replicas = 15, threads = int(std::thread::hardware_concurrency());
  std::int64_t steps = 100000;
  std::uint32_t seed = 1;
  app.add_option("--system", system, "H (a moving proton) or H2+")
      ->check(CLI::IsMember({"H", "H2+"}));
  app.add_option("--share", share, "H: the exponent as a share of mu");
  app.add_option("--exponent", exponent, "H2+: the orbitals' exponent [1/bohr]");
  app.add_option("--dtau", dtau, "time step [1/hartree]");
  app.add_option("--equilibration", equilibration, "DMC's equilibration [1/hartree]");
  app.add_option("--correction-time", correction, "the growth factors' span [1/hartree]");
  app.add_option("--walkers", walkers, "walkers of each replica");
  app.add_option("--replicas", replicas, "replicas");
  app.add_option("--steps", steps, "production steps of each");
  app.add_option("--threads", threads, "threads");
  app.add_option("--seed", seed, "seed");
  CLI11_PARSE(app, argc, argv);

  const bool atom = system == "H";
  const double mu = reduced_mass(proton_mass, 1.0);
  // H2+'s nuclear factor: its v = 0 state's mean distance 2.06 bohr and
  // the harmonic spread of omega_e = 2321.7 cm^-1 (0.010579 hartree).
  const double bohr = Molecule{}.bohr();
  const double ion_spread = std::sqrt(1.0 / (2.0 * (proton_mass / 2) * 0.010579));
  const OneElectronTrial trial = atom ? OneElectronTrial(share * mu, {proton_mass})
                                      : OneElectronTrial(exponent, {proton_mass, proton_mass},
                                                         {2.06 * bohr, ion_spread * bohr});
  const double exact = atom ? -0.5 * mu : ion_exact_hartree;

  const auto count = std::size_t(replicas);
  std::vector<Estimate> energies(count);
  std::vector<std::int64_t> walker_steps(count);
  std::vector<std::string> notes(count);
  std::atomic<int> next{0};
  const auto start = std::chrono::steady_clock::now();
  auto work = [&] {
    for (int r; (r = next++) < replicas;) {
      const auto u = std::uint32_t(r);
      WalkerBatch ensemble =
          initial_ensemble(trial, walkers, {seed, 0.0f, u, StreamPurpose::start});
      const WalkResult v = run_vmc(trial, settings(walkers, 0.5, 100, 0, 0), ensemble,
                                   {seed, 0.0f, u, StreamPurpose::vmc}, {});
      const WalkResult d = run_dmc(trial, settings(walkers, dtau, equilibration, steps, correction),
                                   ensemble, {seed, 0.0f, u, StreamPurpose::dmc}, {});
      energies[std::size_t(r)] = d.energy;
      walker_steps[std::size_t(r)] = v.walker_steps + d.walker_steps;
      notes[std::size_t(r)] = d.failed ? d.note : std::string();
    }
  };
  std::vector<std::thread> pool;
  for (int t = 0; t < std::max(1, threads); ++t)
    pool.emplace_back(work);
  for (std::thread& t : pool)
    t.join();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  std::int64_t total = 0;
  for (int r = 0; r < replicas; ++r) {
    const Estimate& e = energies[std::size_t(r)];
    std::printf("replica %2d  E = %.9f +- %.9f hartree%s%s\n", r, e.mean / hartree_eV,
                e.error / hartree_eV, e.reliable ? "" : " (not reliable)",
                notes[std::size_t(r)].empty() ? "" : (" " + notes[std::size_t(r)]).c_str());
    total += walker_steps[std::size_t(r)];
  }
  const CombinedEstimate c = combine_replicas(energies);
  const double mean = c.mean / hartree_eV, error = c.error / hartree_eV;
  std::printf("%s, tau %.5g/hartree, %d walkers x %d replicas, %lld steps: E = %.9f +- %.9f "
              "hartree (scatter %.9f)\n",
              system.c_str(), dtau, walkers, replicas, static_cast<long long>(steps), mean, error,
              c.scatter_error / hartree_eV);
  std::printf("exact %.9f: E - exact = %+.9f hartree = %+.2f sigma; %.3g walker-steps in %.0f s\n",
              exact, mean - exact, (mean - exact) / error, double(total), seconds);
  return 0;
}
