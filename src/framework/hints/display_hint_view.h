#pragma once
// Shows hints on the running level's display: a glow on the hotspot, object
// or way out that a marker names, a glow on the hinted item's slot, and the
// scene changes that hints make through the controller.

#include <vector>

#include "framework/hints/hint_view.h"
#include "framework/inventory_view/inventory_view.h"
#include "framework/level/level_controller.h"
#include "platform/display/node_ref.h"

namespace pelverine::framework::hints {

class DisplayHintView final : public HintView {
 public:
  // Element names the markers are looked up by in the shown scene: scene
  // marker N sits on the hotspot that opens close-up N (or its marker), a
  // navigation marker on the element the level names for it.
  static constexpr const char* kLeaveElement = "back";
  static constexpr const char* kNavPrefix = "hint";
  static constexpr const char* kGlowSound = "glSound";
  static constexpr const char* kPathSound = "glSound1";

  // Both must outlive the view.
  DisplayHintView(LevelController& controller, InventoryView& inventory);

  void hideMarkers() override;
  void restoreInspected() override {}
  void closeInspect() override;
  void showScene(std::string_view label) override;
  void markScene(int marker) override;
  void markNav(int marker) override;
  void markLeave() override;
  void showCard(int card) override;
  void markItem(int icon, std::optional<int> path) override;
  void handDone() override {}
  void flyCoin() override {}
  void landCoin() override {}

 private:
  // Glows the first element of the shown scene with one of these names;
  // false when the scene has none.
  bool glowOn(std::initializer_list<std::string> names);
  void glow(display::Node& node);

  LevelController& controller_;
  InventoryView& inventory_;
  std::vector<display::NodeRef> glowing_;
};

}  // namespace pelverine::framework::hints
