// What --verbose adds under the table: each distance's trial parameters,
// and for an optimised function what its optimisation did.
#pragma once

#include <span>
#include <string>

#include "tasks/results.h"

std::string trial_report_text(std::span<const DistanceResult> distances);

// What an optimisation that failed or did not converge leaves in the VMC
// row's note; empty when it converged.
std::string optimisation_note(const TrialOptimisation& optimisation);
