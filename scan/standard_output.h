// The table and the summary on standard output, written so that a closed
// or broken standard output (`| head`, `>&-`, a full disk) never ends the
// run: SIGPIPE is ignored, the files are written regardless, and the
// first failure is kept for one line at the end and exit status 1.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// From the start of the program: a reader that has gone makes a write
// fail (EPIPE), it does not end the process.
void keep_running_without_a_reader();

// Writes text to standard output at once; after a failure, nothing more.
void print(std::string_view text);

// "cannot write standard output: it is closed" and the like, once a write
// has failed; nothing while none has.
std::optional<std::string> standard_output_failure();

// A line on standard error after the program's name: a message.
void say(const std::string& line);
