/*
 * Drives Scheduler by passing explicit times to runDue, so no test has to sleep, and checks order
 * through a log that the callbacks append to. No test advances the manual clock, so timers created
 * outside callbacks count their delay from the same starting reading. Handles sit in named locals
 * because dropping one cancels its timer. The last test reads the real steady clock instead.
 */
#include "platform/time/scheduler.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace pelverine::time {
namespace {

class SchedulerTest : public ::testing::Test {
 protected:
  // Declared ahead of scheduler, which is constructed from it: members are built in this order and
  // destroyed in reverse.
  ManualClock clock;
  Scheduler scheduler{clock};
  std::vector<std::string> log;

  // Copies the text into the callback, so a temporary argument is fine, but the callback also
  // holds the fixture pointer.
  std::function<void()> note(const std::string& what) {
    return [this, what] { log.push_back(what); };
  }
};

TEST_F(SchedulerTest, RunsDueTimersInDueOrderWithTiesInCreationOrder) {
  auto late = scheduler.after(30, note("late"));
  auto tieA = scheduler.after(10, note("tieA"));
  auto early = scheduler.after(5, note("early"));
  auto tieB = scheduler.after(10, note("tieB"));
  // One past the time run below, while "late" at exactly 30 does fire: the limit is inclusive.
  auto never = scheduler.after(31, note("never"));
  EXPECT_TRUE(log.empty()) << "scheduling must not call back";
  EXPECT_EQ(scheduler.nextDueMs(), 5);

  scheduler.runDue(30);
  EXPECT_EQ(log, (std::vector<std::string>{"early", "tieA", "tieB", "late"}));
  EXPECT_EQ(scheduler.nextDueMs(), 31);
  EXPECT_FALSE(late.pending());
  EXPECT_TRUE(never.pending());
}

TEST_F(SchedulerTest, HandlesCancelOnDestructionAndMoveButNotAfterDetach) {
  { auto dropped = scheduler.after(10, note("dropped")); }
  auto cancelled = scheduler.after(10, note("cancelled"));
  cancelled.cancel();
  auto replaced = scheduler.after(10, note("replaced"));
  // Assigning over a pending handle cancels the timer it held, so "replaced" is never logged.
  replaced = scheduler.after(10, note("replacement"));
  // Without detach, the temporary handle would cancel its timer at the end of this statement.
  scheduler.after(10, note("detached")).detach();
  auto moved = scheduler.after(10, note("moved"));
  TimerHandle holder = std::move(moved);

  scheduler.runDue(10);
  EXPECT_EQ(log, (std::vector<std::string>{"replacement", "detached", "moved"}));
  EXPECT_FALSE(scheduler.nextDueMs().has_value());
}

TEST_F(SchedulerTest, HandleOutlivingSchedulerIsHarmless) {
  TimerHandle survivor;
  {
    Scheduler shortLived(clock);
    survivor = shortLived.after(10, [] {});
  }
  EXPECT_FALSE(survivor.pending());
  survivor.cancel();
}

TEST_F(SchedulerTest, CallbacksMayScheduleAndCancelTimersIncludingThemselves) {
  TimerHandle chained;
  TimerHandle victim = scheduler.after(40, note("victim"));
  TimerHandle repeating;
  int ticks = 0;
  // The callback captures the handle by reference and runs only from runDue, when this assignment
  // is complete.
  repeating = scheduler.every(10, [&] {
    ++ticks;
    if (ticks == 2) repeating.cancel();
  });
  auto first = scheduler.after(20, [&] {
    log.emplace_back("first");
    // Due at 20 + 5 = 25, before runDue's 30, so it runs in this same call.
    chained = scheduler.after(5, note("chained"));
    victim.cancel();
  });

  scheduler.runDue(10);
  scheduler.runDue(30);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "chained"}));
  scheduler.runDue(100);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "chained"}));
  EXPECT_EQ(ticks, 2);
  EXPECT_FALSE(scheduler.nextDueMs().has_value());
}

TEST_F(SchedulerTest, RepeatingTimerThatFellBehindFiresOnceAndKeepsItsPhase) {
  int ticks = 0;
  auto timer = scheduler.every(10, [&] { ++ticks; });
  scheduler.runDue(10);
  EXPECT_EQ(ticks, 1);
  scheduler.runDue(95);  // due at 20, 30, ... 90: all missed but one
  EXPECT_EQ(ticks, 2);
  // The next firing stays on multiples of 10, not 95 + 10 = 105.
  EXPECT_EQ(scheduler.nextDueMs(), 100);
  scheduler.runDue(100);
  EXPECT_EQ(ticks, 3);
}

TEST_F(SchedulerTest, EndlessZeroDelayChainIsBoundedPerRun) {
  std::size_t runs = 0;
  // Each run queues another timer for the same moment, so without a cap runDue(0) would not
  // return.
  std::function<void()> again = [&] {
    ++runs;
    scheduler.after(0, again).detach();
  };
  scheduler.after(0, again).detach();
  scheduler.runDue(0);
  EXPECT_EQ(runs, Scheduler::kMaxCallbacksPerRun);
  EXPECT_EQ(scheduler.nextDueMs(), 0);  // the rest waits for the next call
}

TEST_F(SchedulerTest, RunDueFromInsideACallbackDoesNothing) {
  auto outer = scheduler.after(1, [&] {
    log.emplace_back("outer");
    // Were this nested call to run timers, "inner", due at 2, would land before "outer done".
    scheduler.runDue(100);
    log.emplace_back("outer done");
  });
  auto inner = scheduler.after(2, note("inner"));
  scheduler.runDue(5);
  EXPECT_EQ(log, (std::vector<std::string>{"outer", "outer done", "inner"}));
}

TEST(ClockTest, SteadyClockStartsNearZeroAndNeverGoesBack) {
  SteadyClock steady;
  EXPECT_LT(steady.nowMs(), 1000);
  const auto first = steady.nowMs();
  // Two readings may fall in the same millisecond, so equality has to pass.
  EXPECT_GE(steady.nowMs(), first);
}

}  // namespace
}  // namespace pelverine::time
