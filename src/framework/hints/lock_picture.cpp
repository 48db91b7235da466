#include "framework/hints/lock_picture.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "framework/content/puzzle_clip.h"
#include "framework/content/puzzle_look.h"
#include "framework/puzzles/dial_lock.h"
#include "framework/puzzles/path_grid_puzzle.h"
#include "framework/puzzles/pattern_rounds_board.h"
#include "framework/puzzles/press_sequence_lock.h"
#include "framework/puzzles/token_board.h"
#include "framework/puzzles/token_swap_puzzle.h"
#include "platform/display/shape.h"
#include "platform/display/sprite.h"

namespace pelverine::framework::hints {
namespace {

constexpr const char* kBackdrop = "backdrop";
constexpr const char* kPictureName = "lock";
constexpr const char* kViewName = "view";
constexpr const char* kWindowName = "window";
constexpr const char* kMarksName = "marks";
constexpr const char* kMountName = "mount";
// The cut sits on the parchment like a picture on a mount: this much
// parchment shows round it, inside a thin dark line.
constexpr double kMount = 14;
constexpr double kMountLine = 3;
constexpr render::Color kMountColor{0.16f, 0.09f, 0.03f, 1};
// The stage a close-up is drawn on, which the cut never leaves.
constexpr render::Rect kStage{0, 0, 1280, 720};
// Room round the lock's moving parts, in scene units: the notch pips and
// glyphs the close-ups engrave beside their slots lie within it.
constexpr double kCutMargin = 44;
// A close-up is never blown up past this, so its pixels stay crisp enough.
constexpr double kMostCutScale = 2.2;
// A ring is this much wider than the part it rings, within these bounds (card units).
constexpr double kRingGrowth = 1.1;
constexpr double kRingPadding = 8;
constexpr double kLeastRing = 34;
constexpr double kMostRing = 96;
// The diameter of the ring piece's gold band as drawn, in stage units.
constexpr double kRingSize = 69;
// Two edges of a part's box closer than this are one edge (scene units).
constexpr double kSameEdge = 1.5;
// Move arrows run from cell middle to cell middle, cut short at both ends
// and shifted to the right of their way so that two opposite moves on one
// join lie side by side; each carries its pip badge at its middle. The shaft
// and head pieces' natural lengths, and the badge's pitch of pips (card units).
constexpr double kShaftLength = 60;
constexpr double kHeadLength = 24;
constexpr double kArrowStart = 0.16;  // of the way from a cell middle
constexpr double kArrowShift = 17;
constexpr double kDotPitch = 8;
// Badges that stand beside a part (a press's place in its sequence, a cell's
// rounds) lie this far apart (card units).
constexpr double kBadgePitch = 40;
// A badge counts at most this many pips.
constexpr int kMostPips = 9;
constexpr double kPi = 3.14159265358979323846;

struct Point {
  double x = 0;
  double y = 0;
};

// Where the set notch of a dial shows: a part that slides is ringed whole; a
// part that grows or shrinks from a fixed edge (a liquid level, a shutter, a
// needle on its hub) is ringed at the edge that moved.
struct Mark {
  Point at;
  double size = 0;  // scene units
};

Mark markOf(const render::Rect& rest, const render::Rect& set) {
  const auto along = [](double restLow, double restHigh, double low, double high) {
    const bool lowStays = std::abs(restLow - low) < kSameEdge;
    const bool highStays = std::abs(restHigh - high) < kSameEdge;
    if (lowStays && !highStays) return std::pair{high, true};
    if (highStays && !lowStays) return std::pair{low, true};
    return std::pair{(low + high) / 2, false};
  };
  const auto [x, edgeX] = along(rest.x, rest.x + rest.width, set.x, set.x + set.width);
  const auto [y, edgeY] = along(rest.y, rest.y + rest.height, set.y, set.y + set.height);
  // At a moving edge the ring takes the part's breadth across it.
  double size = std::max(set.width, set.height);
  if (edgeY && !edgeX) size = set.width;
  if (edgeX && !edgeY) size = set.height;
  return {{x, y}, size};
}

// Sends a clip child of `clip` to `step`; null when it is missing.
display::Clip* showStep(display::Clip& clip, const std::string& element, int step) {
  auto* part = dynamic_cast<display::Clip*>(clip.child(element));
  if (part != nullptr) part->gotoAndStop(step);
  return part;
}

render::Rect unite(const std::optional<render::Rect>& box, const render::Rect& more) {
  return box ? box->unite(more) : more;
}

// The lock's parts set to the solution, what they cover and where their marks go.
struct SetLock {
  std::optional<render::Rect> parts;
  std::vector<Mark> rings;
  std::vector<std::pair<Point, Point>> moves;  // token moves, cell middle to cell middle
  bool countMoves = true;                      // each move's arrow carries a badge with its number
  // Badges of pips beside a part (scene point), each shifted by whole badge
  // pitches (card units) from it.
  struct Badge {
    Point at;
    double dx = 0;
    double dy = 0;
    int count = 0;
  };
  std::vector<Badge> badges;
};

Point middleOf(const render::Rect& box) { return {box.x + box.width / 2, box.y + box.height / 2}; }

std::optional<SetLock> setDials(display::Clip& clip, const puzzles::DialLockDefinition& lock) {
  const puzzles::DialLock rules(lock.params());
  SetLock set;
  const auto& target = lock.params().target;
  for (int dial = 1; dial <= static_cast<int>(target.size()); ++dial) {
    const std::string element = rules.dialElement(dial);
    display::Clip* part = showStep(clip, element, 1);
    if (part == nullptr) return std::nullopt;
    const render::Rect rest = part->stageBounds();
    part->gotoAndStop(part->totalSteps());
    set.parts = unite(unite(set.parts, rest), part->stageBounds());
    part->gotoAndStop(target[static_cast<std::size_t>(dial - 1)]);
    const render::Rect shown = part->stageBounds();
    set.parts = unite(set.parts, shown);
    set.rings.push_back(markOf(rest, shown));
    // A buttoned dial's button carries the emblem that tells it apart.
    const std::string button = puzzles::numberedElement("s", dial);
    if (button != element) {
      if (display::Node* press = clip.child(button)) {
        set.parts = unite(set.parts, press->stageBounds());
      }
    }
  }
  return set;
}

std::optional<SetLock> setBoard(display::Clip& clip, const puzzles::TokenSwapDefinition& board) {
  const puzzles::TokenSwapParams& params = board.params();
  SetLock set;
  std::vector<Point> middles;
  for (int cell = 1; cell <= params.board.cells(); ++cell) {
    const int token = params.start.at(static_cast<std::size_t>(cell - 1));
    // The cell shows its start token, or the look of an empty cell.
    display::Clip* part =
        showStep(clip, content::tokenCellElement(cell), token == 0 ? params.emptyLook : token);
    if (part == nullptr) return std::nullopt;
    const render::Rect box = part->stageBounds();
    set.parts = unite(set.parts, box);
    middles.push_back({box.x + box.width / 2, box.y + box.height / 2});
  }
  // Two presses make a move: the token's cell, then where it goes (or the
  // neighbour it swaps with).
  const std::vector<puzzles::PointerInput> presses = board.solvingInputs();
  if (presses.empty()) return std::nullopt;
  for (std::size_t i = 0; i + 1 < presses.size(); i += 2) {
    const int from = puzzles::elementNumber(presses[i].element, "a");
    const int to = puzzles::elementNumber(presses[i + 1].element, "a");
    if (from < 1 || to < 1 || from > params.board.cells() || to > params.board.cells()) continue;
    set.moves.push_back({middles.at(static_cast<std::size_t>(from - 1)),
                         middles.at(static_cast<std::size_t>(to - 1))});
  }
  return set;
}

// An ordered pad: every button in view, those of the order ringed and joined
// by arrows from each to the next.
std::optional<SetLock> setPad(display::Clip& clip, const puzzles::PressSequenceDefinition& pad) {
  const puzzles::PressSequenceParams& params = pad.params();
  SetLock set;
  set.countMoves = false;
  std::vector<render::Rect> boxes;
  for (int button = 1; button <= params.buttons; ++button) {
    const std::string name = puzzles::numberedElement("s", button);
    if (params.lights) showStep(clip, name, 1);
    const display::Node* part = clip.child(name);
    if (part == nullptr) return std::nullopt;
    boxes.push_back(part->stageBounds());
    set.parts = unite(set.parts, boxes.back());
  }
  std::optional<Point> previous;
  for (const int button : params.sequence) {
    const render::Rect& box = boxes.at(static_cast<std::size_t>(button - 1));
    set.rings.push_back({middleOf(box), std::max(box.width, box.height)});
    if (previous) set.moves.push_back({*previous, middleOf(box)});
    previous = middleOf(box);
  }
  return set;
}

// A press lock's buttons at rest, each carrying the places of its presses
// in the sequence as badges of pips in a row under it; a sequence longer
// than a badge counts has no picture.
std::optional<SetLock> setPresses(display::Clip& clip, const puzzles::PressSequenceParams& lock) {
  SetLock set;
  std::vector<render::Rect> boxes;
  for (int button = 1; button <= lock.buttons; ++button) {
    const std::string name = puzzles::numberedElement("s", button);
    display::Node* part = clip.child(name);
    if (part == nullptr) return std::nullopt;
    showStep(clip, name, 1);  // a button with looks shows its first
    boxes.push_back(part->stageBounds());
  }
  const std::vector<int>& sequence = lock.sequence;
  if (sequence.empty()) return std::nullopt;
  for (const int button : sequence) {
    set.parts = unite(set.parts, boxes.at(static_cast<std::size_t>(button - 1)));
  }
  if (static_cast<int>(sequence.size()) > kMostPips) return std::nullopt;
  std::vector<int> presses(boxes.size(), 0);
  for (const int button : sequence) ++presses.at(static_cast<std::size_t>(button - 1));
  std::vector<int> placed(boxes.size(), 0);
  for (std::size_t i = 0; i < sequence.size(); ++i) {
    const auto button = static_cast<std::size_t>(sequence[i] - 1);
    const render::Rect& box = boxes.at(button);
    const double along = placed[button]++ - (presses[button] - 1) / 2.0;
    set.badges.push_back(
        {{box.x + box.width / 2, box.y + box.height}, along, 0.5, static_cast<int>(i) + 1});
  }
  return set;
}

// A pattern board's switches at rest: each cell carries a badge of k pips for
// every round k that asks for it, round k's always at the same corner of the
// cell, and each round's lamp carries its badge too.
std::optional<SetLock> setRounds(display::Clip& clip, const puzzles::PatternRoundsParams& board) {
  SetLock set;
  if (static_cast<int>(board.rounds.size()) > kMostPips) return std::nullopt;
  std::vector<render::Rect> cells;
  for (int cell = 1; cell <= board.cells; ++cell) {
    display::Clip* part = showStep(clip, puzzles::numberedElement("s", cell), 1);
    if (part == nullptr) return std::nullopt;
    cells.push_back(part->stageBounds());
    set.parts = unite(set.parts, cells.back());
  }
  // Round k's corner: left, right, then the row below, two to a row.
  const auto corner = [](std::size_t round) {
    return std::pair{round % 2 == 0 ? -0.5 : 0.5, static_cast<double>(round / 2) - 0.5};
  };
  for (std::size_t round = 0; round < board.rounds.size(); ++round) {
    const auto [dx, dy] = corner(round);
    const int count = static_cast<int>(round) + 1;
    for (const int cell : board.rounds[round].cells) {
      set.badges.push_back({middleOf(cells.at(static_cast<std::size_t>(cell - 1))), dx, dy, count});
    }
    if (display::Node* lamp = clip.child(board.rounds[round].lamp)) {
      const render::Rect box = lamp->stageBounds();
      set.parts = unite(set.parts, box);
      set.badges.push_back({{box.x + box.width / 2, box.y + box.height}, 0, 0.5, count});
    }
  }
  return set;
}

// A path grid with the solution's paths drawn in their colours.
std::optional<SetLock> setPaths(display::Clip& clip, const puzzles::PathGridDefinition& grid) {
  SetLock set;
  const std::vector<int> looks = grid.solution();
  for (std::size_t cell = 0; cell < looks.size(); ++cell) {
    display::Clip* part =
        showStep(clip, content::tokenCellElement(static_cast<int>(cell) + 1), looks[cell]);
    if (part == nullptr) return std::nullopt;
    set.parts = unite(set.parts, part->stageBounds());
  }
  return set;
}

// The cut: the parts with their margin, grown to the area's shape and kept on the stage.
render::Rect cutAround(render::Rect parts, const CardArea& area) {
  parts = {parts.x - kCutMargin, parts.y - kCutMargin, parts.width + 2 * kCutMargin,
           parts.height + 2 * kCutMargin};
  const double aspect = area.width / area.height;
  double width = std::max({parts.width, parts.height * aspect, area.width / kMostCutScale});
  double height = width / aspect;
  width = std::min(width, kStage.width);
  height = std::min(height, kStage.height);
  const double middleX = parts.x + parts.width / 2;
  const double middleY = parts.y + parts.height / 2;
  const double left = std::clamp(middleX - width / 2, kStage.x, kStage.x + kStage.width - width);
  const double top = std::clamp(middleY - height / 2, kStage.y, kStage.y + kStage.height - height);
  return {left, top, width, height};
}

// A piece of the hint art on the card; null (logged) when the art lacks it.
display::Sprite* addPiece(const display::ClipLibrary& library, display::Node& parent,
                          const char* piece, double x, double y, double scale = 1) {
  const std::string name = std::string(HintArt::kScene) + "/" + piece;
  const display::SpriteInfo* info = library.sprite(name);
  if (info == nullptr) {
    spdlog::warn("the hint art has no picture {}", name);
    return nullptr;
  }
  auto& sprite = parent.emplaceChild<display::Sprite>(name, *info);
  sprite.setName(piece);
  sprite.setPosition(x, y);
  sprite.setScale(scale);
  sprite.setInputEnabled(false);
  return &sprite;
}

// The pips of a badge for `count`, on a three by three grid as dice show them.
std::vector<std::pair<int, int>> pipsOf(int count) {
  static constexpr std::array<std::array<int, 9>, 10> kGrids{{
      {},
      {0, 0, 0, 0, 1, 0, 0, 0, 0},
      {1, 0, 0, 0, 0, 0, 0, 0, 1},
      {1, 0, 0, 0, 1, 0, 0, 0, 1},
      {1, 0, 1, 0, 0, 0, 1, 0, 1},
      {1, 0, 1, 0, 1, 0, 1, 0, 1},
      {1, 0, 1, 1, 0, 1, 1, 0, 1},
      {1, 0, 1, 1, 1, 1, 1, 0, 1},
      {1, 1, 1, 1, 0, 1, 1, 1, 1},
      {1, 1, 1, 1, 1, 1, 1, 1, 1},
  }};
  std::vector<std::pair<int, int>> pips;
  if (count < 1 || count >= static_cast<int>(kGrids.size())) return pips;
  for (int i = 0; i < 9; ++i) {
    if (kGrids[static_cast<std::size_t>(count)][static_cast<std::size_t>(i)] != 0) {
      pips.push_back({i % 3 - 1, i / 3 - 1});
    }
  }
  return pips;
}

// Move `number` (0: uncounted) from `from` to `to` (card units): an arrow shifted to the
// right of its way, its badge of pips on it.
void drawBadge(const display::ClipLibrary& library, display::Node& marks, int count, Point at) {
  addPiece(library, marks, HintArt::kBadge, at.x, at.y);
  for (const auto& [column, row] : pipsOf(count)) {
    addPiece(library, marks, HintArt::kDot, at.x + column * kDotPitch, at.y + row * kDotPitch);
  }
}

// Move `number` from `from` to `to` (card units): an arrow shifted to the
// right of its way, with its badge of pips on it unless `number` is 0.
void drawMove(const display::ClipLibrary& library, display::Node& marks, int number, Point from,
              Point to) {
  const double dx = to.x - from.x;
  const double dy = to.y - from.y;
  const double length = std::hypot(dx, dy);
  if (length <= 0) return;
  const double ux = dx / length;
  const double uy = dy / length;
  // The right of the way, on a stage whose y grows downwards.
  const double sx = -uy;
  const double sy = ux;
  const Point tail{from.x + ux * length * kArrowStart + sx * kArrowShift,
                   from.y + uy * length * kArrowStart + sy * kArrowShift};
  const double span = length * (1 - 2 * kArrowStart);
  const double degrees = std::atan2(dy, dx) * 180 / kPi;
  const double shaft = std::max(0.0, span - kHeadLength);
  if (display::Sprite* piece = addPiece(library, marks, HintArt::kShaft, tail.x, tail.y)) {
    piece->setScaleX(shaft / kShaftLength);
    piece->setRotation(degrees);
  }
  if (display::Sprite* piece =
          addPiece(library, marks, HintArt::kHead, tail.x + ux * shaft, tail.y + uy * shaft)) {
    piece->setRotation(degrees);
  }
  if (number == 0) return;  // an uncounted move: the arrows' chain tells the order
  drawBadge(library, marks, number,
            {from.x + dx / 2 + sx * kArrowShift, from.y + dy / 2 + sy * kArrowShift});
}

}  // namespace

std::unique_ptr<display::Node> lockPicture(const display::ClipLibrary& library,
                                           std::string_view scene, std::string_view name,
                                           const puzzles::PuzzleDefinition& puzzle,
                                           const CardArea& parchment) {
  const CardArea area{parchment.left + kMount, parchment.top + kMount, parchment.width - 2 * kMount,
                      parchment.height - 2 * kMount};
  const display::ClipDef* sceneDef = library.symbol(scene);
  if (sceneDef == nullptr) return nullptr;
  const display::ChildDef* clipDef = nullptr;
  const display::ChildDef* backdrop = nullptr;
  for (const display::ChildDef& child : sceneDef->children) {
    if (content::puzzleOfChild(child) == name) clipDef = &child;
    if (child.name == kBackdrop && child.content == display::ChildDef::Content::Sprite) {
      backdrop = &child;
    }
  }
  if (clipDef == nullptr) return nullptr;

  // The view holds the close-up's own pictures in scene units; only the
  // lock's clip is built, so no hotspot or behaviour of the scene comes along.
  auto view = std::make_unique<display::Node>(kViewName);
  if (backdrop != nullptr) {
    if (const display::SpriteInfo* info = library.sprite(backdrop->sprite)) {
      const display::KeyValues at = backdrop->valuesAt(1);
      auto& sprite = view->emplaceChild<display::Sprite>(backdrop->sprite, *info);
      sprite.setPosition(at.x.value_or(0), at.y.value_or(0));
    }
  }
  std::unique_ptr<display::Clip> made = library.create(clipDef->symbol);
  if (!made) return nullptr;
  display::Clip& clip = static_cast<display::Clip&>(view->addChild(std::move(made)));
  const display::KeyValues at = clipDef->valuesAt(1);
  clip.setPosition(at.x.value_or(0), at.y.value_or(0));
  clip.gotoAndStop(content::firstPuzzleStep(clip.def(), name) + puzzle.frame().puzzleStep() - 1);

  std::optional<SetLock> set;
  if (const auto* dials = dynamic_cast<const puzzles::DialLockDefinition*>(&puzzle)) {
    set = setDials(clip, *dials);
  } else if (const auto* board = dynamic_cast<const puzzles::TokenSwapDefinition*>(&puzzle)) {
    set = setBoard(clip, *board);
  } else if (const auto* pad = dynamic_cast<const puzzles::PressSequenceDefinition*>(&puzzle);
             pad != nullptr && pad->kind() == "OrderedPressPad") {
    set = setPad(clip, *pad);
  } else if (const auto* presses = dynamic_cast<const puzzles::PressSequenceDefinition*>(&puzzle)) {
    set = setPresses(clip, presses->params());
  } else if (const auto* rounds = dynamic_cast<const puzzles::PatternRoundsDefinition*>(&puzzle)) {
    set = setRounds(clip, rounds->params());
  } else if (const auto* paths = dynamic_cast<const puzzles::PathGridDefinition*>(&puzzle)) {
    set = setPaths(clip, *paths);
  }
  if (!set || !set->parts) return nullptr;
  view->setInputEnabled(false);

  const render::Rect cut = cutAround(*set->parts, area);
  const double scale = area.width / cut.width;
  view->setScale(scale);
  view->setPosition(area.left - cut.x * scale, area.top - cut.y * scale);
  const auto onCard = [&](Point scenePoint) {
    return Point{area.left + (scenePoint.x - cut.x) * scale,
                 area.top + (scenePoint.y - cut.y) * scale};
  };

  auto picture = std::make_unique<display::Node>(kPictureName);
  picture
      ->emplaceChild<display::Shape>(
          render::Rect{area.left - kMountLine, area.top - kMountLine, area.width + 2 * kMountLine,
                       area.height + 2 * kMountLine},
          kMountColor)
      .setName(kMountName);
  auto& window = picture->emplaceChild<display::Shape>(
      render::Rect{area.left, area.top, area.width, area.height}, render::Color{0, 0, 0, 1});
  window.setName(kWindowName);
  display::Node& shown = picture->addChild(std::move(view));
  shown.setMask(&window);
  auto& marks = picture->emplaceChild<display::Node>(kMarksName);
  for (const Mark& ring : set->rings) {
    const Point middle = onCard(ring.at);
    const double size =
        std::clamp(ring.size * scale * kRingGrowth + kRingPadding, kLeastRing, kMostRing);
    addPiece(library, marks, HintArt::kRing, middle.x, middle.y, size / kRingSize);
  }
  int number = 0;
  for (const auto& [from, to] : set->moves) {
    ++number;
    drawMove(library, marks, set->countMoves ? number : 0, onCard(from), onCard(to));
  }
  for (const SetLock::Badge& badge : set->badges) {
    const Point beside = onCard(badge.at);
    drawBadge(library, marks, badge.count,
              {beside.x + badge.dx * kBadgePitch, beside.y + badge.dy * kBadgePitch});
  }
  picture->setInputEnabled(false);
  return picture;
}

}  // namespace pelverine::framework::hints
