// Runs a built program as a user would: standard input from given bytes (or
// a given descriptor), or arguments, standard output and error captured,
// the wait status kept.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace testing_support {

struct Outcome {
  std::string out, err;
  int status = 0;
  bool exited(int code) const { return WIFEXITED(status) && WEXITSTATUS(status) == code; }
  bool aborted() const { return killed_by(SIGABRT); }
  bool killed_by(int signal) const { return WIFSIGNALED(status) && WTERMSIG(status) == signal; }
};

inline std::string drain(int fd) {
  std::string text;
  char buffer[65536];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
    text.append(buffer, std::size_t(n));
  close(fd);
  return text;
}

// stdin_fd < 0 runs the program with standard input closed.
inline Outcome run_with_stdin_fd(const std::string& program, int stdin_fd) {
  int out[2], err[2];
  if (pipe(out) != 0 || pipe(err) != 0)
    return {"", "pipe failed", -1};
  const pid_t pid = fork();
  if (pid == 0) {
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core); // the aborts are expected
    if (stdin_fd >= 0)
      dup2(stdin_fd, 0);
    else
      close(0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    for (int fd : {out[0], out[1], err[0], err[1]})
      close(fd);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  close(err[1]);
  Outcome o;
  // Both pipes are read to the end; the programs write little to stderr.
  o.out = drain(out[0]);
  o.err = drain(err[0]);
  waitpid(pid, &o.status, 0);
  return o;
}

inline Outcome run_with_input(const std::string& program, const std::string& input) {
  std::FILE* file = std::tmpfile();
  std::fwrite(input.data(), 1, input.size(), file);
  std::fflush(file);
  std::rewind(file);
  Outcome o = run_with_stdin_fd(program, fileno(file));
  std::fclose(file);
  return o;
}

// A resource limit for a started program, as ulimit sets one.
struct Limit {
  int resource; //!< RLIMIT_AS, RLIMIT_FSIZE, ...
  rlim_t value;
};

// Where a started program's standard output goes: a pipe the test reads,
// nowhere (closed, as `>&-` leaves it), or a pipe whose reader has gone
// (as `| true` leaves it once true has ended).
enum class Output { captured, closed, broken_pipe };

// A program started with arguments and standard input closed, its output
// collected by wait(); it may be signalled meanwhile.
class Started {
public:
  Started(const std::string& program, const std::vector<std::string>& arguments,
          const std::vector<Limit>& limits = {}, Output output = Output::captured) {
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0)
      return;
    if (output == Output::broken_pipe) {
      close(out[0]);
      out[0] = open("/dev/null", O_RDONLY | O_CLOEXEC);
    }
    pid_ = fork();
    if (pid_ == 0) {
      for (const Limit& limit : limits) {
        const rlimit value{limit.value, limit.value};
        setrlimit(limit.resource, &value);
      }
      // A broken pipe is left for the program to meet, as a shell leaves it.
      ::signal(SIGPIPE, SIG_DFL);
      close(0);
      if (output == Output::closed)
        close(1);
      else
        dup2(out[1], 1);
      dup2(err[1], 2);
      for (int fd : {out[0], out[1], err[0], err[1]})
        close(fd);
      std::vector<char*> argv{const_cast<char*>(program.c_str())};
      for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(program.c_str(), argv.data());
      _exit(127);
    }
    close(out[1]);
    close(err[1]);
    out_ = out[0];
    err_ = err[0];
  }
  void signal(int number) const { kill(pid_, number); }
  pid_t pid() const { return pid_; }
  // Reads standard output until text has come, for at most the seconds
  // given; whether it came. What was read stays part of wait()'s output.
  bool wait_for_output(const std::string& text, int seconds) {
    for (const time_t give_up = time(nullptr) + seconds; time(nullptr) < give_up;) {
      if (out_so_far_.find(text) != std::string::npos)
        return true;
      pollfd ready{out_, POLLIN, 0};
      char buffer[4096];
      if (poll(&ready, 1, 100) > 0) {
        const ssize_t n = read(out_, buffer, sizeof buffer);
        if (n <= 0)
          return false;
        out_so_far_.append(buffer, std::size_t(n));
      }
    }
    return out_so_far_.find(text) != std::string::npos;
  }
  // Reads both pipes to their ends (in turn: the programs write little to
  // stderr) and waits for the exit.
  Outcome wait() {
    Outcome o;
    o.out = out_so_far_ + drain(out_);
    o.err = drain(err_);
    waitpid(pid_, &o.status, 0);
    return o;
  }

private:
  pid_t pid_ = -1;
  int out_ = -1, err_ = -1;
  std::string out_so_far_;
};

inline Outcome run_with_arguments(const std::string& program,
                                  const std::vector<std::string>& arguments,
                                  const std::vector<Limit>& limits = {}) {
  return Started(program, arguments, limits).wait();
}

} // namespace testing_support
