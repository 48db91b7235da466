#include "framework/hints/hint_card.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <string_view>

#include "framework/puzzles/dial_lock.h"
#include "framework/puzzles/pattern_rounds_board.h"
#include "framework/puzzles/press_sequence_lock.h"
#include "framework/puzzles/token_swap_puzzle.h"
#include "platform/display/shape.h"
#include "platform/display/sprite.h"

namespace pelverine::framework::hints {
namespace {

// Dials of one lock wrap into rows past this many, so each keeps a readable width.
constexpr int kMostDialsInRow = 8;
// The natural sizes of the pieces as drawn, in stage units.
constexpr double kPipPitch = 40;       // between two notches at full size
constexpr double kPipSize = 32;        // a lit pip with its shine
constexpr double kGrooveLength = 107;  // the groove bar's height
constexpr double kGroovePadding = 24;  // groove beyond the outer pips
constexpr double kPointerGap = 22;     // the pointer's tip left of its pip
constexpr double kEmblemWidth = 100;   // the big bell
constexpr double kMostEmblemPitch = 120;
constexpr double kTokenSize = 64;
constexpr double kRowMargin = 20;
// A buttoned lock's dials take the upper part of the card; its buttons, as
// the close-up draws them, sit in the band beneath, filling most of it.
constexpr double kDialShare = 0.7;
constexpr double kButtonFill = 0.85;
constexpr const char* kButtonRowName = "buttons";
// A close-up's dials are laid out this far apart before the row is scaled,
// their buttons this far below them; the row is never drawn larger than this.
constexpr double kCloseUpPitch = 100;
constexpr double kButtonGap = 16;
constexpr double kMostCloseUpScale = 2.0;
constexpr const char* kCloseUpName = "lock";
// The veil over the level while a card shows: dark and warm, two fifths
// opaque, so that the level stays in sight.
constexpr render::Rect kStageRect{0, 0, 1280, 720};
constexpr render::Color kVeil{0.06f, 0.03f, 0.01f, 0.4f};

std::string numbered(std::string_view prefix, int number) {
  return std::string(prefix) + std::to_string(number);
}

// A column of notch pips on a groove per dial, the target notch lit with the
// pointer beside it; notch 1 at the bottom, as the locks count.
std::vector<CardPiece> dialPieces(const puzzles::DialLockDefinition& lock, CardArea area) {
  if (lock.params().form == puzzles::DialForm::kButtoned &&
      static_cast<int>(lock.params().target.size()) <= kMostDialsInRow) {
    area.height *= kDialShare;
  }
  const auto& target = lock.params().target;
  const auto& steps = lock.params().dialSteps;
  const int count = static_cast<int>(target.size());
  const int rows = (count + kMostDialsInRow - 1) / kMostDialsInRow;
  const int perRow = (count + rows - 1) / std::max(rows, 1);
  const double rowHeight = area.height / rows;
  const double columnWidth = area.width / perRow;
  std::vector<CardPiece> pieces;
  for (int dial = 0; dial < count; ++dial) {
    const auto index = static_cast<std::size_t>(dial);
    const int set = target[index];
    int notches = index < steps.size() ? steps[index] : (steps.empty() ? set : steps.back());
    notches = std::max({notches, set, 1});
    const int row = dial / perRow;
    const int column = dial % perRow;
    const int inRow = std::min(perRow, count - row * perRow);
    // A short last row is centred under the full ones.
    const double rowLeft = area.left + (area.width - inRow * columnWidth) / 2;
    const double x = rowLeft + (column + 0.5) * columnWidth;
    const double middle = area.top + (row + 0.5) * rowHeight;
    const double room = rowHeight - 2 * kRowMargin - kPipSize;
    const double pitch = notches > 1 ? std::min(kPipPitch, room / (notches - 1)) : 0;
    const double scale = std::min({1.0, notches > 1 ? pitch / kPipSize : 1.0,
                                   (columnWidth - kRowMargin) / (kPipSize + kPointerGap)});
    const double span = (notches - 1) * pitch;
    pieces.push_back({HintArt::kGroove, "", x, middle, scale,
                      (span + 2 * kGroovePadding * scale) / kGrooveLength});
    for (int notch = 1; notch <= notches; ++notch) {
      const double y = middle + span / 2 - (notch - 1) * pitch;
      pieces.push_back({HintArt::kPip, notch == set ? "lit" : "dark", x, y, scale, scale});
      if (notch == set) {
        pieces.push_back({HintArt::kPointer, "", x - kPointerGap * scale, y, scale, scale});
      }
    }
  }
  return pieces;
}

// The presses as a row of the buttons' emblems, left to right, an arrow
// between each two.
std::vector<CardPiece> sequencePieces(const std::vector<int>& presses, const CardArea& area) {
  const int count = static_cast<int>(presses.size());
  if (count == 0) return {};
  const double pitch = std::min(kMostEmblemPitch, area.width / count);
  const double scale = std::min(1.0, pitch / (kEmblemWidth * 1.4));
  const double left = area.left + (area.width - count * pitch) / 2;
  const double y = area.top + area.height / 2;
  std::vector<CardPiece> pieces;
  for (int i = 0; i < count; ++i) {
    const double x = left + (i + 0.5) * pitch;
    pieces.push_back({HintArt::kEmblem, numbered("b", presses[static_cast<std::size_t>(i)]), x, y,
                      scale, scale});
    if (i + 1 < count) pieces.push_back({HintArt::kArrow, "", x + pitch / 2, y, 0.5, 0.5});
  }
  return pieces;
}

// The target cells in a row with their tokens, the cells that take no token
// as empty dimples in a row beneath.
std::vector<CardPiece> boardPieces(const std::vector<int>& target, const CardArea& area) {
  std::vector<int> filled;
  int empty = 0;
  for (int token : target) {
    if (token > 0) filled.push_back(token);
    if (token <= 0) ++empty;
  }
  std::vector<CardPiece> pieces;
  const auto row = [&](int count, double y, auto lookOf) {
    if (count == 0) return;
    const double pitch = std::min(kTokenSize * 1.6, area.width / count);
    const double scale = std::min(1.0, pitch / (kTokenSize * 1.2));
    const double left = area.left + (area.width - count * pitch) / 2;
    for (int i = 0; i < count; ++i) {
      pieces.push_back({HintArt::kToken, lookOf(i), left + (i + 0.5) * pitch, y, scale, scale});
    }
  };
  const double upper = area.top + area.height * (empty > 0 ? 0.38 : 0.5);
  row(static_cast<int>(filled.size()), upper,
      [&](int i) { return numbered("t", filled[static_cast<std::size_t>(i)]); });
  row(empty, area.top + area.height * 0.72, [](int) { return numbered("t", 0); });
  return pieces;
}

// Each round of a pattern board as a small grid of its switches, the round's
// cells lit, left to right in play order with an arrow between each two.
std::vector<CardPiece> patternPieces(const puzzles::PatternRoundsParams& board,
                                     const CardArea& area) {
  const int rounds = static_cast<int>(board.rounds.size());
  if (rounds == 0 || board.cells < 1) return {};
  int columns = 1;
  while (columns * columns < board.cells) ++columns;
  const int rows = (board.cells + columns - 1) / columns;
  // A grid and the gap after it take one share of the width each.
  const double share = area.width / rounds;
  const double pitch =
      std::min({kPipPitch, share * 0.75 / columns, area.height * 0.8 / std::max(rows, 1)});
  const double scale = std::min(1.0, pitch / kPipSize);
  const double y = area.top + area.height / 2;
  std::vector<CardPiece> pieces;
  for (int round = 0; round < rounds; ++round) {
    const std::vector<int>& cells = board.rounds[static_cast<std::size_t>(round)].cells;
    const double middle = area.left + (round + 0.5) * share;
    for (int cell = 1; cell <= board.cells; ++cell) {
      const int column = (cell - 1) % columns;
      const int row = (cell - 1) / columns;
      const bool lit = std::find(cells.begin(), cells.end(), cell) != cells.end();
      pieces.push_back({HintArt::kPip, lit ? "lit" : "dark",
                        middle + (column - (columns - 1) / 2.0) * pitch,
                        y + (row - (rows - 1) / 2.0) * pitch, scale, scale});
    }
    if (round + 1 < rounds) {
      pieces.push_back({HintArt::kArrow, "", area.left + (round + 1) * share, y, 0.5, 0.5});
    }
  }
  return pieces;
}

}  // namespace

const puzzles::PuzzleDefinition* puzzleOfCard(const puzzles::PuzzlesBySymbol& puzzles, int card) {
  for (const auto& [symbol, puzzle] : puzzles) {
    if (puzzle && puzzle->frame().card == card) return puzzle.get();
  }
  return nullptr;
}

std::string puzzleNameOfCard(const puzzles::PuzzlesBySymbol& puzzles, int card) {
  for (const auto& [symbol, puzzle] : puzzles) {
    if (puzzle && puzzle->frame().card == card) return symbol;
  }
  return {};
}

std::vector<CardPiece> cardPieces(const puzzles::PuzzleDefinition& puzzle, const CardArea& area) {
  if (const auto* lock = dynamic_cast<const puzzles::DialLockDefinition*>(&puzzle)) {
    return dialPieces(*lock, area);
  }
  if (dynamic_cast<const puzzles::PressSequenceDefinition*>(&puzzle) != nullptr) {
    return sequencePieces(puzzle.solution(), area);
  }
  if (dynamic_cast<const puzzles::TokenSwapDefinition*>(&puzzle) != nullptr) {
    return boardPieces(puzzle.solution(), area);
  }
  if (const auto* board = dynamic_cast<const puzzles::PatternRoundsDefinition*>(&puzzle)) {
    return patternPieces(board->params(), area);
  }
  return {};
}

std::unique_ptr<display::Node> closeUpButtons(const display::ClipLibrary& library,
                                              std::string_view scene,
                                              const puzzles::PuzzleDefinition& puzzle,
                                              const CardArea& area) {
  const auto* lock = dynamic_cast<const puzzles::DialLockDefinition*>(&puzzle);
  if (lock == nullptr || lock->params().form != puzzles::DialForm::kButtoned) return nullptr;
  const int count = static_cast<int>(lock->params().target.size());
  if (count == 0 || count > kMostDialsInRow) return nullptr;
  const double columnWidth = area.width / count;
  const double bandTop = area.top + area.height * kDialShare;
  const double bandHeight = area.height - area.height * kDialShare;
  auto row = std::make_unique<display::Node>(kButtonRowName);
  for (int number = 1; number <= count; ++number) {
    const std::string button = std::string(scene) + "/" + numbered("s", number);
    const display::SpriteInfo* info = library.sprite(button);
    if (info == nullptr || info->width <= 0 || info->height <= 0) return nullptr;
    const double scale = std::min(
        {1.0, bandHeight * kButtonFill / info->height, columnWidth * kButtonFill / info->width});
    auto& sprite = row->emplaceChild<display::Sprite>(button, *info);
    sprite.setName(numbered("s", number));
    sprite.setScale(scale);
    // The picture's own centre goes to the column's centre.
    sprite.setPosition(
        area.left + (number - 0.5) * columnWidth - (info->ox + info->width / 2) * scale,
        bandTop + bandHeight / 2 - (info->oy + info->height / 2) * scale);
    sprite.setInputEnabled(false);
  }
  return row;
}

std::unique_ptr<display::Node> HintCardHolder::build(const display::ClipLibrary& library,
                                                     const std::vector<CardPiece>& pieces,
                                                     std::function<void()> onClose,
                                                     std::unique_ptr<display::Node> picture) {
  // The art's sheet places the frame and the close ring where they are drawn;
  // its other pieces are templates the card places itself.
  auto sheet = library.create(HintArt::kScene);
  if (!sheet || sheet->child(HintArt::kHolder) == nullptr ||
      sheet->child(HintArt::kClose) == nullptr) {
    spdlog::error("the hint art {} has no card holder", HintArt::kScene);
    return nullptr;
  }
  for (std::size_t i = 0; i < sheet->childCount(); ++i) {
    display::Node& part = *sheet->childAt(i);
    part.setVisible(part.name() == HintArt::kHolder || part.name() == HintArt::kClose);
  }
  auto holder = std::make_unique<display::Node>(kName);
  // The card stays up while the player goes on: the veil dims the level but
  // lets its taps through; only the card itself keeps them.
  holder->emplaceChild<display::Shape>(kStageRect, kVeil).setInputEnabled(false);
  display::Node& frame = holder->addChild(std::move(sheet));
  if (picture) holder->addChild(std::move(picture));
  for (const CardPiece& piece : pieces) {
    std::string name = std::string(HintArt::kScene) + "/" + piece.sprite;
    if (!piece.state.empty()) name += "@" + piece.state;
    const display::SpriteInfo* info = library.sprite(name);
    if (info == nullptr) {
      spdlog::warn("the hint art has no picture {}", name);
      continue;
    }
    auto& sprite = holder->emplaceChild<display::Sprite>(name, *info);
    sprite.setName(piece.sprite);
    sprite.setPosition(piece.x, piece.y);
    sprite.setScaleX(piece.scaleX);
    sprite.setScaleY(piece.scaleY);
    sprite.setInputEnabled(false);
  }
  display::Node* close = frame.child(HintArt::kClose);
  close->setHandCursor(true);
  close->on(display::EventType::Click, "close",
            [onClose = std::move(onClose)](display::Event&) { onClose(); });
  return holder;
}

}  // namespace pelverine::framework::hints
