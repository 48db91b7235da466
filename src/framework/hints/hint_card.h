#pragma once
// A puzzle's hint card: its solution laid out as pieces of the hint art (pips
// on grooves for dials, a row of emblems for a press sequence, the target
// tokens of a board), and the card holder that shows them over the level.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/puzzles/puzzle.h"
#include "framework/puzzles/registry.h"
#include "platform/display/clip_library.h"
#include "platform/display/node.h"

namespace pelverine::framework::hints {

// One picture of the hint art placed on the card, in stage units.
struct CardPiece {
  std::string sprite;  // sprite of the hint art ("pip")
  std::string state;   // its state, empty for a sprite without states
  double x = 0;
  double y = 0;
  double scaleX = 1;
  double scaleY = 1;
  bool operator==(const CardPiece&) const = default;
};

// Where a card's drawing sits: the parchment inside the holder's frame.
struct CardArea {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
};

// The hint art's scene and the names the card uses.
struct HintArt {
  static constexpr const char* kScene = "ui_hints";
  static constexpr const char* kHolder = "holder";
  static constexpr const char* kClose = "closebtn";
  static constexpr const char* kPip = "pip";
  static constexpr const char* kPointer = "pointer";
  static constexpr const char* kGroove = "groove";
  static constexpr const char* kEmblem = "bell";
  static constexpr const char* kArrow = "arrow";
  static constexpr const char* kToken = "token";
  static constexpr const char* kMarkerGlow = "glow";
  static constexpr const char* kSlotGlow = "slotglow";
  static constexpr const char* kHand = "hand";
  static constexpr const char* kTrail = "trail";
  // The marks a lock cut from its close-up carries: a ring round each set
  // part, and a token board's moves as arrows (shaft and head) beside badges
  // of pips (dots) that count them; an arrow that bends lays the shaft's
  // gold core over its joins.
  static constexpr const char* kRing = "ring";
  static constexpr const char* kShaft = "shaft";
  static constexpr const char* kCore = "core";
  static constexpr const char* kHead = "head";
  static constexpr const char* kBadge = "badge";
  static constexpr const char* kDot = "dot";
  // The parchment of the holder as it is drawn, in stage units.
  static constexpr CardArea kParchment{300, 173, 680, 387};
};

// The puzzle whose card is card `card`: the one whose `card` field, or else
// whose solved flag, carries that number. Null when the level has none.
const puzzles::PuzzleDefinition* puzzleOfCard(const puzzles::PuzzlesBySymbol& puzzles, int card);
// The name in the level's table of that puzzle; empty when the level has none.
std::string puzzleNameOfCard(const puzzles::PuzzlesBySymbol& puzzles, int card);

// The solution of `puzzle` as card pieces inside `area`, drawn from the
// puzzle's own solution value. Empty for a kind the card cannot draw.
std::vector<CardPiece> cardPieces(const puzzles::PuzzleDefinition& puzzle,
                                  const CardArea& area = HintArt::kParchment);

// The buttons of a buttoned dial lock as its close-up `scene` draws them
// (they carry the dials' emblems), one under each dial column of its card.
// Null for other locks, for more dials than fit one row, and when the scene
// lacks one of the buttons.
std::unique_ptr<display::Node> closeUpButtons(const display::ClipLibrary& library,
                                              std::string_view scene,
                                              const puzzles::PuzzleDefinition& puzzle,
                                              const CardArea& area = HintArt::kParchment);

// The card holder on screen: a veil over the whole stage that keeps taps
// off the level, the framed parchment with the pieces, and a close ring.
class HintCardHolder {
 public:
  static constexpr const char* kName = "mcHintContainer";

  // Null when the art lacks the holder (logged). `onClose` runs on a click
  // of the close ring, after which the caller removes the holder.
  // A `picture` (such as closeUpButtons) is shown on the parchment above the pieces.
  static std::unique_ptr<display::Node> build(const display::ClipLibrary& library,
                                              const std::vector<CardPiece>& pieces,
                                              std::function<void()> onClose,
                                              std::unique_ptr<display::Node> picture = nullptr);
};

}  // namespace pelverine::framework::hints
