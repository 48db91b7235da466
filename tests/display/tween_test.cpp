/*
 * Drives tweens by hand-set times and checks the values they write to a node. A tween starts at
 * the clock's time, while update receives its own time, so a test can move one without the other.
 * The handle owns the tween: destroying it cancels, and detach gives up that control.
 */
#include "platform/display/tweener.h"

#include <gtest/gtest.h>

#include "platform/display/stage.h"

namespace pelverine::display {
namespace {

class TweenTest : public ::testing::Test {
 protected:
  // Members are built in this order, since the tweener needs the clock and the node needs the
  // stage.
  time::ManualClock clock{1000};
  Tweener tweener{clock};
  Stage stage;
  Node& node = stage.addChild(std::make_unique<Node>("n"));
};

TEST_F(TweenTest, MovesToTargetsWithEaseAndCompletesOnce) {
  node.setPosition(100, 50);
  int completed = 0;
  auto handle = tweener.to(node, {.x = 200, .alpha = 0}, 100, Ease::Linear, [&] { ++completed; });
  EXPECT_TRUE(tweener.active());
  // 25 of 100 ms is a quarter: x goes from 100 to 125 and alpha from 1 to 0.75.
  tweener.update(1025);
  EXPECT_DOUBLE_EQ(node.x(), 125);
  EXPECT_DOUBLE_EQ(node.alpha(), 0.75);
  EXPECT_DOUBLE_EQ(node.y(), 50) << "fields without targets are left alone";
  tweener.update(1200);
  EXPECT_DOUBLE_EQ(node.x(), 200);
  EXPECT_DOUBLE_EQ(node.alpha(), 0);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(handle.running());
  EXPECT_FALSE(tweener.active());
  tweener.update(1300);
  EXPECT_EQ(completed, 1);

  // The curves are quadratic: 1-0.5² is 0.75, 2·0.25² is 0.125 and 1-2·0.25² is 0.875.
  EXPECT_DOUBLE_EQ(ease(Ease::EaseOut, 0.5), 0.75);
  EXPECT_DOUBLE_EQ(ease(Ease::EaseInOut, 0.25), 0.125);
  EXPECT_DOUBLE_EQ(ease(Ease::EaseInOut, 0.75), 0.875);
  EXPECT_DOUBLE_EQ(ease(Ease::EaseOut, 1), 1);
}

TEST_F(TweenTest, HandleDestructionCancelsAndDetachLetsItRun) {
  bool cancelledDone = false;
  bool detachedDone = false;
  {
    auto dropped = tweener.to(node, {.x = 100}, 100, Ease::Linear, [&] { cancelledDone = true; });
    tweener.update(1050);
  }
  EXPECT_DOUBLE_EQ(node.x(), 50) << "stays where it got to";
  // The clock still reads 1000, so this tween is complete at 1100 even though the last update was
  // at 1050.
  tweener.to(node, {.y = 10}, 100, Ease::Linear, [&] { detachedDone = true; }).detach();
  tweener.update(1100);
  EXPECT_DOUBLE_EQ(node.x(), 50);
  EXPECT_DOUBLE_EQ(node.y(), 10);
  EXPECT_FALSE(cancelledDone);
  EXPECT_TRUE(detachedDone);
}

TEST_F(TweenTest, TweenOfADestroyedNodeStopsSilently) {
  bool done = false;
  tweener.to(node, {.x = 100}, 100, Ease::Linear, [&] { done = true; }).detach();
  node.destroy();
  // Once collected, the node is freed memory; the update must notice that without writing to it.
  stage.collectGarbage();
  tweener.update(1200);
  EXPECT_FALSE(done);
  EXPECT_FALSE(tweener.active());
}

TEST_F(TweenTest, CompletionMayChainANewTween) {
  TweenHandle next;
  auto first = tweener.to(node, {.x = 10}, 10, Ease::Linear,
                          [&] { next = tweener.to(node, {.x = 0}, 10, Ease::Linear); });
  // The chained tween starts from the clock, so it has to read 1010 too: at 1015 half of the 10 ms
  // has passed and x is 5.
  clock.set(1010);
  tweener.update(1010);
  EXPECT_DOUBLE_EQ(node.x(), 10);
  EXPECT_TRUE(next.running());
  tweener.update(1015);
  EXPECT_DOUBLE_EQ(node.x(), 5);
}

}  // namespace
}  // namespace pelverine::display
