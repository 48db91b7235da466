// The hint view on a tiny level: the way out glows on the button that
// leaves the shown view, and a marker glows on its hotspot.

#include <gtest/gtest.h>

#include "../tiny_level.h"
#include "framework/hints/display_hint_view.h"
#include "framework/inventory_view/inventory_view.h"

namespace pelverine::framework::hints {
namespace {

constexpr const char* kProfile = R"(number: 9
scenes: {rooms: 1, closeups: 1, inspects: 1}
icons: 6
families:
  - {name: "obj_taken{}", last: 6}
closeups:
  zoom1: {room: main1}
inspectViews:
  1: {view: iner1}
)";

constexpr const char* kScenes = R"({
  "symbols": {
    "main1": {"children": [{"name": "zoom1", "rect": [100, 100, 100, 100]}]},
    "zoom1": {"children": [{"name": "backbtn", "rect": [40, 600, 100, 100]},
                           {"name": "bone1", "rect": [300, 300, 80, 80]},
                           {"name": "bone2", "rect": [500, 300, 80, 80]}]},
    "iner1": {"children": [{"name": "closeBtn1", "rect": [1100, 40, 100, 100]}]}
  }})";

class DisplayHintViewTest : public testing::TinyLevel {
 protected:
  DisplayHintViewTest() {
    build(kProfile, kScenes);
    strip_ = std::make_unique<InventoryView>(*inventory_, *controller_, rules_, library_, tweener_);
    view_ = std::make_unique<DisplayHintView>(*controller_, *strip_, &rules_);
  }

  // The names of the elements the view glows on now.
  std::vector<std::string> pointedAt() const {
    std::vector<std::string> names;
    for (const display::Node* node : view_->pointedAt()) names.push_back(node->name());
    return names;
  }

  std::unique_ptr<InventoryView> strip_;
  std::unique_ptr<DisplayHintView> view_;
};

TEST_F(DisplayHintViewTest, TheWayOutGlowsOnTheButtonThatLeavesTheView) {
  const std::vector<std::pair<std::string, std::string>> cases = {{"zoom1", "backbtn"},
                                                                  {"iner1", "closeBtn1"}};
  for (const auto& [scene, button] : cases) {
    controller_->show(scene);
    view_->markLeave();
    EXPECT_EQ(pointedAt(), std::vector<std::string>{button}) << scene;
    view_->hideMarkers();
    EXPECT_TRUE(pointedAt().empty()) << scene;
  }
}

TEST_F(DisplayHintViewTest, AMarkerGlowsOnItsHotspotAndAMissingOneOnNothing) {
  controller_->show("main1");
  view_->markScene(1);
  EXPECT_EQ(pointedAt(), std::vector<std::string>{"zoom1"});
  view_->hideMarkers();
  view_->markScene(2);
  EXPECT_TRUE(pointedAt().empty());
}

// A marker over several things glows on the first still shown: of two bones,
// the one not yet taken.
TEST_F(DisplayHintViewTest, AMarkerOfSeveralElementsGlowsOnTheFirstStillShown) {
  rules_.navMarkers[24] = {"bone1", "bone2"};
  controller_->show("zoom1");
  view_->markNav(24);
  EXPECT_EQ(pointedAt(), std::vector<std::string>{"bone1"});
  view_->hideMarkers();
  controller_->sceneNode()->find("bone1")->setVisible(false);
  view_->markNav(24);
  EXPECT_EQ(pointedAt(), std::vector<std::string>{"bone2"});
}

TEST_F(DisplayHintViewTest, AHintShownInAnInspectViewPutsTheItemBackInItsSlot) {
  controller_->show("main1");
  inventory_->pickUp(1, "obj_taken1", 0, 0);
  advance(kFlightMs);
  ASSERT_EQ(inventory_->press(1, "main1"), PressResult::OpenInspect);
  controller_->openInspect("iner1", "main1");
  EXPECT_EQ(inventory_->slot(1).look, SlotLook::ShownOut);
  view_->restoreInspected();
  EXPECT_EQ(inventory_->slot(1).look, SlotLook::Holding);
  EXPECT_EQ(controller_->currentLabel(), "iner1") << "the view stays open";
}

// An item on a page not shown: the arrow towards it glows, and the hint is
// shown once the player turns to its page; the slot's glow goes with the hand.
TEST_F(DisplayHintViewTest, AnItemHintOnAnotherPageLightsTheArrowUntilThePageIsTurned) {
  controller_->show("main1");
  for (int icon = 1; icon <= 6; ++icon) {
    inventory_->pickUp(icon, "obj_taken" + std::to_string(icon), 0, 0);
  }
  advance(kFlightMs);
  strip_->refresh();
  view_->markItem(6, 3, false);
  EXPECT_EQ(pointedAt(), std::vector<std::string>{std::string(InventoryView::kNextPage)});

  strip_->nextPage();
  const std::vector<std::string> shown = pointedAt();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], strip_->slotNode(6)->name());

  view_->handDone();
  EXPECT_TRUE(pointedAt().empty()) << "the slot stops glowing with the hand";
  strip_->previousPage();
  EXPECT_TRUE(pointedAt().empty()) << "nothing was left pending";
}

}  // namespace
}  // namespace pelverine::framework::hints
