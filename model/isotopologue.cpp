#include "model/isotopologue.h"

#include "model/particles.h"

namespace {

// Measured: H2 J. Liu et al., J. Chem. Phys. 130, 174306 (2009); HD D.
// Sprecher et al., J. Chem. Phys. 133, 111102 (2010); D2 N. Hussels et al.,
// Phys. Rev. A 105, 022820 (2022). H2's non-relativistic value with moving
// nuclei and its relativistic and QED corrections: K. Piszczatowski et
// al., J. Chem. Theory Comput. 5, 3039 (2009).
const Isotopologue table[] = {
    {"H2", {proton_mass, proton_mass}, 36118.0696, "Liu et al. 2009", 36118.7978, -0.7283},
    {"HD", {proton_mass, deuteron_mass}, 36405.7837, "Sprecher et al. 2010", {}, {}},
    {"D2", {deuteron_mass, deuteron_mass}, 36748.362282, "Hussels et al. 2022", {}, {}},
    {"HT", {proton_mass, triton_mass}, {}, {}, {}, {}},
    {"DT", {deuteron_mass, triton_mass}, {}, {}, {}, {}},
    {"T2", {triton_mass, triton_mass}, {}, {}, {}, {}},
};

} // namespace

double Isotopologue::reduced_mass() const {
  return ::reduced_mass(nuclear_masses[0], nuclear_masses[1]);
}

double Isotopologue::atoms_energy_hartree() const {
  return -0.5 * ::reduced_mass(nuclear_masses[0], 1.0) -
         0.5 * ::reduced_mass(nuclear_masses[1], 1.0);
}

std::span<const Isotopologue> isotopologues() {
  return table;
}

const Isotopologue& h2() {
  return table[0];
}

std::optional<Isotopologue> isotopologue(std::string_view name) {
  for (const auto& m : table)
    if (m.name == name)
      return m;
  return {};
}

std::string isotopologue_names() {
  std::string names;
  const auto all = isotopologues();
  for (std::size_t i = 0; i < all.size(); ++i) {
    names += i == 0 ? "" : i + 1 == all.size() ? " or " : ", ";
    names += all[i].name;
  }
  return names;
}
