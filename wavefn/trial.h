// The trial function as the walks of sampling/walk.h see it: phi, drift and
// local energy of this folder.
#pragma once

#include "sampling/walker.h"
#include "wavefn/drift.h"
#include "wavefn/elocal.h"
#include "wavefn/phi.h"

struct TrialFunction {
  float phi(const Walker& w) const { return ::phi(w); }
  void drift(const Walker& w, Walker& v) const { ::drift(w, v); }
  float elocal(const Walker& w) const { return ::elocal(w); }
};
