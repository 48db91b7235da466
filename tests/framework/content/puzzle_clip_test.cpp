// A puzzle clip plays its puzzle on the clip's elements: taps reach the rules,
// the answers show on the clip's steps and dials, and success removes items,
// writes the solved flag and plays the opening after its delay.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "framework/content/puzzle_clip.h"
#include "framework/puzzles/dial_lock.h"
#include "framework/puzzles/token_swap_puzzle.h"
#include "puzzle_clip_fixture.h"

namespace pelverine::framework::content {
namespace {

using testing::PuzzleClipFixture;

// A group with a rest step, then the puzzle's five steps: 1 behind the cover,
// 2 the dials, 3 to 5 the opening that shows collectable 3; collectable 4,
// which no clip animates, lies beside the group in the room.
constexpr const char* kPack = R"({
  "symbols": {
    "dial": {"steps": 3},
    "room/Lock": {"steps": 6, "labels": {"rest": 1, "Lock": 2},
      "segments": [{"name": "Lock", "from": 2, "to": 6}],
      "children": [
        {"name": "mc", "rect": [0, 0, 100, 100]},
        {"name": "s1", "rect": [200, 0, 100, 100]},
        {"name": "s2", "rect": [400, 0, 100, 100]},
        {"name": "m1", "symbol": "dial"},
        {"name": "m2", "symbol": "dial"},
        {"name": "object3", "rect": [600, 0, 100, 100]}]},
    "room": {"children": [{"name": "object4", "rect": [0, 300, 100, 100]},
                          {"name": "Lock", "symbol": "room/Lock", "kind": "PuzzleClip"}]}
  }})";

constexpr const char* kPuzzles = R"(
Lock:
  kind: DialLock
  form: buttoned
  flag: 1
  steps: 5
  cover: {flag: open2}
  dials: 3
  target: [3, 2]
  items: [7]
  reveals: [3, 4]
)";

class PuzzleClipTest : public PuzzleClipFixture {
 protected:
  PuzzleClipTest() : PuzzleClipFixture(kPack, kPuzzles) {}
  bool takesTaps(std::string_view path) const;
};

// Whether a finger on the middle of `path` lands on it.
bool PuzzleClipTest::takesTaps(std::string_view path) const {
  const display::Node* target = node(path);
  const render::Rect box = target->stageBounds();
  const display::Node* hit = stage.hitTest(box.x + box.width / 2, box.y + box.height / 2);
  while (hit != nullptr && hit != target) hit = hit->parent();
  return hit == target;
}

TEST_F(PuzzleClipTest, CoverDialsAndSuccessPlayOnTheGroupSteps) {
  enter();
  EXPECT_FALSE(takesTaps("Lock/object3")) << "what the lock reveals is out of reach until it opens";
  EXPECT_FALSE(takesTaps("object4"));
  EXPECT_EQ(stepOf("Lock"), 2) << "puzzle step 1 follows the group's rest step";
  tap("Lock/s1");
  EXPECT_EQ(stepOf("Lock/m1"), 1) << "the dials wait behind the cover";

  tap("Lock/mc");
  EXPECT_EQ(stepOf("Lock"), 3);
  EXPECT_TRUE(recorded("open2"));
  tap("Lock/s1");
  tap("Lock/s1");
  tap("Lock/s1");  // dials stop at their last step, they never wrap
  EXPECT_EQ(stepOf("Lock/m1"), 3);
  EXPECT_FALSE(recorded("puzzlesolved1"));
  tap("Lock/s2");
  EXPECT_EQ(stepOf("Lock/m2"), 2);
  EXPECT_TRUE(recorded("puzzlesolved1"));
  EXPECT_EQ(host.calls, (std::vector<std::string>{"hide hints", "remove 7"}));
  EXPECT_EQ(host.sounds, (std::vector<std::string>{"draw", "but2", "but2", "but2", "but2"}));
  EXPECT_FALSE(host.lock.locked()) << "a buttoned lock keeps input open";

  EXPECT_EQ(stepOf("Lock"), 3) << "the opening waits for its delay";
  host.scheduler().runDue(puzzles::DialLockParams::kOpeningDelay.count());
  EXPECT_EQ(stepOf("Lock"), 4);
  tick(5);
  EXPECT_EQ(stepOf("Lock"), 6);
  EXPECT_FALSE(clip("Lock")->isPlaying());
  EXPECT_EQ(stepOf("Lock/m1"), 3) << "the dials keep the combination through the opening";
  EXPECT_TRUE(node("Lock/object3")->visible());
  EXPECT_TRUE(takesTaps("Lock/object3"));
  EXPECT_TRUE(takesTaps("object4"));

  data.setFlag("obj_taken3");
  reenter();
  EXPECT_EQ(stepOf("Lock"), 6) << "a solved puzzle shows its final step";
  EXPECT_FALSE(node("Lock/object3")->visible()) << "a taken collectable stays hidden";
  EXPECT_TRUE(takesTaps("object4"));
}

TEST_F(PuzzleClipTest, LeavingResetsTheDialsAndDropsThePendingOpening) {
  enter();
  tap("Lock/mc");
  tap("Lock/s1");
  EXPECT_EQ(stepOf("Lock/m1"), 2);
  reenter();
  EXPECT_EQ(stepOf("Lock"), 2) << "an unremembered cover closes again";
  tap("Lock/mc");
  EXPECT_EQ(stepOf("Lock/m1"), 1);

  tap("Lock/s1");
  tap("Lock/s1");
  tap("Lock/s2");
  leave();  // before the opening's delay
  host.scheduler().runDue(1000);
  EXPECT_TRUE(recorded("puzzlesolved1"));
  enter();
  EXPECT_EQ(stepOf("Lock"), 6);
}

TEST_F(PuzzleClipTest, PackCheckNamesTheChildAndTheFault) {
  struct Case {
    const char* child;
    const char* words;
  };
  const Case cases[] = {
      {R"({"name": "Lock", "symbol": "room/Lock", "kind": "PuzzleClip",
           "params": {"puzzle": "Chest"}})",
       "no puzzle 'Chest'"},
      {R"({"name": "Lock", "symbol": "short", "kind": "PuzzleClip",
           "params": {"puzzle": "Lock"}})",
       "has 5 steps from clip step 1, but the clip has 4"},
      {R"({"name": "Lock", "symbol": "bare", "kind": "PuzzleClip",
           "params": {"puzzle": "Lock"}})",
       "s1"},
  };
  for (const Case& c : cases) {
    const nlohmann::json pack = nlohmann::json::parse(
        std::string(R"({"symbols": {"short": {"steps": 4}, "bare": {"steps": 5, "children": [
           {"name": "mc", "rect": [0, 0, 9, 9]}]},
           "scene": {"children": [)") +
        c.child + "]}}}");
    library.load(pack, "level1");
    const std::vector<std::string> errors = registry.check("level1", library, {});
    ASSERT_EQ(errors.size(), 1u) << c.child;
    EXPECT_NE(errors[0].find("pack level1: symbol scene, child 'Lock' (#1), kind PuzzleClip"),
              std::string::npos)
        << errors[0];
    EXPECT_NE(errors[0].find(c.words), std::string::npos) << errors[0];
  }
}

// A board of three cells in a row, 100 units apart, with one token that must
// reach the far end: two moves. The group's rest step comes first, then the
// puzzle's steps: 1 its one socket, 2 the board, 3 and 4 the opening, which
// shows collectable 5.
constexpr const char* kBoardPack = R"({
  "symbols": {
    "cell": {"steps": 2, "children": [{"name": "look", "rect": [0, 0, 80, 80]}]},
    "socket": {"steps": 2},
    "room/Board": {"steps": 5, "labels": {"rest": 1, "Board": 2},
      "segments": [{"name": "Board", "from": 2, "to": 5}],
      "children": [
        {"name": "v1", "symbol": "socket"},
        {"name": "a1", "symbol": "cell", "keys": [{"step": 1, "x": 0}]},
        {"name": "a2", "symbol": "cell", "keys": [{"step": 1, "x": 100}]},
        {"name": "a3", "symbol": "cell", "keys": [{"step": 1, "x": 200}]},
        {"name": "object5", "rect": [600, 0, 100, 100]}]},
    "room": {"children": [{"name": "Board", "symbol": "room/Board", "kind": "PuzzleClip"}]}
  }})";

constexpr const char* kBoardPuzzles = R"(
Board:
  kind: TokenSwapPuzzle
  flag: 2
  steps: 4
  sockets: [obj_hit3]
  cells: 3
  tokens: 1
  joins: [[1, 2], [2, 3]]
  start: [1, 0, 0]
  target: {3: 1}
  reveals: [5]
)";

class TokenBoardClipTest : public PuzzleClipFixture {
 protected:
  TokenBoardClipTest() : PuzzleClipFixture(kBoardPack, kBoardPuzzles) {}

  double x(std::string_view cell) const { return node(cell)->x(); }
};

TEST_F(TokenBoardClipTest, SocketsShowFilledAndTheLastOneLaysTheBoardOut) {
  enter();
  EXPECT_EQ(clip("Board")->currentStep(), 2) << "waiting for the socket";
  EXPECT_EQ(stepOf("Board/v1"), 1);
  tick(3);
  EXPECT_EQ(stepOf("Board/v1"), 1) << "an empty socket rests";

  // The drop rule fills the socket, plays it and, once all are in, shows the board.
  data.setFlag("obj_hit3");
  clip("Board/v1")->gotoAndPlay(2);
  tick(3);
  EXPECT_EQ(stepOf("Board/v1"), 2) << "a filled socket stops at its end";
  clip("Board")->gotoAndStop(3);
  EXPECT_EQ(stepOf("Board/a1"), 1);
  EXPECT_EQ(stepOf("Board/a2"), 2);

  reenter();
  EXPECT_EQ(clip("Board")->currentStep(), 3) << "a filled board is laid out on arrival";
  EXPECT_EQ(stepOf("Board/v1"), 2);
}

TEST_F(TokenBoardClipTest, AMovedTokenSlidesToItsCellBeforeTheBoardGoesOn) {
  data.setFlag("obj_hit3");
  enter();
  EXPECT_EQ(stepOf("Board/a1"), 1) << "the token's look";
  EXPECT_EQ(stepOf("Board/a2"), 2) << "the empty look";

  tap("Board/a1");
  EXPECT_TRUE(node("Board/a1")->glow().has_value()) << "the selected token glows";
  tap("Board/a2");
  EXPECT_FALSE(node("Board/a1")->glow().has_value());
  EXPECT_FALSE(node("Board/a2")->glow().has_value());
  EXPECT_EQ(stepOf("Board/a1"), 2);
  EXPECT_EQ(stepOf("Board/a2"), 1) << "the new cell shows the token at once";
  EXPECT_DOUBLE_EQ(x("Board/a2"), 0) << "drawn over the cell it left";

  play(0, TokenSlide::kDurationMs / 2);
  EXPECT_GT(x("Board/a2"), 25);
  EXPECT_LT(x("Board/a2"), 75);
  tap("Board/a2");  // under way: the board takes no presses
  tap("Board/a3");
  EXPECT_EQ(stepOf("Board/a3"), 2);

  play(TokenSlide::kDurationMs / 2, TokenSlide::kDurationMs);
  EXPECT_DOUBLE_EQ(x("Board/a2"), 100) << "home once arrived";
  tap("Board/a2");
  tap("Board/a3");
  EXPECT_EQ(stepOf("Board/a3"), 1);
  EXPECT_FALSE(recorded("puzzlesolved2")) << "the winning move is still under way";
  EXPECT_EQ(clip("Board")->currentStep(), 3);

  play(TokenSlide::kDurationMs,
       2 * TokenSlide::kDurationMs + puzzles::TokenSwapParams::kOpeningDelay.count());
  EXPECT_DOUBLE_EQ(x("Board/a3"), 200);
  EXPECT_TRUE(recorded("puzzlesolved2"));
  tick(3);
  EXPECT_EQ(clip("Board")->currentStep(), 5);
  EXPECT_TRUE(node("Board/object5")->visible());
}

TEST_F(TokenBoardClipTest, LeavingDuringAMoveDropsItAndLaysTheBoardOutAgain) {
  data.setFlag("obj_hit3");
  enter();
  tap("Board/a1");
  tap("Board/a2");
  play(0, TokenSlide::kDurationMs / 2);
  reenter();
  play(TokenSlide::kDurationMs / 2, 2 * TokenSlide::kDurationMs);  // the old slide is gone
  EXPECT_EQ(stepOf("Board/a1"), 1) << "an unsolved board starts over";
  EXPECT_EQ(stepOf("Board/a2"), 2);
  EXPECT_DOUBLE_EQ(x("Board/a2"), 100);
}

// A swap board of two rows of two cells, 100 units apart, each row holding
// its tokens the wrong way round; the rows are not joined. The group's rest
// step comes first, then the puzzle's steps: 1 the board, 2 the open board.
constexpr const char* kSwapPack = R"({
  "symbols": {
    "tile": {"steps": 4, "children": [{"name": "look", "rect": [0, 0, 80, 80]}]},
    "room/Swap": {"steps": 3, "labels": {"rest": 1, "Swap": 2},
      "segments": [{"name": "Swap", "from": 2, "to": 3}],
      "children": [
        {"name": "a1", "symbol": "tile", "keys": [{"step": 1, "x": 0}]},
        {"name": "a2", "symbol": "tile", "keys": [{"step": 1, "x": 100}]},
        {"name": "a3", "symbol": "tile", "keys": [{"step": 1, "y": 100}]},
        {"name": "a4", "symbol": "tile", "keys": [{"step": 1, "x": 100, "y": 100}]}]},
    "room": {"children": [{"name": "Swap", "symbol": "room/Swap", "kind": "PuzzleClip"}]}
  }})";

constexpr const char* kSwapPuzzles = R"(
Swap:
  kind: TokenSwapPuzzle
  form: swap
  flag: 4
  steps: 2
  cells: 4
  tokens: 4
  joins: [[1, 2], [3, 4]]
  start: [2, 1, 4, 3]
  target: {1: 1, 2: 2, 3: 3, 4: 4}
)";

class SwapBoardClipTest : public PuzzleClipFixture {
 protected:
  SwapBoardClipTest() : PuzzleClipFixture(kSwapPack, kSwapPuzzles) {}

  // The cells that show the selection glow, in cell order.
  std::vector<std::string> glowing() const {
    std::vector<std::string> cells;
    for (const char* cell : {"a1", "a2", "a3", "a4"}) {
      const std::optional<render::Glow>& glow = node(std::string("Swap/") + cell)->glow();
      if (!glow) continue;
      EXPECT_EQ(glow->color.r + glow->color.g + glow->color.b, 3.0f) << cell << " glows white";
      cells.emplace_back(cell);
    }
    return cells;
  }
  using Cells = std::vector<std::string>;
};

// Each pair of presses ends the selection, whether its second press swapped
// the tokens, pressed the selected cell again or a cell of the other row.
TEST_F(SwapBoardClipTest, TheSelectedCellGlowsUntilTheNextPress) {
  enter();
  EXPECT_EQ(glowing(), Cells{});
  struct Case {
    const char* first;
    const char* second;
    bool swaps;
  };
  std::int64_t now = 0;
  for (const Case c : {Case{"a2", "a2", false}, Case{"a2", "a3", false}, Case{"a4", "a3", true}}) {
    SCOPED_TRACE(std::string(c.first) + " then " + c.second);
    const int before = stepOf(std::string("Swap/") + c.second);
    tap(std::string("Swap/") + c.first);
    EXPECT_EQ(glowing(), Cells{c.first});
    tap(std::string("Swap/") + c.second);
    EXPECT_EQ(glowing(), Cells{});
    EXPECT_EQ(stepOf(std::string("Swap/") + c.second) != before, c.swaps);
    play(now, now + TokenSlide::kDurationMs);
    now += TokenSlide::kDurationMs;
    EXPECT_EQ(glowing(), Cells{}) << "the moved tiles arrive without a glow";
  }
  EXPECT_EQ(stepOf("Swap/a3"), 3);
  EXPECT_EQ(stepOf("Swap/a4"), 4);
}

}  // namespace
}  // namespace pelverine::framework::content
