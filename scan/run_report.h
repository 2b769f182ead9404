// What a finished run says and writes, rank 0 alone: the table, the
// summary (the settings, the walker-steps, the seconds, the threads),
// why it stopped if it did, what the curve says, the CSV file, the plot
// and the analysis, the rows that cannot be trusted; and the exit status,
// the same on every rank.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "scan/launch.h"
#include "scan/options.h"
#include "scan/prepared_run.h"
#include "scan/rows.h"
#include "scan/scan_run.h"

// The walker-steps of the rows shown (an extrapolation's line counts its
// time steps) and of the finished distances' optimisations.
std::int64_t walker_steps_of(std::span<const CurvePoint> shown,
                             std::span<const DistanceResult> results);

// Why the run stopped before its end, for under the table; empty if it
// did not: signal (0 for none), the run's own stop (requested: a file it
// could not write), or another rank's signal in an MPI job; count says
// what finished ("the molecule's walks not finished").
std::string stopped_line(int signal, bool requested, bool all_finished, const std::string& count,
                         bool in_mpi_job);
// The same for a curve, its count "2 of 14 distances finished".
std::string stopped_line(int signal, bool requested, std::size_t finished, std::size_t distances,
                         bool in_mpi_job);

// Reports the run; its exit status, on every rank.
int report_run(const ScanOptions& options, PreparedRun& run, const ScanRun& done,
               const Launch& launch);
