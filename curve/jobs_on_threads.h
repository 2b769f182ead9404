// Independent jobs, numbered 0 to count - 1, on a few threads (the calling
// one among them), each taken in order by the first thread free: the
// analysis's resamples and the analyses beside them.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>

// Once cancel is raised no job starts; those left are not run.
void run_jobs_on_threads(std::size_t count, int threads,
                         const std::function<void(std::size_t job)>& job,
                         const std::atomic<bool>* cancel = nullptr);
