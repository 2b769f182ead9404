// What --verbose adds under the table: each distance's trial parameters,
// and for an optimised function what its optimisation did.
#pragma once

#include <span>
#include <string>

#include "tasks/results.h"

std::string trial_report_text(std::span<const DistanceResult> distances);

// What an optimisation leaves in the rows' notes, empty when there is
// nothing to say: that it failed, fell back to h2qmc's own function, kept
// its start (and why), or had not converged.
std::string optimisation_note(const TrialOptimisation& optimisation);
