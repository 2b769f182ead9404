#include "curve/jobs_on_threads.h"

#include <algorithm>
#include <thread>
#include <vector>

void run_jobs_on_threads(std::size_t count, int threads,
                         const std::function<void(std::size_t job)>& job,
                         const std::atomic<bool>* cancel) {
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t k; (k = next++) < count && !(cancel != nullptr && cancel->load());)
      job(k);
  };
  const std::size_t helpers =
      std::min(std::size_t(std::max(threads, 1)), std::max<std::size_t>(count, 1)) - 1;
  std::vector<std::jthread> pool;
  for (std::size_t t = 0; t < helpers; ++t)
    pool.emplace_back(work);
  work();
}
