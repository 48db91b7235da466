// Timers kept in due-time order, fired from runDue.
#include "platform/time/scheduler.h"

#include <algorithm>
#include <set>
#include <tuple>
#include <unordered_map>

namespace pelverine::time {

namespace detail {

struct Timer {
  std::int64_t dueMs = 0;
  std::uint64_t order = 0;      // creation order, breaks ties between equal due times
  std::int64_t intervalMs = 0;  // 0 for one-shot timers
  std::function<void()> callback;
};

// Shared with the handles through weak pointers, so a handle that outlives
// its scheduler finds nothing to cancel.
struct TimerQueue {
  using Key = std::tuple<std::int64_t, std::uint64_t, std::uint64_t>;  // due, order, id

  std::unordered_map<std::uint64_t, Timer> timers;
  std::set<Key> byDue;
  std::uint64_t nextId = 1;
  std::uint64_t nextOrder = 1;
  bool running = false;
  std::optional<std::int64_t> firingDueMs;  // due time of the callback now running

  void erase(std::uint64_t id) {
    auto it = timers.find(id);
    if (it == timers.end()) return;
    byDue.erase({it->second.dueMs, it->second.order, id});
    timers.erase(it);
  }
};

}  // namespace detail

TimerHandle::TimerHandle(TimerHandle&& other) noexcept
    : queue_(std::move(other.queue_)), id_(other.id_) {
  other.id_ = 0;
}

TimerHandle& TimerHandle::operator=(TimerHandle&& other) noexcept {
  if (this != &other) {
    cancel();
    queue_ = std::move(other.queue_);
    id_ = other.id_;
    other.id_ = 0;
  }
  return *this;
}

TimerHandle::~TimerHandle() { cancel(); }

void TimerHandle::cancel() {
  if (auto queue = queue_.lock()) queue->erase(id_);
  detach();
}

void TimerHandle::detach() {
  queue_.reset();
  id_ = 0;
}

bool TimerHandle::pending() const {
  auto queue = queue_.lock();
  return queue && queue->timers.contains(id_);
}

Scheduler::Scheduler(const Clock& clock)
    : clock_(clock), queue_(std::make_shared<detail::TimerQueue>()) {}

Scheduler::~Scheduler() = default;

TimerHandle Scheduler::after(std::int64_t delayMs, std::function<void()> callback) {
  return add(delayMs, 0, std::move(callback));
}

TimerHandle Scheduler::every(std::int64_t intervalMs, std::function<void()> callback) {
  const std::int64_t interval = std::max(intervalMs, kMinIntervalMs);
  return add(interval, interval, std::move(callback));
}

TimerHandle Scheduler::add(std::int64_t delayMs, std::int64_t intervalMs,
                           std::function<void()> callback) {
  auto& queue = *queue_;
  const std::int64_t base = queue.firingDueMs.value_or(clock_.nowMs());
  const std::uint64_t id = queue.nextId++;
  detail::Timer timer;
  timer.dueMs = base + std::max<std::int64_t>(delayMs, 0);
  timer.order = queue.nextOrder++;
  timer.intervalMs = intervalMs;
  timer.callback = std::move(callback);
  queue.byDue.insert({timer.dueMs, timer.order, id});
  queue.timers.emplace(id, std::move(timer));
  return TimerHandle(queue_, id);
}

void Scheduler::runDue(std::int64_t nowMs) {
  // Keeps the queue alive even if a callback destroys this scheduler's owner's state.
  const auto queue = queue_;
  if (queue->running) return;
  queue->running = true;
  std::size_t fired = 0;
  while (!queue->byDue.empty() && fired < kMaxCallbacksPerRun) {
    const auto [dueMs, order, id] = *queue->byDue.begin();
    if (dueMs > nowMs) break;
    queue->byDue.erase(queue->byDue.begin());
    auto& timer = queue->timers.at(id);
    // The callback runs from a local copy: it may cancel or replace its own timer.
    std::function<void()> callback = timer.callback;
    if (timer.intervalMs > 0) {
      // Next due time is the first tick of the original phase after nowMs.
      const std::int64_t behind = nowMs - dueMs;
      const std::int64_t skipped = behind / timer.intervalMs;
      timer.dueMs = dueMs + (skipped + 1) * timer.intervalMs;
      timer.order = queue->nextOrder++;
      queue->byDue.insert({timer.dueMs, timer.order, id});
    } else {
      queue->timers.erase(id);
    }
    ++fired;
    queue->firingDueMs = dueMs;
    if (callback) callback();
    queue->firingDueMs.reset();
  }
  queue->running = false;
}

std::optional<std::int64_t> Scheduler::nextDueMs() const {
  if (queue_->byDue.empty()) return std::nullopt;
  return std::get<0>(*queue_->byDue.begin());
}

std::size_t Scheduler::pendingCount() const { return queue_->timers.size(); }

}  // namespace pelverine::time
