#pragma once
// Runs independent bake jobs on a fixed set of worker threads.

#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <thread>
#include <vector>

namespace pelverine::pack {

// Calls job(i) for i in [0, count) on up to `workers` threads and waits.
// Returns the exception each job threw (null for success), by index.
inline std::vector<std::exception_ptr> runParallel(std::size_t count, unsigned workers,
                                                   const std::function<void(std::size_t)>& job) {
  std::vector<std::exception_ptr> failures(count);
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < count; i = next++) {
      try {
        job(i);
      } catch (...) {
        failures[i] = std::current_exception();
      }
    }
  };
  std::vector<std::jthread> threads;
  const std::size_t n = std::min<std::size_t>(std::max(1u, workers), count);
  for (std::size_t t = 0; t < n; ++t) threads.emplace_back(work);
  return failures;
}

}  // namespace pelverine::pack
