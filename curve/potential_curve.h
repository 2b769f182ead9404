// A potential curve that the analysis takes (curve/curve_analysis.h): the
// fitted curve of a scan's points, or the exact curve itself. It gives an
// energy at every distance from first() on; its points end at last(),
// beyond which it goes on as two hydrogen atoms do.
#pragma once

class PotentialCurve {
public:
  virtual ~PotentialCurve() = default;

  virtual double energy(double distance) const = 0; //!< [hartree] at [bohr]
  virtual double first() const = 0;                 //!< [bohr]
  virtual double last() const = 0;                  //!< [bohr]
};
