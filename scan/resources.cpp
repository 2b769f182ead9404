#include "scan/resources.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "scan/exit_status.h"
#include "scan/program.h"

namespace {

constexpr const char* out_of_memory = "out of memory";

std::atomic<int> sharing_ranks{1}, sharing_place{0};

int processors_in_mask() {
  cpu_set_t mask;
  if (sched_getaffinity(0, sizeof mask, &mask) == 0 && CPU_COUNT(&mask) > 0)
    return CPU_COUNT(&mask);
  return int(std::max(1u, std::thread::hardware_concurrency()));
}

bool is_thread_start(const std::system_error& e) {
  return e.code() == std::errc::resource_unavailable_try_again;
}

[[noreturn]] void on_terminate() {
  static std::atomic<bool> ending{false};
  if (ending.exchange(true))
    for (;;)
      pause(); // the first thread here ends the program
  bool resources = false;
  // Built from fixed texts: out of memory, a string might not be had.
  const char* what = "ended by an exception";
  char reason[160] = "";
  try {
    if (const std::exception_ptr failure = std::current_exception())
      std::rethrow_exception(failure);
  } catch (const std::bad_alloc&) {
    what = out_of_memory;
    resources = true;
  } catch (const std::system_error& e) {
    resources = is_thread_start(e);
    what = resources ? "cannot start threads: " : "";
    std::snprintf(reason, sizeof reason, "%s",
                  resources ? std::strerror(e.code().value()) : e.what());
  } catch (const std::exception& e) {
    what = "";
    std::snprintf(reason, sizeof reason, "%s", e.what());
  } catch (...) {
  }
  std::fprintf(stderr, "%s: %s%s\n", program_name, what, reason);
  if (resources)
    _exit(status_error);
  std::abort();
}

} // namespace

std::string failure_line(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::bad_alloc&) {
    return out_of_memory;
  } catch (const std::filesystem::filesystem_error& e) {
    // Not its what(), "filesystem error: status: ...": the path and why.
    return "cannot use " + e.path1().string() + ": " + e.code().message();
  } catch (const std::system_error& e) {
    if (is_thread_start(e))
      return "cannot start threads: " + e.code().message();
    return e.what();
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "ended by an exception";
  }
}

void catch_escaped_failures() {
  std::set_terminate(on_terminate);
}

std::optional<std::string> threads_refused(int threads) {
  std::mutex mutex;
  std::condition_variable released;
  bool release = false;
  std::vector<std::thread> started;
  std::optional<std::string> why;
  try {
    // Each waits until all have started: the limit is on threads at once.
    for (int i = 0; i < threads; ++i)
      started.emplace_back([&] {
        std::unique_lock lock(mutex);
        released.wait(lock, [&] { return release; });
      });
  } catch (const std::system_error& e) {
    why = fmt::format("cannot start threads: only {} of {} ({})", started.size(), threads,
                      e.code().message());
  }
  {
    const std::lock_guard lock(mutex);
    release = true;
  }
  released.notify_all();
  for (std::thread& t : started)
    t.join();
  return why;
}

int processor_share(int processors, int ranks, int place) {
  if (ranks < 1)
    return std::max(1, processors);
  return std::max(1, processors / ranks + (place < processors % ranks ? 1 : 0));
}

void share_processors(int ranks, int place) {
  sharing_ranks = ranks;
  sharing_place = place;
}

int processors_available() {
  return processor_share(processors_in_mask(), sharing_ranks, sharing_place);
}
