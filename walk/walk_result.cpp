#include "walk/walk_result.h"

void WalkResult::put(const std::string& name, const Estimate& e) {
  if (name == "energy")
    energy = e;
  else if (name == "variance")
    variance = e.mean;
  else if (name == "acceptance")
    acceptance = e.mean;
  else if (name == "effective_time_step")
    effective_time_step = e.mean;
  else {
    for (NamedEstimate& known : estimates)
      if (known.name == name) {
        known.estimate = e;
        return;
      }
    estimates.push_back({name, e});
  }
}

void WalkResult::put(const std::string& name, double value) {
  Estimate e;
  e.mean = value;
  put(name, e);
}

const Estimate* WalkResult::find(const std::string& name) const {
  for (const NamedEstimate& n : estimates)
    if (n.name == name)
      return &n.estimate;
  return nullptr;
}
