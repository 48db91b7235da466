#include "framework/hints/display_hint_view.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "framework/hints/lock_picture.h"
#include "platform/display/sprite.h"

namespace pelverine::framework::hints {
namespace {

// A warm halo, wide enough to read on a small hotspot.
constexpr float kGlowRadius = 18.0f;
constexpr float kGlowStrength = 1.6f;
// The halo breathes in and out once a second, a little larger and brighter at its peak.
constexpr std::int64_t kBreathMs = 500;
constexpr double kPulseScale = 0.08;
constexpr double kPulseAlpha = 0.25;
// The halo's natural width, in stage units, and the widest a hotspot stretches it.
constexpr double kHaloSize = 186;
constexpr double kMostHaloScale = 1.6;
constexpr double kLeastHaloScale = 0.6;

display::Node* findDeep(display::Node& root, std::string_view name) {
  if (root.name() == name) return &root;
  for (std::size_t i = 0; i < root.childCount(); ++i) {
    if (display::Node* found = findDeep(*root.childAt(i), name)) return found;
  }
  return nullptr;
}

// Whether `node` and every parent up to `scene` are visible.
bool shownIn(const display::Node& node, const display::Node& scene) {
  for (const display::Node* at = &node; at != nullptr && at != &scene; at = at->parent()) {
    if (!at->visible()) return false;
  }
  return true;
}

std::pair<double, double> centreOf(const display::Node& node) {
  const render::Rect box = node.stageBounds();
  return {box.x + box.width / 2, box.y + box.height / 2};
}

}  // namespace

DisplayHintView::DisplayHintView(LevelController& controller, InventoryView& inventory,
                                 const rules::LevelRules* rules, DisplayHintArt art)
    : controller_(controller), inventory_(inventory), rules_(rules), art_(std::move(art)) {
  // The strip may outlive the view, or the view the strip: the strip's call
  // checks that the view is still there and the view never calls the strip
  // once it goes.
  inventory_.setPageTurned([this, alive = std::weak_ptr<bool>(alive_)] {
    if (alive.lock()) pageTurned();
  });
}

// Only the pictures go: the level around the view may already be gone.
DisplayHintView::~DisplayHintView() {
  hideMarkers();
  removeCard();
}

void DisplayHintView::hideMarkers() {
  for (display::NodeRef& ref : glowing_) {
    if (display::Node* node = ref.get()) node->setGlow(std::nullopt);
  }
  glowing_.clear();
  for (Halo& halo : halos_) {
    if (display::Node* node = halo.node.get()) node->destroy();
  }
  halos_.clear();
  for (display::NodeRef& bead : trail_) {
    if (display::Node* node = bead.get()) node->destroy();
  }
  trail_.clear();
  pendingItem_.reset();
  handDone();
}

void DisplayHintView::closeInspect() { controller_.show(controller_.lastFrame()); }

void DisplayHintView::showScene(std::string_view label) { controller_.show(label); }

std::vector<std::string> DisplayHintView::markerNames(
    const std::map<int, std::vector<std::string>>* table, int marker,
    std::vector<std::string> fallback) const {
  std::vector<std::string> names;
  if (table != nullptr) {
    if (const auto found = table->find(marker); found != table->end()) names = found->second;
  }
  names.insert(names.end(), fallback.begin(), fallback.end());
  return names;
}

void DisplayHintView::markScene(int marker) {
  const std::string n = std::to_string(marker);
  const auto names = markerNames(rules_ != nullptr ? &rules_->sceneMarkers : nullptr, marker,
                                 {"zoom" + n, "zom" + n});
  if (glowOn(names)) controller_.playSound(kGlowSound);
}

void DisplayHintView::markNav(int marker) {
  const auto names = markerNames(rules_ != nullptr ? &rules_->navMarkers : nullptr, marker,
                                 {kNavPrefix + std::to_string(marker)});
  if (glowOn(names)) controller_.playSound(kGlowSound);
}

void DisplayHintView::markLeave() {
  if (glowOn({std::string(kLeaveElements[0]), std::string(kLeaveElements[1])})) {
    controller_.playSound(kGlowSound);
  }
}

void DisplayHintView::showCard(int card) {
  const puzzles::PuzzleDefinition* puzzle =
      art_.puzzles != nullptr ? puzzleOfCard(*art_.puzzles, card) : nullptr;
  if (art_.library == nullptr || puzzle == nullptr) {
    spdlog::warn("no hint card {} in {}", card, controller_.currentLabel());
    return;
  }
  removeCard();
  // Asked for in the lock's own view, the card shows that lock cut from it
  // with the solution set; elsewhere, and for a sequence of presses, the
  // solution is laid out in pieces of the hint art (a buttoned lock's
  // buttons still come from the view when it has them).
  const std::string scene = controller_.currentLabel();
  std::unique_ptr<display::Node> picture =
      lockPicture(*art_.library, scene, puzzleNameOfCard(*art_.puzzles, card), *puzzle);
  std::vector<CardPiece> pieces;
  if (!picture) {
    pieces = cardPieces(*puzzle);
    picture = closeUpButtons(*art_.library, scene, *puzzle);
  }
  auto holder = HintCardHolder::build(
      *art_.library, pieces, [this] { closeCard(); }, std::move(picture));
  if (!holder) return;
  card_ = overlay().addChild(std::move(holder)).ref();
  cardNumber_ = card;
}

void DisplayHintView::closeCard() {
  if (removeCard()) controller_.playSound(kCloseSound);
}

bool DisplayHintView::removeCard() {
  display::Node* shown = card_.get();
  card_ = {};
  if (shown == nullptr) return false;
  shown->destroy();
  return true;
}

void DisplayHintView::markItem(int icon, std::optional<int> path, bool pathEnd) {
  const auto slot = controller_.slotOf(icon);
  if (!slot || *slot < 1 || *slot > kSlotCount) return;
  handDone();
  // Its page is not shown: the arrow that leads there glows until it is.
  if (display::Node* arrow = inventory_.arrowTowards(*slot)) {
    glow(*arrow, HintArt::kSlotGlow);
    pendingItem_ = PendingItem{icon, path, pathEnd};
    return;
  }
  display::Node* node = inventory_.slotNode(*slot);
  if (node == nullptr) return;
  glow(*node, HintArt::kSlotGlow);
  slotGlow_ = node->ref();
  if (!halos_.empty()) slotHalo_ = halos_.back().node;
  if (!path) return;
  controller_.playSound(kPathSound);
  // A drag path runs straight from the slot to its point in the level's
  // table, else to the middle of the element the item is dropped on (else
  // the stage's); its steps need no picture of their own.
  const std::pair<double, double> from = centreOf(*node);
  const rules::PathPoint* point = nullptr;
  if (rules_ != nullptr) {
    if (const auto found = rules_->pathPoints.find(*path); found != rules_->pathPoints.end()) {
      point = &found->second;
    }
  }
  const std::pair<double, double> to = point != nullptr
                                           ? std::pair{point->x, point->y}
                                           : dropPoint(icon).value_or(std::pair{640.0, 360.0});
  layTrail(from, to);
  if (pathEnd) {
    if (display::Node* end = addArt(HintArt::kRing, to.first, to.second)) {
      trail_.push_back(end->ref());
    }
  }
  display::Node* hand = addArt(HintArt::kHand, from.first, from.second);
  if (hand == nullptr) return;
  hand_ = hand->ref();
  handTo_ = to;
  if (art_.tweener != nullptr) {
    std::function<void()> arrived;
    if (handEndsItself_) arrived = [this] { handDone(); };
    handMove_ = art_.tweener->to(*hand, {.x = to.first, .y = to.second}, kHandTravelMs,
                                 display::Ease::EaseInOut, std::move(arrived));
  }
}

void DisplayHintView::handDone() {
  handMove_.cancel();
  if (display::Node* hand = hand_.get()) hand->destroy();
  hand_ = {};
  // The hand's travel over, the item's slot stops glowing too; the trail
  // stays until the hints are hidden.
  if (display::Node* slot = slotGlow_.get()) {
    slot->setGlow(std::nullopt);
    std::erase_if(glowing_, [slot](const display::NodeRef& ref) { return ref.get() == slot; });
  }
  if (display::Node* halo = slotHalo_.get()) halo->destroy();
  slotGlow_ = {};
  slotHalo_ = {};
}

void DisplayHintView::pageTurned() {
  if (!pendingItem_) return;
  const PendingItem pending = *pendingItem_;
  const auto slot = controller_.slotOf(pending.icon);
  if (slot && inventory_.arrowTowards(*slot) != nullptr) return;  // not there yet
  hideMarkers();
  if (!slot) return;
  // The button's flight that would have put the hand away is long over: this
  // hand goes when it arrives.
  handEndsItself_ = true;
  markItem(pending.icon, pending.path, pending.pathEnd);
  handEndsItself_ = false;
}

void DisplayHintView::layTrail(std::pair<double, double> from, std::pair<double, double> to) {
  const double dx = to.first - from.first;
  const double dy = to.second - from.second;
  const int beads = static_cast<int>(std::hypot(dx, dy) / kTrailSpacing);
  // The first bead sits clear of the slot and the last short of the target,
  // where the slot's halo and the hand are.
  for (int bead = 1; bead < beads; ++bead) {
    const double along = static_cast<double>(bead) / beads;
    if (display::Node* art =
            addArt(HintArt::kTrail, from.first + dx * along, from.second + dy * along)) {
      trail_.push_back(art->ref());
    }
  }
}

std::vector<display::Node*> DisplayHintView::pointedAt() const {
  std::vector<display::Node*> shown;
  for (const display::NodeRef& ref : glowing_) {
    if (display::Node* node = ref.get()) shown.push_back(node);
  }
  return shown;
}

std::optional<std::pair<double, double>> DisplayHintView::handTarget() const {
  if (hand_.get() == nullptr) return std::nullopt;
  return handTo_;
}

bool DisplayHintView::glowOn(const std::vector<std::string>& names) {
  display::Node* scene = controller_.sceneNode();
  if (scene == nullptr) return false;
  // Of the elements a marker names, the first still shown glows (of three
  // bones, one not yet taken), else the first there at all.
  display::Node* first = nullptr;
  for (const std::string& name : names) {
    // A path ("lock/mc") names one element; a bare name is found anywhere.
    display::Node* node =
        name.find('/') != std::string::npos ? scene->find(name) : findDeep(*scene, name);
    // The scene itself is no marker: a room button named like the room
    // shown is another room's.
    if (node == nullptr || node == scene) continue;
    if (shownIn(*node, *scene)) {
      glow(*node, HintArt::kMarkerGlow);
      return true;
    }
    if (first == nullptr) first = node;
  }
  if (first != nullptr) {
    glow(*first, HintArt::kMarkerGlow);
    return true;
  }
  spdlog::warn("no hint marker {} in {}", *names.begin(), controller_.currentLabel());
  return false;
}

void DisplayHintView::glow(display::Node& node, const char* halo) {
  render::Glow look;
  look.radius = kGlowRadius;
  look.strength = kGlowStrength;
  node.setGlow(look);
  glowing_.push_back(node.ref());
  const auto [x, y] = centreOf(node);
  display::Node* art = addArt(halo, x, y);
  if (art == nullptr) return;
  double scale = 1;
  if (std::string_view(halo) == HintArt::kMarkerGlow) {
    // The halo rings the hotspot: sized to its box within sensible bounds.
    const render::Rect box = node.stageBounds();
    const double size = std::max(box.width, box.height) * 1.2;
    scale = std::clamp(size / kHaloSize, kLeastHaloScale, kMostHaloScale);
  }
  art->setScale(scale);
  halos_.push_back({art->ref(), scale, {}});
  breathe(halos_.size() - 1, true);
}

void DisplayHintView::breathe(std::size_t index, bool swell) {
  Halo& halo = halos_[index];
  display::Node* node = halo.node.get();
  if (art_.tweener == nullptr || node == nullptr) return;
  const double scale = halo.scale * (swell ? 1 + kPulseScale : 1 - kPulseScale);
  // Clearing the halos cancels their breaths, so the index stays good while
  // the breath that holds it runs.
  halo.breath = art_.tweener->to(
      *node, {.alpha = swell ? 1.0 : 1 - kPulseAlpha, .scaleX = scale, .scaleY = scale}, kBreathMs,
      display::Ease::EaseInOut, [this, index, swell] { breathe(index, !swell); });
}

display::Node& DisplayHintView::overlay() {
  // The topmost holder of the level under the stage: cards and markers stand
  // over the whole game page, and under what the stage shows over the page
  // (the shell's panels, such as the popup that greets a returning player).
  display::Node* top = &controller_.clip();
  while (top->parent() != nullptr && top->parent()->parent() != nullptr) top = top->parent();
  return *top;
}

display::Node* DisplayHintView::addArt(const char* sprite, double x, double y) {
  if (art_.library == nullptr) return nullptr;
  const std::string name = std::string(HintArt::kScene) + "/" + sprite;
  const display::SpriteInfo* info = art_.library->sprite(name);
  if (info == nullptr) return nullptr;
  auto& art = overlay().emplaceChild<display::Sprite>(name, *info);
  art.setName(sprite);
  art.setPosition(x, y);
  art.setInputEnabled(false);
  return &art;
}

std::optional<std::pair<double, double>> DisplayHintView::dropPoint(int icon) const {
  display::Node* scene = controller_.sceneNode();
  if (rules_ == nullptr || scene == nullptr) return std::nullopt;
  for (const rules::DropRule& rule : rules_->drops) {
    if (rule.icon != icon || rule.scene != controller_.sceneLabel()) continue;
    for (const rules::DropAlternative& way : rule.alternatives) {
      if (!way.flag.empty() && controller_.flag(way.flag)) continue;
      display::Node* target = scene->find(way.hit);
      if (target == nullptr) target = findDeep(*scene, way.hit);
      if (target != nullptr) return centreOf(*target);
    }
  }
  return std::nullopt;
}

}  // namespace pelverine::framework::hints
