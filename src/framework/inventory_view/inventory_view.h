#pragma once
// The inventory strip on screen: five slot windows over the bottom of the
// stage, the two page arrows, the icons flying into their slots and the icon
// the player drags onto a scene.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/inventory/inventory.h"
#include "framework/level/level_controller.h"
#include "framework/rules/level_rules.h"
#include "platform/display/clip_library.h"
#include "platform/display/node.h"
#include "platform/display/node_ref.h"
#include "platform/display/sprite.h"
#include "platform/display/text_field.h"
#include "platform/display/tweener.h"

namespace pelverine::framework {

// Names of the pictures the strip is drawn with: the scene holding the board,
// the five window frames and the arrows, and the scene holding the item icons.
struct InventoryViewArt {
  std::string strip = "inventory";
  std::string icons = "items";
};

// Binds the inventory model to a node tree. Every slot's look is read from
// the model (refresh() is a pure function of it); input on the slots and
// arrows goes to the model and, for drops, to the level's rules through the
// controller. The view's nodes live inside the controller's clip, above the
// scenes, and go when the view goes.
class InventoryView {
 public:
  // The name of the strip's root node, and the scroll arrows' names.
  static constexpr std::string_view kRootName = "inventory_mc";
  static constexpr std::string_view kNextPage = "downbtn";
  static constexpr std::string_view kPreviousPage = "upbtn";
  static constexpr std::string_view kScrollSound = "but1";

  // All references must outlive the view. The strip is added on top of the
  // controller's clip at once.
  InventoryView(Inventory& inventory, LevelController& controller, const rules::LevelRules& rules,
                const display::ClipLibrary& library, display::Tweener& tweener,
                InventoryViewArt art = {});
  ~InventoryView();
  InventoryView(const InventoryView&) = delete;
  InventoryView& operator=(const InventoryView&) = delete;

  // Makes every slot, arrow, flying icon and the drag icon match the model.
  void refresh();
  // The arrow that leads to `slot`'s page when that page is not shown, else
  // null.
  display::Node* arrowTowards(int slot) const;
  // Told after the player turns a page.
  void setPageTurned(std::function<void()> turned) { pageTurned_ = std::move(turned); }
  // In an inspect view, shows the inspected item in its slot again.
  void showInspectedInSlot() {
    inventory_.showInspectedInSlot();
    refresh();
  }

  // ---- what the player does (the slots' and arrows' handlers call these) ----
  void pressSlot(int slot, double stageX, double stageY);
  // The end of a press that began on a slot, wherever the pointer is now.
  void releaseDrag();
  // The pointer left the display.
  void cancelDrag();
  void nextPage();
  void previousPage();

  // While parked (the game in the background), pressing a slot, turning a
  // page, pointing at an item and the pointer leaving the display do
  // nothing; the release of a drag still ends it.
  void setParked(bool parked) { parked_ = parked; }
  bool parked() const { return parked_; }
  // Told the icon of the item the pointer rests on, and nothing when it
  // leaves it (the item-name tooltip).
  void setPointedItem(std::function<void(std::optional<int> icon)> pointed) {
    pointed_ = std::move(pointed);
  }

  // ---- reading, for tests and the play-test driver ----
  display::Node* root() const { return root_.get(); }
  display::Node* slotNode(int slot) const;
  // The drag icon while a drag is in progress, else null.
  display::Node* dragIcon() const { return drag_.get(); }
  std::size_t flyingIcons() const { return flying_.size(); }
  // Where the centre of layout position 1..5 lies in stage units.
  std::pair<double, double> windowCentre(int position) const;

 private:
  struct SlotNodes {
    display::NodeRef node;
    display::Sprite* icon = nullptr;
    display::TextField* count = nullptr;
  };
  // An icon on its way into its slot; the landing itself is the model's.
  struct FlyingIcon {
    display::NodeRef node;
    display::TweenHandle move;
  };

  void buildStrip();
  void buildSlots();
  void showIcon(display::Sprite& sprite, int icon) const;
  std::unique_ptr<display::Sprite> makeIcon(int icon) const;
  // Where an item flying to `slot` is aimed: its window, or the arrow
  // towards its page when that page is not shown.
  std::pair<double, double> flightTarget(int slot) const;
  void syncFlights();
  void endDragLook();
  void onModelEvent(const InventoryEvent& event);

  void pointAt(int slot);
  void pointAway();

  Inventory& inventory_;
  bool parked_ = false;
  std::function<void(std::optional<int>)> pointed_;
  std::function<void()> pageTurned_;
  LevelController& controller_;
  const rules::LevelRules& rules_;
  const display::ClipLibrary& library_;
  display::Tweener& tweener_;
  InventoryViewArt art_;

  display::NodeRef controllerClip_;  // the stage may free it before the view goes
  display::NodeRef root_;
  display::NodeRef flyLayer_;
  display::NodeRef nextArrow_;
  display::NodeRef previousArrow_;
  std::vector<std::pair<double, double>> windows_;  // centres of positions 1..5
  std::vector<SlotNodes> slots_;                    // slots 1..30
  std::map<std::uint64_t, FlyingIcon> flying_;      // by flight id
  display::NodeRef drag_;
  display::NodeRef leaveWatch_;  // the stage whose pointer-leave ends the drag
  InventoryEvents::Subscription subscription_;
};

}  // namespace pelverine::framework
