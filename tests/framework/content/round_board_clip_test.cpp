// The clips of a pattern board and a swap board: the board is armed by the
// step a drop shows, a completed round clears it after a locked wait, and a
// swap slides both tokens before the board takes its next press.

#include <gtest/gtest.h>

#include "framework/content/puzzle_clip.h"
#include "framework/content/puzzle_look.h"
#include "framework/puzzles/pattern_rounds_board.h"
#include "framework/puzzles/token_swap_puzzle.h"
#include "puzzle_clip_fixture.h"

namespace pelverine::framework::content {
namespace {

using testing::PuzzleClipFixture;

// The clip pack behind both tests. A switch has two steps, so its step alone tells a dark cell
// from a lit one, or token 1 from token 2. Cells a1 and a2 stand 100 apart in x, the distance the
// slide test measures.
constexpr const char* kPack = R"({
  "symbols": {
    "switch": {"steps": 2, "children": [{"name": "look", "rect": [0, 0, 80, 80]}]},
    "box": {"steps": 4},
    "room/Bench": {"steps": 3,
      "children": [
        {"name": "s1", "symbol": "switch", "keys": [{"step": 1, "x": 0}]},
        {"name": "s2", "symbol": "switch", "keys": [{"step": 1, "x": 100}]},
        {"name": "s3", "symbol": "switch", "keys": [{"step": 1, "x": 200}]},
        {"name": "box", "symbol": "box"},
        {"name": "ss1", "symbol": "switch", "keys": [{"step": 1, "y": 200}]},
        {"name": "ss2", "symbol": "switch", "keys": [{"step": 1, "y": 300}]}]},
    "room/Plate": {"steps": 2,
      "children": [
        {"name": "a1", "symbol": "switch", "keys": [{"step": 1, "x": 0, "y": 500}]},
        {"name": "a2", "symbol": "switch", "keys": [{"step": 1, "x": 100, "y": 500}]}]},
    "room": {"children": [{"name": "Bench", "symbol": "room/Bench", "kind": "PuzzleClip"},
                          {"name": "Plate", "symbol": "room/Plate", "kind": "PuzzleClip"}]}
  }})";

// Round 1 needs cells 1 and 2 and round 2 only cell 3, so three taps finish the bench. The plate
// starts as [2, 1], one swap away from its target. Flags 6 and 7 return in the event names
// puzzlesolved6 and puzzlesolved7.
constexpr const char* kPuzzles = R"(
Bench:
  kind: PatternRoundsBoard
  flag: 6
  steps: 3
  cells: 3
  armedBy: [obj_hit3]
  rounds:
    - {cells: [1, 2], indicator: 2, lamp: ss1}
    - {cells: [3], indicator: 3, lamp: ss2}
Plate:
  kind: TokenSwapPuzzle
  form: swap
  flag: 7
  steps: 2
  cells: 2
  tokens: 2
  joins: [[1, 2]]
  start: [2, 1]
  target: {1: 1, 2: 2}
)";

// Each test calls enter() itself, because the swap test reads the puzzle table before the room is
// entered.
class RoundBoardClipTest : public PuzzleClipFixture {
 protected:
  RoundBoardClipTest() : PuzzleClipFixture(kPack, kPuzzles) {}
};

TEST_F(RoundBoardClipTest, TheDropsStepArmsTheBoardAndARoundClearsAfterALockedWait) {
  enter();
  EXPECT_EQ(stepOf("Bench"), 1);
  // The drop rule sets the flag and stops the board at its step 2.
  data.setFlag("obj_hit3");
  clip("Bench")->gotoAndStop(2);
  EXPECT_EQ(stepOf("Bench/box"), 2) << "the indicator shows round 1";

  tap("Bench/s1");
  tap("Bench/s2");
  // The tap on s2 completes round 1, yet the cell keeps its lit look until the wait ends, while
  // lamp and box move at once. The box stands at 2 in round 1 and 3 in round 2, their indicator
  // values, and ends at 4, which no round lists.
  EXPECT_EQ(stepOf("Bench/s2"), 2);
  EXPECT_EQ(stepOf("Bench/ss1"), 2);
  EXPECT_EQ(stepOf("Bench/box"), 3);
  EXPECT_TRUE(host.lock.locked()) << "input waits for the clearing";
  play(0, puzzles::PatternRoundsParams::kClearDelay.count());
  EXPECT_FALSE(host.lock.locked());
  EXPECT_EQ(stepOf("Bench/s1"), 1);
  EXPECT_EQ(stepOf("Bench/s2"), 1);
  EXPECT_EQ(stepOf("Bench/ss1"), 2) << "a lamp stays lit";

  tap("Bench/s3");
  EXPECT_TRUE(recorded("puzzlesolved6"));
  EXPECT_EQ(stepOf("Bench/s3"), 2) << "the last round is not cleared";
  EXPECT_EQ(stepOf("Bench/box"), 4);
  EXPECT_TRUE(host.lock.locked());
  play(200, 400);
  EXPECT_EQ(stepOf("Bench"), 3);
  EXPECT_FALSE(host.lock.locked());
}

TEST_F(RoundBoardClipTest, ASwapSlidesBothTokensBeforeTheBoardGoesOn) {
  // A full board's cells need only the token looks.
  for (const ElementStep& highest : highestElementSteps(*table.at("Plate"))) {
    EXPECT_EQ(highest.step, 2) << highest.element;
  }
  enter();
  // A cell's step is the number of its token: start [2, 1] puts token 2 in cell 1.
  EXPECT_EQ(stepOf("Plate/a1"), 2);
  tap("Plate/a1");
  tap("Plate/a2");
  EXPECT_EQ(stepOf("Plate/a1"), 1);
  EXPECT_EQ(stepOf("Plate/a2"), 2);
  // The looks change at once and the nodes are moved instead: a1 already shows token 1 but is
  // drawn at 100, where that token lay, and then slides home to 0.
  EXPECT_DOUBLE_EQ(node("Plate/a1")->x(), 100) << "each token starts from the other's place";
  EXPECT_DOUBLE_EQ(node("Plate/a2")->x(), 0);
  play(0, TokenSlide::kDurationMs / 2);
  // Halfway from 100 to 0 is 50, and the margin of 25 on both sides leaves room for easing.
  EXPECT_GT(node("Plate/a1")->x(), 25);
  EXPECT_LT(node("Plate/a1")->x(), 75);
  EXPECT_FALSE(recorded("puzzlesolved7"));
  // This span takes in the rest of the slide and the opening delay after it; the solved event must
  // have come by its end.
  play(TokenSlide::kDurationMs / 2,
       TokenSlide::kDurationMs + puzzles::TokenSwapParams::kOpeningDelay.count());
  EXPECT_DOUBLE_EQ(node("Plate/a1")->x(), 0);
  EXPECT_DOUBLE_EQ(node("Plate/a2")->x(), 100);
  EXPECT_TRUE(recorded("puzzlesolved7"));
  EXPECT_EQ(stepOf("Plate"), 2);
}

}  // namespace
}  // namespace pelverine::framework::content
