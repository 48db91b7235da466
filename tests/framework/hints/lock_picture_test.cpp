// The lock picture: a lock cut from its close-up with the solution set on it.

#include "framework/hints/lock_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "framework/puzzles/token_swap_puzzle.h"
#include "platform/display/clip.h"

namespace pelverine::framework::hints {
namespace {

// A close-up with a backdrop and a lock of two direct dials three steps long:
// a tooth that slides up 30 units a step, and a liquid level that rises from
// a fixed bottom. The lock's clip rests a step before its own steps.
constexpr const char* kPack = R"({
  "sprites": {
    "room/backdrop": {"file": "b.webp", "ox": 0, "oy": 0, "width": 1280, "height": 720},
    "ui_hints/ring": {"file": "r.webp", "ox": -40, "oy": -40, "width": 80, "height": 80},
    "ui_hints/shaft": {"file": "s.webp", "ox": 0, "oy": -6, "width": 60, "height": 12},
    "ui_hints/core": {"file": "c.webp", "ox": 0, "oy": -3, "width": 60, "height": 6},
    "ui_hints/head": {"file": "h.webp", "ox": 0, "oy": -12, "width": 24, "height": 24},
    "ui_hints/badge": {"file": "g.webp", "ox": -18, "oy": -18, "width": 36, "height": 36},
    "ui_hints/dot": {"file": "d.webp", "ox": -3, "oy": -3, "width": 6, "height": 6}
  },
  "symbols": {
    "slide": {"steps": 3, "children": [{"name": "tooth", "rect": [-10, -5, 20, 10],
      "keys": [{"step": 1, "y": 0}, {"step": 2, "y": -30}, {"step": 3, "y": -60}]}]},
    "fill": {"steps": 3, "children": [{"name": "level", "rect": [-10, -10, 20, 10],
      "keys": [{"step": 1, "scaleY": 1}, {"step": 2, "scaleY": 4}, {"step": 3, "scaleY": 7}]}]},
    "room/Lock": {"steps": 3, "labels": {"rest": 1, "Lock": 2}, "children": [
      {"name": "s1", "symbol": "slide", "keys": [{"step": 1, "x": 200, "y": 400}]},
      {"name": "s2", "symbol": "fill", "keys": [{"step": 1, "x": 300, "y": 400}]}]},
    "cell": {"steps": 2, "children": [{"name": "look", "rect": [-40, -40, 80, 80]}]},
    "socket": {"steps": 2},
    "room/Board": {"steps": 5, "labels": {"rest": 1, "Board": 2}, "children": [
      {"name": "v1", "symbol": "socket"},
      {"name": "a1", "symbol": "cell", "keys": [{"step": 1, "x": 400, "y": 300}]},
      {"name": "a2", "symbol": "cell", "keys": [{"step": 1, "x": 500, "y": 300}]},
      {"name": "a3", "symbol": "cell", "keys": [{"step": 1, "x": 600, "y": 300}]}]},
    "room/Pad": {"steps": 2, "children": [
      {"name": "s1", "rect": [700, 500, 60, 60]},
      {"name": "s2", "rect": [800, 500, 60, 60]},
      {"name": "s3", "rect": [900, 500, 60, 60]}]},
    "room/Row": {"steps": 2, "children": [
      {"name": "s3", "rect": [300, 500, 60, 60]},
      {"name": "s5", "rect": [400, 500, 60, 60]},
      {"name": "s1", "rect": [500, 500, 60, 60]},
      {"name": "s4", "rect": [600, 500, 60, 60]},
      {"name": "s2", "rect": [700, 500, 60, 60]}]},
    "room/Plate": {"steps": 2, "children": [
      {"name": "a1", "symbol": "cell", "keys": [{"step": 1, "x": 400, "y": 600}]},
      {"name": "a2", "symbol": "cell", "keys": [{"step": 1, "x": 500, "y": 600}]}]},
    "knob": {"steps": 2, "children": [{"name": "face", "rect": [-20, -20, 40, 40]}]},
    "room/Knocks": {"steps": 3, "labels": {"rest": 1, "Knocks": 2}, "children": [
      {"name": "s1", "symbol": "knob", "keys": [{"step": 1, "x": 200, "y": 600}]},
      {"name": "s2", "symbol": "knob", "keys": [{"step": 1, "x": 400, "y": 600}]},
      {"name": "s3", "symbol": "knob", "keys": [{"step": 1, "x": 600, "y": 600}]}]},
    "room/Studs": {"steps": 3, "labels": {"rest": 1, "Studs": 2}, "children": [
      {"name": "s1", "symbol": "knob", "keys": [{"step": 1, "x": 800, "y": 200}]},
      {"name": "s2", "symbol": "knob", "keys": [{"step": 1, "x": 900, "y": 200}]},
      {"name": "ss1", "symbol": "knob", "keys": [{"step": 1, "x": 800, "y": 400}]},
      {"name": "ss2", "symbol": "knob", "keys": [{"step": 1, "x": 900, "y": 400}]}]},
    "room/Grid": {"steps": 2, "children": [
      {"name": "a1", "symbol": "cell", "keys": [{"step": 1, "x": 100, "y": 100}]},
      {"name": "a2", "symbol": "cell", "keys": [{"step": 1, "x": 200, "y": 100}]},
      {"name": "a3", "symbol": "cell", "keys": [{"step": 1, "x": 300, "y": 100}]},
      {"name": "a4", "symbol": "cell", "keys": [{"step": 1, "x": 100, "y": 200}]},
      {"name": "a5", "symbol": "cell", "keys": [{"step": 1, "x": 200, "y": 200}]},
      {"name": "a6", "symbol": "cell", "keys": [{"step": 1, "x": 300, "y": 200}]}]},
    "room": {"children": [
      {"name": "backdrop", "sprite": "room/backdrop"},
      {"name": "Grid", "symbol": "room/Grid", "kind": "PuzzleClip"},
      {"name": "Pad", "symbol": "room/Pad", "kind": "PuzzleClip"},
      {"name": "Row", "symbol": "room/Row", "kind": "PuzzleClip"},
      {"name": "Plate", "symbol": "room/Plate", "kind": "PuzzleClip"},
      {"name": "Knocks", "symbol": "room/Knocks", "kind": "PuzzleClip"},
      {"name": "Path", "symbol": "room/Knocks", "kind": "PuzzleClip"},
      {"name": "Studs", "symbol": "room/Studs", "kind": "PuzzleClip"},
      {"name": "Lock", "symbol": "room/Lock", "kind": "PuzzleClip",
       "keys": [{"step": 1, "x": 100, "y": 0}]},
      {"name": "Board", "symbol": "room/Board", "kind": "PuzzleClip"}]}
  }})";

// Keys match the child names in the `room` symbol, because the tests use one name both to look up
// a definition and to tell lockPicture which child to draw. Two entries are there to yield no
// picture: Bells has no child in `room`, and Path shares the `room/Knocks` symbol with Knocks, so
// it is its ten-press sequence and not its artwork that rules it out.
constexpr const char* kPuzzles = R"(
Lock:
  kind: DialLock
  form: direct
  flag: 1
  steps: 2
  dials: 3
  target: [2, 3]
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
Pad:
  kind: OrderedPressPad
  flag: 4
  steps: 2
  buttons: 3
  order: 2
Row:
  kind: OrderedPressPad
  flag: 6
  steps: 2
  buttons: 5
  order: 5
Plate:
  kind: TokenSwapPuzzle
  form: swap
  flag: 5
  steps: 2
  cells: 2
  tokens: 2
  joins: [[1, 2]]
  start: [2, 1]
  target: {1: 1, 2: 2}
Bells:
  kind: PressSequenceLock
  flag: 3
  steps: 2
  buttons: 2
  sequence: [1, 2]
Knocks:
  kind: PressSequenceLock
  flag: 7
  steps: 2
  buttons: 3
  sequence: [2, 1, 1, 2]
Path:
  kind: PressSequenceLock
  flag: 8
  steps: 2
  buttons: 3
  sequence: [3, 1, 2, 3, 1, 2, 3, 1, 2, 3]
Grid:
  kind: PathGridPuzzle
  flag: 10
  steps: 2
  columns: 3
  rows: 2
  paths: [[1, 2, 3]]
Studs:
  kind: PatternRoundsBoard
  flag: 9
  steps: 2
  cells: 2
  rounds:
    - {cells: [1, 2], indicator: 1, lamp: ss1}
    - {cells: [2], indicator: 2, lamp: ss2}
)";

// Googletest builds a new fixture for each test, so a clip library or puzzle table touched by one
// test never reaches the next.
class LockPictureTest : public ::testing::Test {
 protected:
  LockPictureTest() {
    library.loadText(kPack, "level");
    puzzles::DataErrors errors;
    table =
        puzzles::loadPuzzleFile(puzzles::standardPuzzleKinds(), kPuzzles, "puzzles.yaml", errors);
    // Non-fatal on purpose of the language: the ASSERT macros return from the function, which a
    // constructor does not allow. After a failure here the test body still runs.
    EXPECT_TRUE(errors.empty());
  }

  // Gathers the direct children of the picture's `marks` node that carry the given name, in child
  // order. Tests index the result (rings[0], rings[1]) and so rely on that order being the order
  // of dials, presses or moves. A picture with no `marks` node gives an empty list, the same as
  // one with no such piece. The pointers lead into the picture's tree, so keep the picture alive
  // while using them.
  std::vector<display::Node*> marks(display::Node& picture, std::string_view piece) const {
    std::vector<display::Node*> found;
    display::Node* all = picture.child("marks");
    for (std::size_t i = 0; all != nullptr && i < all->childCount(); ++i) {
      if (all->childAt(i)->name() == piece) found.push_back(all->childAt(i));
    }
    return found;
  }

  display::ClipLibrary library;
  puzzles::PuzzlesBySymbol table;
};

// Takes a point in the same coordinates as the marks, with the edges counted as inside. To test a
// whole box, pass two opposite corners, as the lane test does for its bars.
bool onParchment(double x, double y) {
  const CardArea& area = HintArt::kParchment;
  return x >= area.left && x <= area.left + area.width && y >= area.top &&
         y <= area.top + area.height;
}

TEST_F(LockPictureTest, DialsStandAtTheirTargetsEachRingedWhereItMoved) {
  auto picture = lockPicture(library, "room", "Lock", *table.at("Lock"));
  ASSERT_NE(picture, nullptr);
  // Inside `view` the lock's node goes by its symbol's name, `room/Lock`, not by the child name
  // `Lock` that was passed to lockPicture.
  display::Node* lock = picture->child("view")->child("room/Lock");
  ASSERT_NE(lock, nullptr);
  auto* tooth = dynamic_cast<display::Clip*>(lock->child("s1"));
  auto* level = dynamic_cast<display::Clip*>(lock->child("s2"));
  ASSERT_NE(tooth, nullptr);
  ASSERT_NE(level, nullptr);
  // The target [2, 3] lists the dials in order, so s1 stands at step 2 and s2 at step 3.
  EXPECT_EQ(tooth->currentStep(), 2);
  EXPECT_EQ(level->currentStep(), 3);

  const auto rings = marks(*picture, HintArt::kRing);
  ASSERT_EQ(rings.size(), 2u);
  // The sliding tooth is ringed whole; the rising level at its top.
  const render::Rect toothBox = tooth->stageBounds();
  EXPECT_NEAR(rings[0]->x(), toothBox.x + toothBox.width / 2, 0.5);
  EXPECT_NEAR(rings[0]->y(), toothBox.y + toothBox.height / 2, 0.5);
  // The level's box has its bottom at the clip's origin and grows upward: scaleY 1 spans -10 to 0,
  // scaleY 7 spans -70 to 0. Its top edge is what moved, so the ring is centred on levelBox.y and
  // not on the middle of the box.
  const render::Rect levelBox = level->stageBounds();
  EXPECT_NEAR(rings[1]->x(), levelBox.x + levelBox.width / 2, 0.5);
  EXPECT_NEAR(rings[1]->y(), levelBox.y, 0.5);
  for (const display::Node* ring : rings) EXPECT_TRUE(onParchment(ring->x(), ring->y()));
  // The cut is drawn larger than the close-up, and only inside its window.
  EXPECT_GT(toothBox.width, 20);
  EXPECT_NE(picture->child("view")->mask(), nullptr);
}

// Token 1 starts in cell 1 and belongs in cell 3. The joins are 1-2 and 2-3 with none from 1 to 3,
// so the solution takes two moves. The cells must show the start, with cell 3 still empty, because
// the arrows are read from there.
TEST_F(LockPictureTest, BoardStandsAtItsStartWithItsMovesCountedInOrder) {
  auto picture = lockPicture(library, "room", "Board", *table.at("Board"));
  ASSERT_NE(picture, nullptr);
  display::Node* board = picture->child("view")->child("room/Board");
  ASSERT_NE(board, nullptr);
  // The Board entry sets no look for an empty cell, so the expected step is read from the loaded
  // definition. The cast to a reference throws if the entry was loaded as another kind.
  const auto& params = dynamic_cast<const puzzles::TokenSwapDefinition&>(*table.at("Board"));
  EXPECT_EQ(dynamic_cast<display::Clip*>(board->child("a1"))->currentStep(), 1);
  EXPECT_EQ(dynamic_cast<display::Clip*>(board->child("a3"))->currentStep(),
            params.params().emptyLook);

  // Two moves to the right: the first between cells 1 and 2 with one pip,
  // the second between cells 2 and 3 with two.
  const auto badges = marks(*picture, HintArt::kBadge);
  const auto heads = marks(*picture, HintArt::kHead);
  ASSERT_EQ(badges.size(), 2u);
  ASSERT_EQ(heads.size(), 2u);
  // Cell 2 lies between the two moves, so its centre divides them: the first badge must be to its
  // left and the second to its right.
  const render::Rect cell2 = board->child("a2")->stageBounds();
  EXPECT_LT(badges[0]->x(), cell2.x + cell2.width / 2);
  EXPECT_GT(badges[1]->x(), cell2.x + cell2.width / 2);
  EXPECT_LT(heads[0]->x(), heads[1]->x());
  // Dots and badges are siblings under `marks` with nothing tying one to the other, so a dot is
  // credited to a badge by distance. The counts follow the badges' child order, which makes {1, 2}
  // a check of the order of moves too.
  std::vector<int> pips(2, 0);
  for (const display::Node* dot : marks(*picture, HintArt::kDot)) {
    for (std::size_t i = 0; i < badges.size(); ++i) {
      if (std::hypot(dot->x() - badges[i]->x(), dot->y() - badges[i]->y()) < 20) ++pips[i];
    }
  }
  EXPECT_EQ(pips, (std::vector<int>{1, 2}));
}

TEST_F(LockPictureTest, AnOrderedPadRingsItsButtonsInOrderAndASwapBoardShowsItsSwaps) {
  auto pad = lockPicture(library, "room", "Pad", *table.at("Pad"));
  ASSERT_NE(pad, nullptr);
  // The Pad has three buttons but an order of 2, so buttons 1 and 2 are to be pressed and button 3
  // is the decoy.
  const auto rings = marks(*pad, HintArt::kRing);
  ASSERT_EQ(rings.size(), 2u) << "the decoy is not ringed";
  EXPECT_LT(rings[0]->x(), rings[1]->x()) << "button 1, then button 2";
  const auto heads = marks(*pad, HintArt::kHead);
  ASSERT_EQ(heads.size(), 1u);
  EXPECT_GT(heads[0]->x(), rings[0]->x()) << "the arrow points from 1 to 2";
  EXPECT_TRUE(marks(*pad, HintArt::kBadge).empty()) << "the chain tells the order";
  EXPECT_TRUE(marks(*pad, HintArt::kCore).empty()) << "a straight arrow has no joins";

  // The cells hold tokens 2, 1 and should hold 1, 2. One exchange over the single join solves it,
  // hence one arrowhead and one badge.
  auto plate = lockPicture(library, "room", "Plate", *table.at("Plate"));
  ASSERT_NE(plate, nullptr);
  EXPECT_EQ(marks(*plate, HintArt::kHead).size(), 1u);
  EXPECT_EQ(marks(*plate, HintArt::kBadge).size(), 1u);
}

// A bar of an arrow (a shaft piece) as the box it covers, with the arrow it belongs to.
struct Bar {
  // Zero-based: arrow n leaves rings[n] and ends at rings[n + 1].
  int arrow = 0;
  // Stored with left <= right and top <= bottom, which the overlap test depends on; the min and
  // max calls that fill a bar keep it so whichever way the arrow runs.
  double left = 0, top = 0, right = 0, bottom = 0;
};

TEST_F(LockPictureTest, AnOrderedPadsArrowsGoRoundTheButtonsOfARowInLanesThatNeverMeet) {
  // Buttons 3, 5, 1, 4, 2 from the left: every arrow of 1-2-3-4-5 would run
  // along the row over another button.
  auto picture = lockPicture(library, "room", "Row", *table.at("Row"));
  ASSERT_NE(picture, nullptr);
  const auto rings = marks(*picture, HintArt::kRing);
  ASSERT_EQ(rings.size(), 5u);
  // The five buttons share one y and one size in the pack, so the first ring's y stands for the
  // whole row.
  const double row = rings[0]->y();
  // Taken from the drawn ring's scale, so the clearances checked below follow the size at which
  // the lock is shown.
  const double radius = rings[0]->scaleX() * 69 / 2;

  std::vector<Bar> bars;
  std::vector<display::Node*> heads;
  display::Node* all = picture->child("marks");
  // Bars are assigned to arrows by child order: a shaft belongs to the arrow whose head comes
  // next, so the number of heads met so far is its index. If a head were added before its own
  // shafts, they would be counted with the following arrow.
  for (std::size_t i = 0; i < all->childCount(); ++i) {
    display::Node* piece = all->childAt(i);
    if (piece->name() == HintArt::kHead) heads.push_back(piece);
    if (piece->name() != HintArt::kShaft) continue;
    const double angle = piece->rotation() * 3.14159265358979 / 180;
    // The shaft sprite is 60 long with its origin at its left end, so scaleX sets the length, and
    // the far end lies that distance from the piece's position along its rotation.
    const double length = piece->scaleX() * 60;
    const double endX = piece->x() + std::cos(angle) * length;
    const double endY = piece->y() + std::sin(angle) * length;
    // The bars run along the row or across it; a bar is 12 broad.
    const double acrossX = std::abs(endY - piece->y()) > std::abs(endX - piece->x()) ? 6 : 0;
    // Half the breadth goes to the axis the bar does not run along. A piece at (100, 50) with
    // rotation 0 and scaleX 1 ends at (160, 50), gets acrossX 0 and acrossY 6, and so covers 100
    // to 160 by 44 to 56.
    const double acrossY = 6 - acrossX;
    bars.push_back({static_cast<int>(heads.size()), std::min(piece->x(), endX) - acrossX,
                    std::min(piece->y(), endY) - acrossY, std::max(piece->x(), endX) + acrossX,
                    std::max(piece->y(), endY) + acrossY});
  }
  // Fatal because the loop below reads rings[arrow + 1]: five rings allow four arrows at most.
  ASSERT_EQ(heads.size(), 4u);
  EXPECT_EQ(bars.size(), 12u) << "each arrow out of its ring, along a lane, and in";
  EXPECT_EQ(marks(*picture, HintArt::kCore).size(), 12u) << "gold over every join";
  for (std::size_t arrow = 0; arrow < heads.size(); ++arrow) {
    // Each arrow ends pointing across the row into the ring of the next button.
    const display::Node* next = rings[arrow + 1];
    // The absolute value accepts an arrow coming in from above or from below the row. The two
    // checks after it place the head within the ring's width but more than half a radius short of
    // the row's line.
    EXPECT_NEAR(std::abs(heads[arrow]->rotation()), 90, 0.5);
    EXPECT_LT(std::abs(heads[arrow]->x() - next->x()), radius);
    EXPECT_GT(std::abs(heads[arrow]->y() - row), radius * 0.5);
  }
  for (const Bar& bar : bars) {
    // A lane (a bar along the row) lies clear of every ring.
    if (bar.right - bar.left > bar.bottom - bar.top) {
      // The smaller of the two distances belongs to the bar's nearer edge, so the lane's full
      // breadth has to clear the rings, not just its middle line.
      EXPECT_GT(std::min(std::abs(bar.top - row), std::abs(bar.bottom - row)), radius);
    }
    for (const Bar& other : bars) {
      // Bars of one arrow meet at its corners by design, so they are left out. The comparison
      // below is strict, so boxes that merely share an edge do not count as meeting.
      if (other.arrow == bar.arrow) continue;
      EXPECT_FALSE(bar.left < other.right && other.left < bar.right && bar.top < other.bottom &&
                   other.top < bar.bottom)
          << "arrows " << bar.arrow << " and " << other.arrow << " meet";
    }
  }
  // Two opposite corners are enough, since both the bar and the parchment are upright rectangles.
  for (const Bar& bar : bars) {
    EXPECT_TRUE(onParchment(bar.left, bar.top) && onParchment(bar.right, bar.bottom));
  }
}

TEST_F(LockPictureTest, NoPictureWithoutTheLockInTheScene) {
  // The child Board exists, but its symbol has no s1 or s2 for the dial definition to set.
  EXPECT_EQ(lockPicture(library, "room", "Board", *table.at("Lock")), nullptr);
  // No symbol called `elsewhere` is in the pack.
  EXPECT_EQ(lockPicture(library, "elsewhere", "Lock", *table.at("Lock")), nullptr);
  // Bells loads as a valid puzzle, yet `room` has no child of that name.
  EXPECT_EQ(lockPicture(library, "room", "Bells", *table.at("Bells")), nullptr);
}

// The pips of each badge a picture carries, left to right, with where it sits.
struct ShownBadge {
  double x = 0;
  double y = 0;
  int pips = 0;
};

// Counts the dots lying within 12 units of each badge's centre on both axes, then sorts the badges
// by x so that expectations read left to right whatever the drawing order. std::sort leaves badges
// with equal x in no set order, so separate the rows before comparing order where badges may stand
// above one another.
std::vector<ShownBadge> badgesOf(const std::vector<display::Node*>& badges,
                                 const std::vector<display::Node*>& dots) {
  std::vector<ShownBadge> shown;
  for (display::Node* badge : badges) {
    ShownBadge one{badge->x(), badge->y(), 0};
    for (display::Node* dot : dots) {
      if (std::abs(dot->x() - one.x) < 12 && std::abs(dot->y() - one.y) < 12) ++one.pips;
    }
    shown.push_back(one);
  }
  std::sort(shown.begin(), shown.end(),
            [](const ShownBadge& a, const ShownBadge& b) { return a.x < b.x; });
  return shown;
}

TEST_F(LockPictureTest, PressesCountUnderTheirButtonsUpToWhatABadgeCounts) {
  // Knocks 2, 1, 1, 2: button 1 carries presses 2 and 3, button 2 presses 1 and 4.
  auto picture = lockPicture(library, "room", "Knocks", *table.at("Knocks"));
  ASSERT_NE(picture, nullptr);
  const std::vector<ShownBadge> badges = badgesOf(marks(*picture, "badge"), marks(*picture, "dot"));
  ASSERT_EQ(badges.size(), 4u);
  std::vector<int> counts;
  for (const ShownBadge& badge : badges) {
    counts.push_back(badge.pips);
    EXPECT_TRUE(onParchment(badge.x, badge.y));
  }
  // Left to right, button 1 shows 2 and 3, then button 2 shows 1 and 4. Button 3 is never pressed
  // and has no badge, which is why there are four in all.
  EXPECT_EQ(counts, (std::vector<int>{2, 3, 1, 4}));
  EXPECT_DOUBLE_EQ(badges[0].y, badges[3].y) << "one row under the buttons";
  // The badges alone give the order here, in contrast to the ordered pad, where arrows do it and
  // badges are absent.
  EXPECT_TRUE(marks(*picture, "shaft").empty());

  // Ten presses are past what a badge counts: no picture, and the card falls back to its emblems.
  EXPECT_EQ(lockPicture(library, "room", "Path", *table.at("Path")), nullptr);
}

TEST_F(LockPictureTest, EachRoundsCellsAndLampCarryItsBadgeAtItsOwnCorner) {
  auto picture = lockPicture(library, "room", "Studs", *table.at("Studs"));
  ASSERT_NE(picture, nullptr);
  const std::vector<ShownBadge> badges = badgesOf(marks(*picture, "badge"), marks(*picture, "dot"));
  // Round 1: cells 1, 2 and lamp ss1; round 2: cell 2 and lamp ss2.
  ASSERT_EQ(badges.size(), 5u);
  int ones = 0;
  int twos = 0;
  for (const ShownBadge& badge : badges) {
    ones += badge.pips == 1 ? 1 : 0;
    twos += badge.pips == 2 ? 1 : 0;
  }
  // With five badges in total, three of one pip and two of two pips also rule out a badge with any
  // other count.
  EXPECT_EQ(ones, 3);
  EXPECT_EQ(twos, 2);
  // Among the cells' badges (above the lamps' row), round 1's sits left of
  // round 2's on cell 2, the rightmost cell.
  const double lampsRow =
      std::max_element(badges.begin(), badges.end(), [](const ShownBadge& a, const ShownBadge& b) {
        return a.y < b.y;
      })->y;
  // y grows downward, so the largest y is the lamps' row. The margin of 1 keeps the lamps' own
  // badges out when their positions differ by a fraction.
  std::vector<int> cellPips;
  for (const ShownBadge& badge : badges) {
    if (badge.y < lampsRow - 1) cellPips.push_back(badge.pips);
  }
  // Cell 1 belongs to round 1 alone and gives the first 1; cell 2 belongs to both rounds and gives
  // 1, then 2.
  EXPECT_EQ(cellPips, (std::vector<int>{1, 1, 2}));
  EXPECT_TRUE(marks(*picture, "ring").empty());
}

TEST_F(LockPictureTest, APathGridShowsItsSolutionsPathsInTheirColours) {
  auto picture = lockPicture(library, "room", "Grid", *table.at("Grid"));
  ASSERT_NE(picture, nullptr);
  display::Node* grid = picture->child("view")->child("room/Grid");
  ASSERT_NE(grid, nullptr);
  for (int cell = 1; cell <= 6; ++cell) {
    auto* shown = dynamic_cast<display::Clip*>(grid->child("a" + std::to_string(cell)));
    ASSERT_NE(shown, nullptr);
    // The one path covers cells 1, 2 and 3, the top row of the three-column grid, and these show
    // step 2. Cells 4 to 6 are on no path and stay at step 1.
    EXPECT_EQ(shown->currentStep(), cell <= 3 ? 2 : 1) << cell;
  }
  // The coloured cells carry the whole solution, so nothing is drawn over them. The `marks` node
  // itself must still exist, as it is used here without a null check.
  EXPECT_EQ(picture->child("marks")->childCount(), 0u);
}

}  // namespace
}  // namespace pelverine::framework::hints
