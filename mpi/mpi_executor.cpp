#include "mpi/mpi_executor.h"

#include <mpi.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <list>
#include <string>
#include <vector>

#include "io/byte_archive.h"
#include "tasks/serialise.h"
#include "tasks/task_pool.h"
#include "tasks/task_queue.h"

namespace {

using steady = std::chrono::steady_clock;

// What rank 0 and the others say to each other.
enum Tag : int {
  request = 1,  //!< to 0: this many threads are free
  assign = 2,   //!< from 0: these tasks with their definitions; none once none are left
  result = 3,   //!< to 0: a task's index, walker-steps, error and result
  progress = 4, //!< to 0: the running tasks' walker-steps and errors; also "alive"
  cancel = 5,   //!< either way: stop every task
  alive = 6,    //!< from 0: nothing but that it is
  done = 7,     //!< from 0: every task is handed back; leave
  bye = 8,      //!< to 0: left; nothing more comes
};

// How long a loop waits for a task of its own to end before it looks for
// messages again. Rank 0 answers every rank's requests for tasks, and a
// rank that has asked waits for the answer with a thread idle: both look
// every millisecond (4 % of a processor for the loop). A rank that waits
// for nothing looks every 10 ms (0.4 %).
constexpr auto answer_interval = std::chrono::milliseconds(1);
constexpr auto poll_interval = std::chrono::milliseconds(10);
constexpr auto report_interval = MpiExecutor::report_interval;

using Bytes = std::vector<std::uint8_t>;

// Sends that never block the loop, so that it keeps listening and keeps
// its clock on the others whatever a receiver does.
class Outbox {
public:
  void send(int to, Tag tag, Bytes bytes) {
    pending_.push_back({std::move(bytes), MPI_REQUEST_NULL});
    Pending& p = pending_.back();
    MPI_Isend(p.bytes.data(), int(p.bytes.size()), MPI_BYTE, to, tag, MPI_COMM_WORLD, &p.request);
    sweep();
  }
  void sweep() {
    for (auto it = pending_.begin(); it != pending_.end();) {
      int complete = 0;
      MPI_Test(&it->request, &complete, MPI_STATUS_IGNORE);
      it = complete ? pending_.erase(it) : std::next(it);
    }
  }
  // Once the other side has said it reads to the end.
  void drain() {
    for (Pending& p : pending_)
      MPI_Wait(&p.request, MPI_STATUS_IGNORE);
    pending_.clear();
  }

private:
  struct Pending {
    Bytes bytes;
    MPI_Request request;
  };
  std::list<Pending> pending_; //!< a list: a buffer stays where MPI was given it
};

struct Message {
  int from = 0;
  Tag tag{};
  Bytes bytes;
};

std::optional<Message> receive(int from) {
  int waiting = 0;
  MPI_Status status;
  MPI_Iprobe(from, MPI_ANY_TAG, MPI_COMM_WORLD, &waiting, &status);
  if (!waiting)
    return std::nullopt;
  int size = 0;
  MPI_Get_count(&status, MPI_BYTE, &size);
  Message m{status.MPI_SOURCE, Tag(status.MPI_TAG), Bytes(std::size_t(size))};
  MPI_Recv(m.bytes.data(), size, MPI_BYTE, m.from, m.tag, MPI_COMM_WORLD, MPI_STATUS_IGNORE);
  return m;
}

template <class T> T read_message(const Message& m) {
  ByteReader reader(m.bytes, format_version);
  T value{};
  reader(value);
  return value;
}

// A task given to a rank, with its definition as rank 0 completed it once
// the task it waited for was done.
struct AssignedTask {
  std::uint64_t task = 0;
  TaskDefinition definition;

  template <class Archive> void serialise(Archive& archive) { archive(task, definition); }
};

struct ProgressEntry {
  std::uint64_t task = 0;
  std::int64_t walker_steps = 0;
  double energy_error = 0;
  bool in_dmc = false;

  template <class Archive> void serialise(Archive& archive) {
    archive(task, walker_steps, energy_error, in_dmc);
  }
};

[[noreturn]] void end_job(const std::string& why) {
  std::fprintf(stderr,
               "h2qmc-scan: %s; ending the job (the same command resumes it from its "
               "checkpoint folder, if it has one)\n",
               why.c_str());
  std::fflush(stderr);
  MPI_Abort(MPI_COMM_WORLD, 1);
  std::abort();
}

std::string seconds_text(std::chrono::duration<double> d) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3g s", d.count());
  return text;
}

// The hooks the pool of each rank runs its tasks with: the job's cancel,
// raised by a cancel on any rank, in place of this process's own.
ExecutorHooks pool_hooks(const ExecutorHooks& hooks, const std::atomic<bool>& job_cancel) {
  ExecutorHooks h;
  h.cancel = &job_cancel;
  h.deadline = hooks.deadline;
  h.run = hooks.run;
  return h;
}

bool raised(const std::atomic<bool>* flag) {
  return flag && flag->load(std::memory_order_relaxed);
}

class Leader {
public:
  Leader(const MpiSession& session, std::span<const TaskDefinition> tasks, const TaskWaits& waits,
         const ExecutorHooks& hooks, int threads, std::chrono::duration<double> silence_limit)
      : tasks_(tasks), hooks_(hooks), ranks_(session.size()), silence_limit_(silence_limit),
        inner_hooks_(pool_hooks(hooks, job_cancel_)), pool_(tasks, inner_hooks_, threads),
        waiting_(waiting_for(waits, tasks.size())), progress_(tasks.size()),
        heard_(std::size_t(ranks_), steady::now()), left_(std::size_t(ranks_), false) {
    left_[0] = true;
    for (std::size_t i = 0; i < tasks.size(); ++i)
      if (free_at_start(waits, i))
        release(i);
  }

  void run() {
    auto next_report = steady::now() + report_interval;
    while (handed_back_ < tasks_.size() || !every_rank_left()) {
      if (!cancelled_ && !done_sent_ && raised(hooks_.cancel))
        cancel_job();
      // After a cancel too: a task stopped before its start ends at once, and
      // one a checkpoint has done still gives its result.
      while (!ready_.empty() && pool_.idle() > 0)
        pool_.give(ready_.pop());
      while (const std::optional<Message> m = receive(MPI_ANY_SOURCE))
        handle(*m);
      for (std::size_t i : pool_.collect(answer_interval))
        finished(i, pool_.progress(i).walker_steps, pool_.result(i));
      if (handed_back_ == tasks_.size() && !done_sent_) {
        for (int r = 1; r < ranks_; ++r)
          outbox_.send(r, done, {});
        done_sent_ = true;
      }
      if (steady::now() >= next_report) {
        report();
        next_report = steady::now() + report_interval;
      }
      check_silence();
      outbox_.sweep();
    }
    outbox_.drain();
  }

private:
  bool every_rank_left() const {
    return std::all_of(left_.begin(), left_.end(), [](bool b) { return b; });
  }

  void cancel_job() {
    cancelled_ = true;
    job_cancel_.store(true);
    for (int r = 1; r < ranks_; ++r)
      if (!left_[std::size_t(r)])
        outbox_.send(r, cancel, {});
  }

  void handle(const Message& m) {
    heard_[std::size_t(m.from)] = steady::now();
    switch (m.tag) {
    case request:
      asked_.push_back({m.from, read_message<std::int32_t>(m)});
      answer_requests();
      break;
    case result: {
      ByteReader reader(m.bytes, format_version);
      ProgressEntry entry;
      TaskResult r;
      reader(entry, r);
      finished(std::size_t(entry.task), entry.walker_steps, r);
      break;
    }
    case progress:
      for (const ProgressEntry& e : read_message<std::vector<ProgressEntry>>(m)) {
        progress_[e.task].walker_steps = e.walker_steps;
        progress_[e.task].energy_error = e.energy_error;
        progress_[e.task].in_dmc = e.in_dmc;
      }
      break;
    case cancel:
      if (!cancelled_ && !done_sent_)
        cancel_job();
      break;
    case bye:
      left_[std::size_t(m.from)] = true;
      break;
    default:
      end_job("rank " + std::to_string(m.from) + " sent a message of an unknown kind");
    }
  }

  void finished(std::size_t i, std::int64_t walker_steps, const TaskResult& r) {
    progress_[i].walker_steps = walker_steps;
    progress_[i].done = true;
    if (hooks_.finished)
      hooks_.finished(i, r);
    ++handed_back_;
    for (std::size_t j : waiting_[i])
      release(j);
    answer_requests();
  }

  // A task free to start: its definition is complete.
  void release(std::size_t i) {
    ready_.push(i, hooks_.cost ? hooks_.cost(tasks_[i]) : 0);
    ++released_;
  }

  // The requests for tasks in the order they came, each once some task is
  // free to start (as many as it asked for, or fewer) or none is left to be.
  void answer_requests() {
    while (!done_sent_ && !asked_.empty() && (!ready_.empty() || released_ == tasks_.size())) {
      const auto [rank, wanted] = asked_.front();
      asked_.pop_front();
      std::vector<AssignedTask> given;
      while (!ready_.empty() && std::int32_t(given.size()) < wanted) {
        const std::size_t i = ready_.pop();
        given.push_back({i, tasks_[i]});
      }
      outbox_.send(rank, assign, bytes_of(given));
    }
  }

  void report() {
    for (std::size_t i = 0; i < tasks_.size(); ++i)
      if (!progress_[i].done) {
        const TaskProgress local = pool_.progress(i);
        if (local.walker_steps > 0) {
          progress_[i].walker_steps = local.walker_steps;
          progress_[i].energy_error = local.energy_error;
          progress_[i].in_dmc = local.in_dmc;
        }
      }
    if (hooks_.progress)
      hooks_.progress(progress_);
    for (int r = 1; r < ranks_; ++r)
      if (!left_[std::size_t(r)] && !done_sent_)
        outbox_.send(r, alive, {});
  }

  void check_silence() const {
    const auto now = steady::now();
    for (int r = 1; r < ranks_; ++r)
      if (!left_[std::size_t(r)] && now - heard_[std::size_t(r)] > silence_limit_)
        end_job("rank " + std::to_string(r) + " has not been heard from for " +
                seconds_text(silence_limit_));
  }

  std::span<const TaskDefinition> tasks_;
  const ExecutorHooks& hooks_;
  int ranks_;
  std::chrono::duration<double> silence_limit_;
  std::atomic<bool> job_cancel_{false};
  ExecutorHooks inner_hooks_;
  TaskPool pool_;
  std::vector<std::vector<std::size_t>> waiting_;  //!< by task, those that wait for it
  TaskQueue ready_;                                //!< free to start, not yet given
  std::deque<std::pair<int, std::int32_t>> asked_; //!< requests not yet answered: rank, threads
  Outbox outbox_;
  std::vector<TaskProgress> progress_;
  std::vector<steady::time_point> heard_;
  std::vector<bool> left_;
  std::size_t released_ = 0, handed_back_ = 0;
  bool cancelled_ = false, done_sent_ = false;
};

class Follower {
public:
  Follower(std::span<const TaskDefinition> tasks, const ExecutorHooks& hooks, int threads,
           std::chrono::duration<double> silence_limit)
      : tasks_(tasks.begin(), tasks.end()), hooks_(hooks), silence_limit_(silence_limit),
        inner_hooks_(pool_hooks(hooks, job_cancel_)), pool_(tasks_, inner_hooks_, threads) {}

  void run() {
    auto next_report = steady::now();
    auto heard = steady::now();
    for (bool leave = false; !leave;) {
      if (!cancelled_ && raised(hooks_.cancel)) {
        stop();
        outbox_.send(0, cancel, {});
      }
      const int wanted = pool_.idle() - asked_total_;
      if (!none_left_ && wanted > 0) {
        outbox_.send(0, request, bytes_of(std::int32_t(wanted)));
        asked_.push_back(wanted);
        asked_total_ += wanted;
      }
      while (const std::optional<Message> m = receive(0)) {
        heard = steady::now();
        leave = handle(*m) || leave;
      }
      for (std::size_t i : pool_.collect(asked_.empty() ? poll_interval : answer_interval)) {
        running_.erase(std::find(running_.begin(), running_.end(), i));
        const TaskProgress p = pool_.progress(i);
        outbox_.send(
            0, result,
            bytes_of(ProgressEntry{i, p.walker_steps, p.energy_error, p.in_dmc}, pool_.result(i)));
      }
      if (steady::now() >= next_report) {
        std::vector<ProgressEntry> entries;
        for (std::size_t i : running_) {
          const TaskProgress p = pool_.progress(i);
          entries.push_back({i, p.walker_steps, p.energy_error, p.in_dmc});
        }
        outbox_.send(0, progress, bytes_of(entries));
        next_report = steady::now() + report_interval;
      }
      if (!leave && steady::now() - heard > silence_limit_)
        end_job("rank 0 has not been heard from for " + seconds_text(silence_limit_));
      outbox_.sweep();
    }
    outbox_.send(0, bye, {});
    outbox_.drain();
  }

private:
  void stop() {
    cancelled_ = true;
    job_cancel_.store(true);
  }

  // Whether the message says to leave.
  bool handle(const Message& m) {
    switch (m.tag) {
    case assign: {
      const auto given = read_message<std::vector<AssignedTask>>(m);
      asked_total_ -= asked_.front();
      asked_.pop_front();
      if (given.empty())
        none_left_ = true;
      for (const AssignedTask& a : given) {
        const std::size_t i = std::size_t(a.task);
        if (i >= tasks_.size())
          end_job("rank 0 gave a task beyond the list");
        // Read by the pool's threads only once given.
        tasks_[i] = a.definition;
        running_.push_back(i);
        pool_.give(i);
      }
      return false;
    }
    case cancel:
      stop();
      return false;
    case alive:
      return false;
    case done:
      return true;
    default:
      end_job("rank 0 sent a message of an unknown kind");
    }
  }

  std::vector<TaskDefinition> tasks_; //!< rank 0's definitions, as each is given
  const ExecutorHooks& hooks_;
  std::chrono::duration<double> silence_limit_;
  std::atomic<bool> job_cancel_{false};
  ExecutorHooks inner_hooks_;
  TaskPool pool_;
  Outbox outbox_;
  std::deque<int> asked_; //!< threads asked for, by request not yet answered
  int asked_total_ = 0;
  std::vector<std::size_t> running_;
  bool none_left_ = false, cancelled_ = false;
};

} // namespace

MpiExecutor::MpiExecutor(const MpiSession& session, int threads,
                         std::chrono::duration<double> silence_limit)
    : session_(session), threads_(threads), all_threads_(session.total(threads)),
      silence_limit_(silence_limit) {}

int MpiExecutor::workers(std::size_t tasks) const {
  return int(std::max<std::size_t>(1, std::min(std::size_t(all_threads_), tasks)));
}

void MpiExecutor::run(std::span<const TaskDefinition> tasks, const TaskWaits& waits,
                      const ExecutorHooks& hooks) {
  if (session_.rank() == 0)
    Leader(session_, tasks, waits, hooks, threads_, silence_limit_).run();
  else
    Follower(tasks, hooks, threads_, silence_limit_).run();
}
