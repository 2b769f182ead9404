// Running out of memory or of threads ends the command with one line and
// status 1 wherever it happens: in the command's own thread through the
// exception main catches, in a worker through the terminate handler
// installed here. The threads a scan needs are tried before it starts.
#pragma once

#include <exception>
#include <optional>
#include <string>

// The line (without the program's name) for an exception that ended the
// run: "out of memory", "cannot start threads: ...", "cannot use PATH:
// REASON" for a file system's error, or what it says.
std::string failure_line(const std::exception_ptr& failure);

// For an exception that escapes a worker thread: one line on standard
// error from the first such thread, then exit status 1 if memory or
// threads ran out, an abort otherwise (a fault to debug).
void catch_escaped_failures();

// The line for threads that cannot all run at once; nothing if they can.
std::optional<std::string> threads_refused(int threads);

// The processors this process may run on (its affinity mask: what
// taskset, a batch scheduler or an MPI launcher gave it), less what other
// ranks of its MPI job on the machine were given too; at least 1. The
// default of --threads, so that ranks bound to one socket, or not bound,
// do not run a thread for each processor each.
int processors_available();

// For an MPI job's start: ranks ranks, this one at place among them,
// share this process's processors.
void share_processors(int ranks, int place);

// Of processors shared by ranks ranks, the share of the one at place:
// each n / k, the first n mod k one more, at least 1.
int processor_share(int processors, int ranks, int place);
