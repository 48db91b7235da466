#include "framework/hints/lock_picture.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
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
// The diameter of the ring piece's gold band as drawn, in stage units, and
// how far its dark rim reaches past the band.
constexpr double kRingSize = 69;
constexpr double kRingRim = 4;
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
// An ordered pad's arrow that would run over a button it does not join goes
// round the buttons instead: out of its ring, along a lane beside them and
// into the next ring. The first lane lies this far beyond the buttons, the
// next ones a pitch further out (less where the card has no room for it);
// the legs stand off a ring's middle by a base and a step per lane (less
// where the ring is too small for it), the outer lanes' legs nearest the
// middle, so that nested detours never cross (card units; the farthest leg
// as a share of the ring's radius). Up to kMostSidedDetours detours are
// sided by trying every way.
constexpr double kShaftHalf = 6;
constexpr double kCoreHalf = 10.0 / 3;
constexpr double kLaneGap = 34;
constexpr double kLanePitch = 28;
constexpr double kLeastLanePitch = 14;
constexpr double kLegBase = 8;
constexpr double kLegStep = 16;
constexpr double kMostLegOff = 0.85;
constexpr std::size_t kMostSidedDetours = 12;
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
  // An ordered pad's buttons, each as the mark of its ring, and the order
  // they are pressed in (indices into them): arrows join them in turn.
  std::vector<Mark> buttons;
  std::vector<std::size_t> order;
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
  for (int button = 1; button <= params.buttons; ++button) {
    const std::string name = puzzles::numberedElement("s", button);
    if (params.lights) showStep(clip, name, 1);
    const display::Node* part = clip.child(name);
    if (part == nullptr) return std::nullopt;
    const render::Rect box = part->stageBounds();
    set.buttons.push_back({middleOf(box), std::max(box.width, box.height)});
    set.parts = unite(set.parts, box);
  }
  for (const int button : params.sequence) {
    const auto index = static_cast<std::size_t>(button - 1);
    set.rings.push_back(set.buttons.at(index));
    set.order.push_back(index);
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
    const std::size_t row = round / 2;
    return std::pair{round % 2 == 0 ? -0.5 : 0.5, static_cast<double>(row) - 0.5};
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

// A ring's breadth on the card for a mark of `size` scene units drawn at `scale`.
double ringBreadth(double size, double scale) {
  return std::clamp(size * scale * kRingGrowth + kRingPadding, kLeastRing, kMostRing);
}

double dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }

// How far `point` lies from the segment from `a` to `b`.
double distanceToSegment(Point point, Point a, Point b) {
  const Point way{b.x - a.x, b.y - a.y};
  const double length2 = dot(way, way);
  double along = 0;
  if (length2 > 0) along = std::clamp(dot({point.x - a.x, point.y - a.y}, way) / length2, 0.0, 1.0);
  return std::hypot(point.x - a.x - way.x * along, point.y - a.y - way.y * along);
}

// A bar of `piece` (natural length `natural`) from `from` to `to`, run on
// `before` past its start and `after` past its end.
void addBar(const display::ClipLibrary& library, display::Node& marks, const char* piece,
            double natural, Point from, Point to, double before, double after) {
  const double length = std::hypot(to.x - from.x, to.y - from.y);
  if (length <= 0) return;
  const double ux = (to.x - from.x) / length;
  const double uy = (to.y - from.y) / length;
  if (display::Sprite* bar =
          addPiece(library, marks, piece, from.x - ux * before, from.y - uy * before)) {
    bar->setScaleX((length + before + after) / natural);
    bar->setRotation(std::atan2(uy, ux) * 180 / kPi);
  }
}

// An arrow along the corners of `path` (card units), its head at the last.
void drawBentArrow(const display::ClipLibrary& library, display::Node& marks,
                   std::vector<Point> path) {
  if (path.size() < 2) return;
  Point& end = path.back();
  const Point& last = path[path.size() - 2];
  const double length = std::hypot(end.x - last.x, end.y - last.y);
  if (length <= 0) return;
  const Point way{(end.x - last.x) / length, (end.y - last.y) / length};
  const Point tip = end;
  end = {tip.x - way.x * std::min(kHeadLength, length),
         tip.y - way.y * std::min(kHeadLength, length)};
  // The dark rims first, each run on over its joins, then the gold over the
  // joins, so the band turns its corners unbroken.
  const auto bars = [&](const char* piece, double half) {
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
      addBar(library, marks, piece, kShaftLength, path[i], path[i + 1], i > 0 ? half : 0,
             i + 2 < path.size() ? half : 0);
    }
  };
  bars(HintArt::kShaft, kShaftHalf);
  if (path.size() > 2) bars(HintArt::kCore, kCoreHalf);
  if (display::Sprite* head = addPiece(library, marks, HintArt::kHead, end.x, end.y)) {
    head->setRotation(std::atan2(way.y, way.x) * 180 / kPi);
  }
}

// A button of a pad on the card: its middle and the radius of its ring.
struct Button {
  Point at;
  double radius = 0;
};

// An arrow that goes round: which move, the stretch it spans along the
// buttons' row, the side it keeps to and its lane there (1 nearest).
struct Detour {
  std::size_t move = 0;
  double low = 0;
  double high = 0;
  int side = 1;
  int lane = 1;
};

constexpr double kSameSpot = 1e-6;

// Lanes for the detours as sided: on each side, from the shortest stretch
// up, each detour takes the lane past every one it overlaps; returns the
// count of lanes on the + and the - side.
std::pair<int, int> layLanes(std::vector<Detour>& detours) {
  std::vector<std::size_t> byStretch(detours.size());
  for (std::size_t i = 0; i < detours.size(); ++i) byStretch[i] = i;
  std::stable_sort(byStretch.begin(), byStretch.end(), [&](std::size_t a, std::size_t b) {
    return detours[a].high - detours[a].low < detours[b].high - detours[b].low;
  });
  std::pair<int, int> lanes{0, 0};
  for (std::size_t placed = 0; placed < byStretch.size(); ++placed) {
    Detour& detour = detours[byStretch[placed]];
    detour.lane = 1;
    for (std::size_t before = 0; before < placed; ++before) {
      const Detour& other = detours[byStretch[before]];
      if (other.side != detour.side) continue;
      if (std::min(other.high, detour.high) - std::max(other.low, detour.low) > kSameSpot) {
        detour.lane = std::max(detour.lane, other.lane + 1);
      }
    }
    int& count = detour.side > 0 ? lanes.first : lanes.second;
    count = std::max(count, detour.lane);
  }
  return lanes;
}

// Two detours on one side whose stretches interleave must cross.
int crossings(const std::vector<Detour>& detours) {
  int count = 0;
  for (std::size_t a = 0; a < detours.size(); ++a) {
    for (std::size_t b = a + 1; b < detours.size(); ++b) {
      if (detours[a].side != detours[b].side) continue;
      const Detour& first = detours[a].low < detours[b].low ? detours[a] : detours[b];
      const Detour& second = detours[a].low < detours[b].low ? detours[b] : detours[a];
      if (second.low > first.low + kSameSpot && second.low < first.high - kSameSpot &&
          second.high > first.high + kSameSpot) {
        ++count;
      }
    }
  }
  return count;
}

// Sides the detours so that as few cross as can be, then with the fewest
// lanes; past kMostSidedDetours they take turns.
void sideDetours(std::vector<Detour>& detours) {
  if (detours.size() > kMostSidedDetours) {
    for (std::size_t i = 0; i < detours.size(); ++i) detours[i].side = i % 2 == 0 ? 1 : -1;
    layLanes(detours);
    return;
  }
  std::optional<std::pair<int, int>> best;
  std::uint32_t bestSides = 0;
  for (std::uint32_t sides = 0; sides < (1U << detours.size()); ++sides) {
    for (std::size_t i = 0; i < detours.size(); ++i) {
      detours[i].side = (sides >> i & 1U) != 0 ? -1 : 1;
    }
    const auto [plus, minus] = layLanes(detours);
    const std::pair<int, int> cost{crossings(detours), plus + minus};
    if (!best || cost < *best) {
      best = cost;
      bestSides = sides;
    }
  }
  for (std::size_t i = 0; i < detours.size(); ++i) {
    detours[i].side = (bestSides >> i & 1U) != 0 ? -1 : 1;
  }
  layLanes(detours);
}

// The arrows of an ordered pad on the card: straight from ring to ring where
// that runs over no other button, else round the buttons in lanes inside
// `window`.
void drawPadArrows(const display::ClipLibrary& library, display::Node& marks,
                   const std::vector<Button>& buttons, const std::vector<std::size_t>& order,
                   const CardArea& window) {
  const auto blocked = [&](std::size_t from, std::size_t to) {
    for (std::size_t other = 0; other < buttons.size(); ++other) {
      if (other == from || other == to) continue;
      if (distanceToSegment(buttons[other].at, buttons[from].at, buttons[to].at) <
          buttons[other].radius + kShaftHalf) {
        return true;
      }
    }
    return false;
  };
  std::vector<std::size_t> routed;
  for (std::size_t move = 0; move + 1 < order.size(); ++move) {
    if (blocked(order[move], order[move + 1])) {
      routed.push_back(move);
    } else {
      const Point from = buttons[order[move]].at;
      drawMove(library, marks, 0, from, buttons[order[move + 1]].at);
    }
  }
  if (routed.empty()) return;

  // The row runs along the first detour's way, left to right (or downwards);
  // its sides are the two ways across it.
  const Point first = buttons[order[routed.front()]].at;
  const Point second = buttons[order[routed.front() + 1]].at;
  const double span = std::hypot(second.x - first.x, second.y - first.y);
  if (span <= 0) return;
  Point along{(second.x - first.x) / span, (second.y - first.y) / span};
  if (along.x < -kSameSpot || (std::abs(along.x) <= kSameSpot && along.y < 0)) {
    along = {-along.x, -along.y};
  }
  const Point across{-along.y, along.x};

  std::vector<Detour> detours;
  for (const std::size_t move : routed) {
    const double from = dot(buttons[order[move]].at, along);
    const double to = dot(buttons[order[move + 1]].at, along);
    detours.push_back({move, std::min(from, to), std::max(from, to)});
  }
  sideDetours(detours);

  // How far beyond the buttons each side reaches, and how much of the
  // window lies past that; the side with more lanes takes the roomier.
  const auto reach = [&](int side) {
    double most = -1e300;
    for (const Button& button : buttons) {
      most = std::max(most, side * dot(button.at, across) + button.radius);
    }
    return most;
  };
  const auto room = [&](int side) {
    double most = -1e300;
    for (const Point corner :
         {Point{window.left, window.top}, Point{window.left + window.width, window.top},
          Point{window.left, window.top + window.height},
          Point{window.left + window.width, window.top + window.height}}) {
      most = std::max(most, side * dot(corner, across));
    }
    return most - reach(side);
  };
  auto lanes = [&] {
    std::pair<int, int> count{0, 0};
    for (const Detour& detour : detours) {
      int& side = detour.side > 0 ? count.first : count.second;
      side = std::max(side, detour.lane);
    }
    return count;
  }();
  if ((lanes.first > lanes.second) != (room(1) >= room(-1)) && lanes.first != lanes.second) {
    for (Detour& detour : detours) detour.side = -detour.side;
    std::swap(lanes.first, lanes.second);
  }
  const auto pitch = [&](int side) {
    const int count = side > 0 ? lanes.first : lanes.second;
    if (count < 2) return kLanePitch;
    return std::clamp((room(side) - kLaneGap - kShaftHalf) / (count - 1), kLeastLanePitch,
                      kLanePitch);
  };

  for (const Detour& detour : detours) {
    const int count = detour.side > 0 ? lanes.first : lanes.second;
    const double lane = reach(detour.side) + kLaneGap + (detour.lane - 1) * pitch(detour.side);
    const auto point = [&](double a, double b) {
      return Point{along.x * a + across.x * b, along.y * a + across.y * b};
    };
    // A leg at each end: on the side of the ring facing the other end.
    const auto leg = [&](std::size_t button, std::size_t other) {
      const Button& ring = buttons[button];
      const double here = dot(ring.at, along);
      const double toward = dot(buttons[other].at, along) >= here ? 1 : -1;
      const double step =
          count < 2 ? 0 : std::min(kLegStep, (ring.radius * kMostLegOff - kLegBase) / (count - 1));
      const double off = (kLegBase + (count - detour.lane) * step) * toward;
      const double rise = std::sqrt(ring.radius * ring.radius - off * off);
      return std::pair{point(here + off, dot(ring.at, across) + detour.side * rise),
                       point(here + off, detour.side * lane)};
    };
    const std::size_t from = order[detour.move];
    const std::size_t to = order[detour.move + 1];
    const auto [start, out] = leg(from, to);
    const auto [end, in] = leg(to, from);
    drawBentArrow(library, marks, {start, out, in, end});
  }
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
    const double size = ringBreadth(ring.size, scale);
    addPiece(library, marks, HintArt::kRing, middle.x, middle.y, size / kRingSize);
  }
  if (!set->order.empty()) {
    std::vector<Button> buttons;
    for (const Mark& button : set->buttons) {
      buttons.push_back({onCard(button.at), ringBreadth(button.size, scale) / 2 + kRingRim});
    }
    drawPadArrows(library, marks, buttons, set->order, area);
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
