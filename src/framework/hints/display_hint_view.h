#pragma once
// Shows hints on the running level's display: a pulsing halo of the hint art
// over the hotspot, object or way out that a marker names, a halo on the
// hinted item's slot with the pointing hand travelling to where the item is
// used, a puzzle's card in its holder, and the scene changes that hints make
// through the controller.

#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/hints/hint_card.h"
#include "framework/hints/hint_view.h"
#include "framework/inventory_view/inventory_view.h"
#include "framework/level/level_controller.h"
#include "platform/display/node_ref.h"
#include "platform/display/tweener.h"

namespace pelverine::framework::hints {

// What the pictures of the hints are made from. Without it the view falls
// back to the display tree's glow alone and logs which card was due.
struct DisplayHintArt {
  const display::ClipLibrary* library = nullptr;  // holds the hint art
  const puzzles::PuzzlesBySymbol* puzzles = nullptr;
  display::Tweener* tweener = nullptr;  // the halo's pulse and the hand's travel
  // The HUD's coin flies from the purse to the hint's price tag while a paid
  // hint's coin flight lasts, and is put back hidden when it lands.
  std::function<void()> flyCoin = {};
  std::function<void()> landCoin = {};
};

class DisplayHintView final : public HintView {
 public:
  // Element names the markers are looked up by in the shown scene: scene
  // marker N sits on the hotspot that opens close-up N (or its marker), a
  // navigation marker on the element the level names for it, and the way
  // out on the view's back or close button.
  static constexpr std::array<std::string_view, 2> kLeaveElements = {LevelController::kBackButton,
                                                                     LevelController::kCloseButton};
  static constexpr const char* kNavPrefix = "hint";
  static constexpr const char* kGlowSound = "glSound";
  static constexpr const char* kPathSound = "glSound1";
  static constexpr const char* kCloseSound = "close";
  // The hand reaches the target before the button's flight ends and rests
  // there for the rest of it.
  static constexpr std::int64_t kHandTravelMs = 700;
  // The drag path is strewn with beads about this far apart, in stage units;
  // it stays until the hints are hidden, after the hand has gone.
  static constexpr double kTrailSpacing = 34;

  // The controller and the inventory's view must outlive the view's use;
  // its destruction only takes its pictures off the stage.
  DisplayHintView(LevelController& controller, InventoryView& inventory,
                  const rules::LevelRules* rules = nullptr, DisplayHintArt art = {});
  ~DisplayHintView() override;

  void hideMarkers() override;
  void restoreInspected() override { inventory_.showInspectedInSlot(); }
  void closeInspect() override;
  void showScene(std::string_view label) override;
  void markScene(int marker) override;
  void markNav(int marker) override;
  void markLeave() override;
  void showCard(int card) override;
  void markItem(int icon, std::optional<int> path, bool pathEnd) override;
  void handDone() override;
  void flyCoin() override {
    if (art_.flyCoin) art_.flyCoin();
  }
  void landCoin() override {
    if (art_.landCoin) art_.landCoin();
  }

  // ---- reading, for tests and the play-test driver ----
  // The shown card holder, or null.
  display::Node* card() const { return card_.get(); }
  // The number of the shown card, or none.
  std::optional<int> cardNumber() const {
    return card_.get() != nullptr ? std::optional<int>(cardNumber_) : std::nullopt;
  }
  // The elements the shown hint glows on: hotspots, ways out, item slots.
  std::vector<display::Node*> pointedAt() const;
  // Where the pointing hand travels to while it is shown.
  std::optional<std::pair<double, double>> handTarget() const;
  void closeCard();

 private:
  // Glows the first element of the shown scene with one of these names;
  // false when the scene has none.
  bool glowOn(const std::vector<std::string>& names);
  // The elements marker N may glow, the level's own names first.
  std::vector<std::string> markerNames(const std::map<int, std::vector<std::string>>* table,
                                       int marker, std::vector<std::string> fallback) const;
  void glow(display::Node& node, const char* halo);
  // Takes the card off the stage; false when none was shown.
  bool removeCard();
  // Where the hint art goes: over the whole game page, under the shell's panels.
  display::Node& overlay();
  display::Node* addArt(const char* sprite, double x, double y);
  // The centre of the element the item is dropped on in the shown scene.
  std::optional<std::pair<double, double>> dropPoint(int icon) const;
  // Swells or shrinks halo `index` for half a breath, then turns back.
  void breathe(std::size_t index, bool swell);
  // The strip turned a page: a pending item hint is shown if its slot is
  // now in view.
  void pageTurned();
  // Strews the drag path's beads from the slot to the drop point.
  void layTrail(std::pair<double, double> from, std::pair<double, double> to);

  LevelController& controller_;
  InventoryView& inventory_;
  const rules::LevelRules* rules_;
  DisplayHintArt art_;
  std::vector<display::NodeRef> glowing_;
  struct Halo {
    display::NodeRef node;
    double scale = 1;  // the size it was given; it breathes around it
    display::TweenHandle breath;
  };
  std::vector<Halo> halos_;
  std::vector<display::NodeRef> trail_;
  display::NodeRef hand_;
  display::TweenHandle handMove_;
  // The item hint's slot and its halo, which go with the hand.
  display::NodeRef slotGlow_;
  display::NodeRef slotHalo_;
  // An item hint whose slot lies on a page not shown: the arrow towards it
  // glows, and the hint is shown once the player turns to that page.
  struct PendingItem {
    int icon = 0;
    std::optional<int> path;
    bool pathEnd = false;
  };
  std::optional<PendingItem> pendingItem_;
  bool handEndsItself_ = false;  // while a pending hint is shown
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  display::NodeRef card_;
  int cardNumber_ = 0;
  std::pair<double, double> handTo_{};  // where the hand travels to
};

}  // namespace pelverine::framework::hints
