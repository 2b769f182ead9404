#include "scan/standard_output.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include "io/whole_file.h"
#include "scan/program.h"

namespace {

int first_error = 0;

std::string words_for(int error) {
  switch (error) {
  case EBADF:
    return "it is closed";
  case EPIPE:
    return "the program reading it has gone (" + reason_of(error) + ")";
  default:
    return reason_of(error);
  }
}

} // namespace

void keep_running_without_a_reader() {
  std::signal(SIGPIPE, SIG_IGN);
}

void print(std::string_view text) {
  if (first_error != 0)
    return;
  // Whatever stdio holds goes first, in order.
  if (std::fflush(stdout) != 0) {
    first_error = errno != 0 ? errno : EIO;
    return;
  }
  while (!text.empty()) {
    const ssize_t n = ::write(STDOUT_FILENO, text.data(), text.size());
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0) {
      first_error = n < 0 ? errno : EIO;
      return;
    }
    text.remove_prefix(std::size_t(n));
  }
}

std::optional<std::string> standard_output_failure() {
  if (first_error == 0)
    return std::nullopt;
  return "cannot write standard output: " + words_for(first_error);
}

void say(const std::string& line) {
  std::fprintf(stderr, "%s: %s\n", program_name, line.c_str());
}
