#pragma once
// One-shot and repeating timers run by the main loop from a single thread.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/time/clock.h"

namespace pelverine::time {

namespace detail {
struct TimerQueue;
}

// Owns a scheduled timer: destroying or reassigning the handle cancels it,
// unless detach() handed the timer over to the scheduler for good.
class TimerHandle {
 public:
  TimerHandle() = default;
  TimerHandle(TimerHandle&& other) noexcept;
  TimerHandle& operator=(TimerHandle&& other) noexcept;
  TimerHandle(const TimerHandle&) = delete;
  TimerHandle& operator=(const TimerHandle&) = delete;
  ~TimerHandle();

  // Stops the timer; a callback already running finishes.
  void cancel();
  // Lets the timer live on without this handle (it still fires; a repeating
  // timer fires until the scheduler goes away).
  void detach();
  // True while the timer is still due to fire.
  bool pending() const;

 private:
  friend class Scheduler;
  TimerHandle(std::weak_ptr<detail::TimerQueue> queue, std::uint64_t id)
      : queue_(std::move(queue)), id_(id) {}

  std::weak_ptr<detail::TimerQueue> queue_;
  std::uint64_t id_ = 0;
};

// Runs callbacks when their due time has passed. Due times are counted from
// the clock, or, inside a callback, from the due time of the timer that is
// firing, so chains of timers keep exact spacing however late runDue is called.
//
// Timers due by the same time run in due-time order, ties in creation order. A
// repeating timer that fell behind fires once per runDue and then keeps its
// original phase (the next due time is the first one after `nowMs`); it never
// fires in a burst to catch up.
class Scheduler {
 public:
  // Upper bound on callbacks run by one runDue, so a callback that keeps
  // scheduling zero-delay timers cannot hang the loop; the rest run next time.
  static constexpr std::size_t kMaxCallbacksPerRun = 10000;
  // Repeating timers fire at most this often.
  static constexpr std::int64_t kMinIntervalMs = 1;

  explicit Scheduler(const Clock& clock);
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  [[nodiscard]] TimerHandle after(std::int64_t delayMs, std::function<void()> callback);
  [[nodiscard]] TimerHandle every(std::int64_t intervalMs, std::function<void()> callback);

  // Runs every timer due by `nowMs`, including ones that callbacks schedule
  // for no later than `nowMs`. Never re-entered: a call from inside a callback
  // does nothing.
  void runDue(std::int64_t nowMs);
  std::optional<std::int64_t> nextDueMs() const;
  std::size_t pendingCount() const;

 private:
  TimerHandle add(std::int64_t delayMs, std::int64_t intervalMs, std::function<void()> callback);

  const Clock& clock_;
  std::shared_ptr<detail::TimerQueue> queue_;
};

}  // namespace pelverine::time
