#include "framework/hints/display_hint_view.h"

#include <spdlog/spdlog.h>

#include <string>

namespace pelverine::framework::hints {
namespace {

// A warm halo, wide enough to read on a small hotspot.
constexpr float kGlowRadius = 18.0f;
constexpr float kGlowStrength = 1.6f;
constexpr int kSlotCount = 30;

display::Node* findDeep(display::Node& root, std::string_view name) {
  if (root.name() == name) return &root;
  for (std::size_t i = 0; i < root.childCount(); ++i) {
    if (display::Node* found = findDeep(*root.childAt(i), name)) return found;
  }
  return nullptr;
}

}  // namespace

DisplayHintView::DisplayHintView(LevelController& controller, InventoryView& inventory)
    : controller_(controller), inventory_(inventory) {}

void DisplayHintView::hideMarkers() {
  for (display::NodeRef& ref : glowing_) {
    if (display::Node* node = ref.get()) node->setGlow(std::nullopt);
  }
  glowing_.clear();
}

void DisplayHintView::closeInspect() { controller_.show(controller_.lastFrame()); }

void DisplayHintView::showScene(std::string_view label) { controller_.show(label); }

void DisplayHintView::markScene(int marker) {
  const std::string n = std::to_string(marker);
  if (glowOn({"zoom" + n, "zom" + n})) controller_.playSound(kGlowSound);
}

void DisplayHintView::markNav(int marker) {
  if (glowOn({kNavPrefix + std::to_string(marker)})) controller_.playSound(kGlowSound);
}

void DisplayHintView::markLeave() {
  if (glowOn({kLeaveElement})) controller_.playSound(kGlowSound);
}

void DisplayHintView::showCard(int card) {
  // The card holder is not drawn yet; the developer sees which card was due.
  spdlog::info("hint card {} in {}", card, controller_.currentLabel());
}

void DisplayHintView::markItem(int icon, std::optional<int> path) {
  const auto slot = controller_.slotOf(icon);
  if (!slot || *slot < 1 || *slot > kSlotCount) return;
  if (display::Node* node = inventory_.slotNode(*slot)) glow(*node);
  if (path) controller_.playSound(kPathSound);
}

bool DisplayHintView::glowOn(std::initializer_list<std::string> names) {
  display::Node* scene = controller_.sceneNode();
  if (scene == nullptr) return false;
  for (const std::string& name : names) {
    if (display::Node* node = findDeep(*scene, name)) {
      glow(*node);
      return true;
    }
  }
  spdlog::warn("no hint marker {} in {}", *names.begin(), controller_.currentLabel());
  return false;
}

void DisplayHintView::glow(display::Node& node) {
  render::Glow look;
  look.radius = kGlowRadius;
  look.strength = kGlowStrength;
  node.setGlow(look);
  glowing_.push_back(node.ref());
}

}  // namespace pelverine::framework::hints
