// The hint card: the solution drawn from each puzzle's own value, and the
// holder's close ring and veil.

#include "framework/hints/hint_card.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "../puzzles/three_branch_board.h"
#include "framework/puzzles/dial_lock.h"
#include "platform/display/shape.h"
#include "platform/display/stage.h"

namespace pelverine::framework::hints {
namespace {

// Parses puzzle text with the standard kinds. Loader errors fail the test under the given file
// name but do not stop it, so callers still check that the puzzle they want is there.
puzzles::PuzzlesBySymbol loadPuzzles(const std::string& text, const std::string& file) {
  puzzles::DataErrors errors;
  auto loaded = puzzles::loadPuzzleFile(puzzles::standardPuzzleKinds(), text, file, errors);
  EXPECT_TRUE(errors.empty()) << file;
  return loaded;
}

// Reads the real level data from the directory the build defines. A file that cannot be opened
// raises no exception and gives empty text, so the tests using it must check that they found
// something.
puzzles::PuzzlesBySymbol levelOnePuzzles() {
  std::ifstream in(std::string(PELVERINE_LEVELS_DIR) + "/level01/puzzles.yaml");
  std::stringstream text;
  text << in.rdbuf();
  return loadPuzzles(text.str(), "puzzles.yaml");
}

// Tests only the anchor point of a piece, with the edges counted as inside; the extent of its
// picture is not considered.
bool inside(const CardPiece& piece, const CardArea& area) {
  return piece.x >= area.left && piece.x <= area.left + area.width && piece.y >= area.top &&
         piece.y <= area.top + area.height;
}

// One dial as the card drew it: its pips from the bottom notch up.
struct DrawnDial {
  // These point into the list handed to readDials, so that list must outlive the dials.
  std::vector<const CardPiece*> pips;
  const CardPiece* pointer = nullptr;
};

// Groups a dial card's pips by column, left to right, and finds each lit
// pip's pointer.
std::vector<DrawnDial> readDials(const std::vector<CardPiece>& pieces) {
  // Sorting by row and then column returns the dials in reading order, the order of the puzzle's
  // target. Positions are rounded to whole units so that tiny differences between doubles do not
  // split a dial.
  std::map<std::pair<long, long>, DrawnDial> columns;  // by (row, column) position
  const auto key = [](const CardPiece& piece, double y) {
    return std::pair{std::lround(y), std::lround(piece.x)};
  };
  // When dials wrap into rows, several grooves share an x and the last one overwrites the others.
  // The entry is therefore only a starting value for the search below.
  std::map<long, double> grooves;  // column x -> groove middle
  for (const CardPiece& piece : pieces) {
    if (piece.sprite == HintArt::kGroove) grooves[std::lround(piece.x)] = piece.y;
  }
  for (const CardPiece& piece : pieces) {
    if (piece.sprite != HintArt::kPip) continue;
    // A pip belongs to the groove at its x whose middle is nearest.
    double middle = grooves.at(std::lround(piece.x));
    // Example: with grooves at y 200 and 400 in one column the map holds 400. A pip at 250 is 150
    // away from that but only 50 from the other, so it goes to the groove at 200.
    for (const CardPiece& groove : pieces) {
      if (groove.sprite == HintArt::kGroove && std::lround(groove.x) == std::lround(piece.x) &&
          std::abs(groove.y - piece.y) < std::abs(middle - piece.y)) {
        middle = groove.y;
      }
    }
    columns[key(piece, middle)].pips.push_back(&piece);
  }
  std::vector<DrawnDial> dials;
  for (auto& [position, dial] : columns) {
    // Stage y grows downwards, so sorting by falling y puts the bottom notch first, and notch n is
    // found at index n - 1.
    std::sort(dial.pips.begin(), dial.pips.end(),
              [](const CardPiece* a, const CardPiece* b) { return a->y > b->y; });
    for (const CardPiece& piece : pieces) {
      const auto lit = std::find_if(dial.pips.begin(), dial.pips.end(),
                                    [](const CardPiece* pip) { return pip->state == "lit"; });
      // The pointer sits at the same height as the lit pip and less than 60 units to its left. The
      // limit keeps a pointer further left in the same row from being taken for this dial's.
      if (piece.sprite == HintArt::kPointer && lit != dial.pips.end() && piece.y == (*lit)->y &&
          piece.x < (*lit)->x && (*lit)->x - piece.x < 60) {
        dial.pointer = &piece;
      }
    }
    dials.push_back(dial);
  }
  return dials;
}

// Checks a whole dial card against the puzzle's own solution. A failed ASSERT leaves only this
// helper, so a caller's loop goes on to its next puzzle.
void expectDialCard(const puzzles::PuzzleDefinition& puzzle, const std::string& name) {
  const auto* lock = dynamic_cast<const puzzles::DialLockDefinition*>(&puzzle);
  ASSERT_NE(lock, nullptr) << name;
  const std::vector<CardPiece> pieces = cardPieces(puzzle);
  for (const CardPiece& piece : pieces) EXPECT_TRUE(inside(piece, HintArt::kParchment)) << name;
  const std::vector<DrawnDial> dials = readDials(pieces);
  const std::vector<int> target = puzzle.solution();
  ASSERT_EQ(dials.size(), target.size()) << name;
  for (std::size_t d = 0; d < target.size(); ++d) {
    const auto& pips = dials[d].pips;
    EXPECT_EQ(static_cast<int>(pips.size()), lock->params().dialSteps.at(d))
        << name << " dial " << d;
    // Exactly one lit pip is required; together with the check of the target notch below, this
    // rules out a card that lights the right notch and others besides.
    EXPECT_EQ(std::count_if(pips.begin(), pips.end(),
                            [](const CardPiece* pip) { return pip->state == "lit"; }),
              1)
        << name << " dial " << d;
    // Notches count from 1 and indexes from 0: target 3 is index 2. A target of 0 would become -1
    // and wrap to the largest size_t, which the next line catches.
    const auto set = static_cast<std::size_t>(target[d] - 1);
    ASSERT_LT(set, pips.size()) << name;
    EXPECT_EQ(pips[set]->state, "lit") << name << " dial " << d << " wants notch " << target[d];
    EXPECT_NE(dials[d].pointer, nullptr) << name << " dial " << d;
  }
}

TEST(HintCard, LevelOneDialCardsLightEachDialsTargetNotch) {
  const auto puzzles = levelOnePuzzles();
  int dialLocks = 0;
  for (const auto& [name, puzzle] : puzzles) {
    if (puzzle->kind() != "DialLock") continue;
    ++dialLocks;
    expectDialCard(*puzzle, name);
  }
  // Without this lower bound the loop would pass unnoticed on an empty or unread file.
  EXPECT_GE(dialLocks, 3);
}

TEST(HintCard, ManyDialsWrapIntoRowsWithoutPipsTouching) {
  // Sixteen knobs of three positions, and five tall tubes of fifteen marks.
  const auto puzzles = loadPuzzles(R"(
knobs:
  kind: DialLock
  form: direct
  flag: 12
  steps: 4
  dials: 3
  target: [2, 3, 3, 2, 3, 2, 2, 3, 3, 3, 3, 3, 3, 2, 3, 2]
tubes:
  kind: DialLock
  form: direct
  flag: 7
  steps: 4
  dials: 15
  target: [15, 7, 2, 10, 6]
)",
                                   "wide.yaml");
  for (const auto& [name, puzzle] : puzzles) {
    expectDialCard(*puzzle, name);
    // The pieces live here while pointers to them are compared below.
    const std::vector<CardPiece> pieces = cardPieces(*puzzle);
    // Collects the pips of all dials together, so that neighbours in different columns and rows
    // are compared too: 48 for the knobs and 75 for the tubes.
    std::vector<const CardPiece*> pips;
    for (const CardPiece& piece : pieces) {
      if (piece.sprite == HintArt::kPip) pips.push_back(&piece);
    }
    // Pips are drawn 32 units wide at full size.
    for (std::size_t i = 0; i < pips.size(); ++i) {
      for (std::size_t j = i + 1; j < pips.size(); ++j) {
        const double apart = std::hypot(pips[i]->x - pips[j]->x, pips[i]->y - pips[j]->y);
        // Centres must be at least nine tenths of a pip's width apart. At scale 0.5 a pip is 16
        // wide, so the distance must reach 14.4.
        EXPECT_GE(apart, 32 * pips[i]->scaleX * 0.9) << name << " pips " << i << ", " << j;
      }
    }
  }
}

TEST(HintCard, PressSequenceShowsTheEmblemsInOrderJoinedByArrows) {
  const auto puzzles = levelOnePuzzles();
  const puzzles::PuzzleDefinition* bells = puzzleOfCard(puzzles, 3);
  ASSERT_NE(bells, nullptr);
  EXPECT_EQ(bells->kind(), "PressSequenceLock");
  std::vector<CardPiece> emblems;
  std::vector<CardPiece> arrows;
  for (const CardPiece& piece : cardPieces(*bells)) {
    EXPECT_TRUE(inside(piece, HintArt::kParchment));
    (piece.sprite == HintArt::kEmblem ? emblems : arrows).push_back(piece);
  }
  std::vector<std::string> looks;
  looks.reserve(emblems.size());
  for (const CardPiece& emblem : emblems) looks.push_back(emblem.state);
  EXPECT_EQ(looks, (std::vector<std::string>{"b1", "b2", "b2", "b1", "b2", "b1"}));
  ASSERT_EQ(arrows.size(), emblems.size() - 1);
  for (std::size_t i = 0; i < arrows.size(); ++i) {
    // Everything that is not an emblem was put in this list, so the sprite check also proves that
    // the card holds no other kind of piece.
    EXPECT_EQ(arrows[i].sprite, HintArt::kArrow);
    // Arrow i must lie between emblems i and i + 1, which also requires the emblems to run from
    // left to right without wrapping.
    EXPECT_GT(arrows[i].x, emblems[i].x);
    EXPECT_LT(arrows[i].x, emblems[i + 1].x);
  }
}

TEST(HintCard, TokenBoardShowsItsTargetTokensAndEmptyCells) {
  const auto puzzles = loadPuzzles(puzzles::threeBranchBoardFile("tray"), "tray.yaml");
  const puzzles::PuzzleDefinition* tray = puzzleOfCard(puzzles, 13);
  ASSERT_NE(tray, nullptr);
  std::vector<std::string> looks;
  for (const CardPiece& piece : cardPieces(*tray)) {
    EXPECT_EQ(piece.sprite, HintArt::kToken);
    EXPECT_TRUE(inside(piece, HintArt::kParchment));
    looks.push_back(piece.state);
  }
  // The state is "t" and the token's number; t0 stands for a cell that the target leaves empty,
  // here the last three of eight.
  EXPECT_EQ(looks, (std::vector<std::string>{"t1", "t2", "t3", "t4", "t5", "t0", "t0", "t0"}));
  EXPECT_EQ(puzzleOfCard(puzzles, 12), nullptr);
}

TEST(HintCard, PatternBoardShowsEachRoundAsAGridOfItsCellsInPlayOrder) {
  const auto puzzles = loadPuzzles(R"(
bench:
  kind: PatternRoundsBoard
  flag: 6
  steps: 3
  rounds:
    - {cells: [1, 9], indicator: 7, lamp: ss4}
    - {cells: [5], indicator: 8, lamp: ss2}
)",
                                   "puzzles.yaml");
  const puzzles::PuzzleDefinition* bench = puzzleOfCard(puzzles, 6);
  ASSERT_NE(bench, nullptr);
  std::vector<const CardPiece*> pips;
  int arrows = 0;
  // Kept in a variable because the pips collected below point into it.
  const std::vector<CardPiece> pieces = cardPieces(*bench);
  for (const CardPiece& piece : pieces) {
    EXPECT_TRUE(inside(piece, HintArt::kParchment));
    if (piece.sprite == HintArt::kPip) pips.push_back(&piece);
    if (piece.sprite == HintArt::kArrow) ++arrows;
  }
  ASSERT_EQ(pips.size(), 18u) << "two grids of nine";
  EXPECT_EQ(arrows, 1);
  std::vector<std::string> firstRound;
  for (std::size_t i = 0; i < 9; ++i) firstRound.push_back(pips[i]->state);
  EXPECT_EQ(firstRound, (std::vector<std::string>{"lit", "dark", "dark", "dark", "dark", "dark",
                                                  "dark", "dark", "lit"}));
  // Pips come round by round and, within a round, cell by cell: cell 5 of round 2 is index 9 + 5 -
  // 1 = 13.
  EXPECT_EQ(pips[13]->state, "lit") << "the middle of round 2";
  // Cells 1 and 3 share a row and cell 7 opens the third one, so these comparisons fix the
  // direction in which the grid is filled.
  EXPECT_LT(pips[0]->x, pips[2]->x);
  EXPECT_LT(pips[2]->x, pips[9]->x) << "round 2 stands right of round 1";
  EXPECT_LT(pips[0]->y, pips[6]->y) << "the first row on top";
}

// A level may number its cards apart from its flags: card 1 is then the
// puzzle whose `card` field says so, and a puzzle without one keeps its flag.
TEST(HintCard, ACardFieldNumbersTheCardApartFromThePuzzlesFlag) {
  const auto puzzles = loadPuzzles(
      "sluice: {kind: DialLock, flag: 12, card: 1, form: direct, steps: 2, dials: 5, "
      "target: [4, 2]}\n"
      "tinbox: {kind: DialLock, flag: 1, card: 2, form: direct, steps: 2, dials: 6, "
      "target: [3, 5]}\n"
      "crate: {kind: DialLock, flag: 10, form: direct, steps: 2, dials: 4, target: [2]}\n",
      "puzzles.yaml");
  // The tinbox has flag 1 too, but its own card field makes it card 2, so card 1 leads to the
  // sluice alone. The crate has no card field and is found by its flag 10.
  EXPECT_EQ(puzzleNameOfCard(puzzles, 1), "sluice");
  EXPECT_EQ(puzzleNameOfCard(puzzles, 2), "tinbox");
  EXPECT_EQ(puzzleNameOfCard(puzzles, 10), "crate");
  EXPECT_EQ(puzzleOfCard(puzzles, 12), nullptr) << "the sluice's flag is no card of its own";
}

// The hint art with only what the holder needs: the frame, a close ring at
// the top right and the two pip looks.
constexpr const char* kArt = R"({
  "sprites": {
    "ui_hints/holder": {"file": "holder.webp", "ox": -380, "oy": -230, "width": 760, "height": 460},
    "ui_hints/pip@lit": {"file": "lit.webp", "ox": -15, "oy": -15, "width": 30, "height": 30},
    "ui_hints/pip@dark": {"file": "dark.webp", "ox": -15, "oy": -15, "width": 30, "height": 30}
  },
  "symbols": {
    "ui_hints": {"children": [
      {"name": "holder", "sprite": "ui_hints/holder", "keys": [{"step": 1, "x": 640, "y": 360}]},
      {"name": "closebtn", "rect": [1050, 40, 88, 88]},
      {"name": "pip", "sprite": "ui_hints/pip@dark", "keys": [{"step": 1, "x": 80, "y": 640}]}]}
  }})";

TEST(HintCardHolder, ClosesOnlyFromItsRingAndLetsTheLevelBePlayedAroundIt) {
  display::ClipLibrary library;
  library.loadText(kArt, "ui");
  display::Stage stage;
  int levelTaps = 0;
  // The level shape fills the stage and is added before the holder, so it lies underneath and gets
  // only the taps that the holder lets through.
  auto& level =
      stage.emplaceChild<display::Shape>(render::Rect{0, 0, 1280, 720}, render::Color{0, 0, 0, 1});
  level.on(display::EventType::Click, "level", [&](display::Event&) { ++levelTaps; });
  int closes = 0;
  // The art has a pip but no bell, so one piece can be placed and the other cannot; a missing
  // picture must not prevent the holder from being built.
  auto holder = HintCardHolder::build(library, {{"pip", "lit", 500, 300}, {"bell", "b9", 600, 300}},
                                      [&] { ++closes; });
  ASSERT_NE(holder, nullptr);
  // The piece the art has is placed; the one it lacks is left out.
  display::Node* pip = holder->child("pip");
  ASSERT_NE(pip, nullptr);
  EXPECT_EQ(pip->x(), 500);
  EXPECT_EQ(holder->child("bell"), nullptr);
  // The sheet shows its frame; its template pip stays hidden.
  display::Node* sheet = holder->childAt(1);
  ASSERT_NE(sheet->child("holder"), nullptr);
  EXPECT_TRUE(sheet->child("holder")->visible());
  EXPECT_FALSE(sheet->child("pip")->visible());
  stage.addChild(std::move(holder));

  // Pressing and releasing at the same point makes one click; garbage is collected after each tap
  // so that no removed node lingers into the next.
  const auto tap = [&](double x, double y) {
    stage.pointerDown(x, y, 0);
    stage.pointerUp(x, y, 0);
    stage.collectGarbage();
  };
  // The frame is 760 by 460 around (640, 360) and so covers x 260 to 1020 and y 130 to 590; this
  // point lies left of it and below it.
  tap(100, 650);  // the veil, outside the frame: the level takes it
  EXPECT_EQ(levelTaps, 1);
  tap(640, 360);  // the parchment keeps its taps
  EXPECT_EQ(closes, 0);
  EXPECT_EQ(levelTaps, 1);
  // The middle of the ring's rectangle: 1050 + 44 and 40 + 44. It lies outside the frame, so the
  // ring must take taps by itself.
  tap(1094, 84);  // the close ring
  EXPECT_EQ(closes, 1);
}

TEST(HintCardHolder, ArtWithoutTheFrameGivesNoHolder) {
  display::ClipLibrary library;
  library.loadText(R"({"symbols": {"ui_hints": {"children": [
      {"name": "closebtn", "rect": [1050, 40, 88, 88]}]}}})",
                   "ui");
  // Two ways to have no frame: a hint symbol that holds only the close ring, and a library with
  // nothing loaded. Both must give null instead of a card that cannot be shown properly.
  EXPECT_EQ(HintCardHolder::build(library, {}, [] {}), nullptr);
  EXPECT_EQ(HintCardHolder::build(display::ClipLibrary{}, {}, [] {}), nullptr);
}

TEST(HintCard, ButtonedLockTakesItsButtonsFromItsCloseUpUnderEachDial) {
  const auto puzzles = loadPuzzles(R"(
chest:
  kind: DialLock
  form: buttoned
  flag: 1
  steps: 10
  dials: 6
  target: [3, 6]
bead:
  kind: DialLock
  form: direct
  flag: 2
  steps: 7
  dials: 5
  target: [4, 2]
)",
                                   "locks.yaml");
  display::ClipLibrary library;
  // The two pictures have different origins: s1 reaches from 0 to 60 and s2 from -30 to 30.
  // Placing both by their origin would put s1 30 units off centre, so the offset has to be taken
  // into account. For zoom9 only the first of the two buttons exists.
  library.loadText(R"({"sprites": {
      "zoom2/s1": {"file": "a.webp", "ox": 0, "oy": 0, "width": 60, "height": 60},
      "zoom2/s2": {"file": "b.webp", "ox": -30, "oy": -30, "width": 60, "height": 60},
      "zoom9/s1": {"file": "c.webp", "ox": 0, "oy": 0, "width": 60, "height": 60}},
    "symbols": {}})",
                   "level");
  const puzzles::PuzzleDefinition& chest = *puzzleOfCard(puzzles, 1);
  auto row = closeUpButtons(library, "zoom2", chest);
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(row->childCount(), 2u);
  // Each button's picture is centred under its own dial's groove, below every pip.
  std::vector<const CardPiece*> grooves;
  const std::vector<CardPiece> pieces = cardPieces(chest);
  double lowestPip = 0;
  for (const CardPiece& piece : pieces) {
    if (piece.sprite == HintArt::kGroove) grooves.push_back(&piece);
    // The largest y is the lowest point, as y grows downwards.
    if (piece.sprite == HintArt::kPip) lowestPip = std::max(lowestPip, piece.y);
  }
  ASSERT_EQ(grooves.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const render::Rect box = row->child("s" + std::to_string(i + 1))->stageBounds();
    // Compares the middle of the drawn box, not the node's x, because only the box includes the
    // picture's offset.
    EXPECT_NEAR(box.x + box.width / 2, grooves[i]->x, 0.5) << "button " << i + 1;
    EXPECT_GT(box.y, lowestPip) << "button " << i + 1;
    EXPECT_LE(box.y + box.height, HintArt::kParchment.top + HintArt::kParchment.height);
  }
  // A close-up that lacks a button, and a lock whose dials are tapped, give none.
  EXPECT_EQ(closeUpButtons(library, "zoom9", chest), nullptr);
  // The bead lock has two dials and zoom2 has two buttons, so only its form can be the reason for
  // getting no row.
  EXPECT_EQ(closeUpButtons(library, "zoom2", *puzzleOfCard(puzzles, 2)), nullptr);
}

}  // namespace
}  // namespace pelverine::framework::hints
