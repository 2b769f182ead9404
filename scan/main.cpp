// h2qmc-scan: the bond curve of H2 by VMC and DMC against the exact one, as
// a table on standard output, and on request a CSV file and a plot.
#include <exception>

#include "scan/exit_status.h"
#include "scan/launch.h"
#include "scan/resources.h"
#include "scan/scan_command.h"
#include "scan/standard_output.h"

int main(int argc, char** argv) {
  catch_escaped_failures();
  keep_running_without_a_reader();
  try {
    // An MPI job's ranks all run main; rank 0 alone writes what a user sees.
    const Launch launch(argc, argv);
    return run_command(argc, argv, launch);
  } catch (...) {
    say(failure_line(std::current_exception()));
    return status_error;
  }
}
