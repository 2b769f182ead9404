// h2qmc-scan's run, step by step, on every rank of a job alike: the
// options all ranks agree on; outputs that would destroy each other
// refused; --read's rows from a file, or the checks before any work, the
// scan's tasks and the report of what they gave. Its exit status.
#pragma once

#include "scan/launch.h"

int run_command(int argc, char** argv, const Launch& launch);
