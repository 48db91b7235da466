// The main loop's ordering of timers, clip steps and tweens, its redraw rule
// and the lifecycle, driven through the headless host.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/display/clip.h"
#include "platform/display/clip_library.h"
#include "platform/display/shape.h"
#include "platform/headless/headless_host.h"

namespace pelverine::headless {
namespace {

constexpr int kSteps = 100;

// A clip of kSteps empty steps whose every step writes "<ms> step <n>" to `log`.
display::Clip& addLoggingClip(HeadlessHost& host, std::vector<std::string>& log) {
  auto def = std::make_shared<display::ClipDef>();
  def->name = "counter";
  def->steps = kSteps;
  auto clip = std::make_unique<display::Clip>(std::make_shared<display::detail::LibraryState>(),
                                              std::move(def));
  for (int step = 1; step <= kSteps; ++step) {
    clip->setStepScript(step, [&host, &log, step](display::Clip&) {
      log.push_back(std::to_string(host.clock().nowMs()) + " step " + std::to_string(step));
    });
  }
  return static_cast<display::Clip&>(host.stage().addChild(std::move(clip)));
}

TEST(HeadlessLoop, RunsTimersAndClipStepsInTimeOrderAtTheirOwnTimes) {
  HeadlessHost host;
  std::vector<std::string> log;
  display::Clip& clip = addLoggingClip(host, log);
  auto note = [&](const char* what) {
    log.push_back(std::to_string(host.clock().nowMs()) + " " + what);
  };
  time::TimerHandle early = host.scheduler().after(30, [&] { note("timer"); });
  time::TimerHandle tie = host.scheduler().after(83, [&] { note("tie"); });
  time::TimerHandle chained;
  time::TimerHandle stopper = host.scheduler().after(130, [&] {
    note("stop");
    clip.stop();
    // Counted from this timer's due time, not from where advance() ends.
    chained = host.scheduler().after(20, [&] {
      note("restart");
      clip.play();
    });
  });
  clip.gotoAndPlay(1);
  host.advance(200);
  host.advance(50);  // a second call carries on the same grid

  // Steps fall at floor(k * 1000 / 24) ms; a timer due with a step runs first;
  // a clip started again at 150 steps next on the grid, at 166.
  const std::vector<std::string> expected{"0 step 1",   "30 timer",   "41 step 2", "83 tie",
                                          "83 step 3",  "125 step 4", "130 stop",  "150 restart",
                                          "166 step 5", "208 step 6", "250 step 7"};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(host.clock().nowMs(), 250);
}

TEST(HeadlessLoop, UpdatesTweensOnTheFrameGridAndFreesDestroyedNodes) {
  HeadlessHost host;
  auto& box = host.stage().addChild(
      std::make_unique<display::Shape>(render::Rect{0, 0, 10, 10}, render::Color{1, 0, 0, 1}));
  std::vector<std::int64_t> completedAt;
  display::TweenTargets targets;
  targets.x = 100.0;
  display::TweenHandle tween = host.tweener().to(box, targets, 90, display::Ease::Linear, [&] {
    completedAt.push_back(host.clock().nowMs());
    box.destroy();
  });
  host.advance(40);
  // Frames at 60 per second: the last one by 40 ms is at 33 ms.
  ASSERT_TRUE(tween.running());
  EXPECT_NEAR(box.x(), 100.0 * 33 / 90, 1e-6);
  host.advance(100);
  // 90 ms falls between frames at 83 and 100; the tween completes on the latter.
  EXPECT_EQ(completedAt, std::vector<std::int64_t>{100});
  EXPECT_EQ(host.stage().garbageCount(), 0u);
  EXPECT_EQ(host.stage().childCount(), 0u);
}

TEST(MainLoop, RedrawsOnlyWhenTheStageChangedAndAtMostOncePerFrame) {
  HeadlessHost host;
  runtime::MainLoop& loop = host.loop();
  render::CairoRenderer& renderer = host.renderer();
  auto& box = host.stage().addChild(
      std::make_unique<display::Shape>(render::Rect{0, 0, 10, 10}, render::Color{1, 0, 0, 1}));

  EXPECT_TRUE(loop.redrawIfDirty(renderer, 0));  // a new stage is dirty
  for (std::int64_t now : {20, 40, 400, 4000}) {
    EXPECT_FALSE(loop.redrawIfDirty(renderer, now));
  }
  EXPECT_EQ(loop.nextWakeMs(4000), std::nullopt);  // idle: sleep until input

  box.setX(5);
  EXPECT_EQ(loop.nextWakeMs(4000), 4000);
  EXPECT_TRUE(loop.redrawIfDirty(renderer, 4000));
  box.setX(6);
  EXPECT_FALSE(loop.redrawIfDirty(renderer, 4010));  // within one frame of the last
  EXPECT_EQ(loop.nextWakeMs(4010), 4016);
  EXPECT_TRUE(loop.redrawIfDirty(renderer, 4016));
  EXPECT_EQ(renderer.framesDrawn(), 3);
  EXPECT_EQ(loop.framesDrawn(), 3);
}

TEST(MainLoop, WakesForClipStepsAndDropsStepsAStalledLoopMissed) {
  HeadlessHost host;
  std::vector<std::string> log;
  display::Clip& clip = addLoggingClip(host, log);
  clip.gotoAndPlay(1);
  EXPECT_EQ(host.loop().nextWakeMs(0), 0);  // the fresh stage still wants its first frame
  host.loop().redrawIfDirty(host.renderer(), 0);
  EXPECT_EQ(host.loop().nextWakeMs(0), 41);

  host.loop().runDue(1000, /*catchUp=*/false);
  // Only the last few of the 24 due steps are played.
  EXPECT_EQ(log.size(), 1u + runtime::MainLoop::kMaxCatchUpSteps);
}

TEST(MainLoop, QuitSavesThroughDeactivateOnce) {
  HeadlessHost host;
  std::vector<std::string> calls;
  host.loop().setLifecycle(
      {[&] { calls.emplace_back("back"); }, [&] { calls.emplace_back("deactivate"); },
       [&] { calls.emplace_back("activate"); }, [&] { calls.emplace_back("quit"); }});
  host.back();
  host.deactivate();
  host.deactivate();  // already inactive
  host.activate();
  host.activate();
  host.quit();
  host.quit();
  host.back();  // ignored once quitting
  EXPECT_EQ(calls,
            (std::vector<std::string>{"back", "deactivate", "activate", "deactivate", "quit"}));
  EXPECT_TRUE(host.loop().quitting());
}

}  // namespace
}  // namespace pelverine::headless
