// The hint view on a tiny level: the way out glows on the button that
// leaves the shown view, and a marker glows on its hotspot.

#include <gtest/gtest.h>

#include "framework/clips/input_lock.h"
#include "framework/hints/display_hint_view.h"
#include "framework/inventory_view/inventory_view.h"
#include "framework/level/level_controller.h"
#include "framework/level/profile.h"
#include "platform/display/stage.h"
#include "platform/time/clock.h"

namespace pelverine::framework::hints {
namespace {

constexpr const char* kProfile = R"(number: 9
scenes: {rooms: 1, closeups: 1, inspects: 1}
icons: 1
families:
  - {name: "obj_taken{}", last: 1}
closeups:
  zoom1: {room: main1}
)";

constexpr const char* kScenes = R"({
  "symbols": {
    "main1": {"children": [{"name": "zoom1", "rect": [100, 100, 100, 100]}]},
    "zoom1": {"children": [{"name": "backbtn", "rect": [40, 600, 100, 100]}]},
    "iner1": {"children": [{"name": "closeBtn1", "rect": [1100, 40, 100, 100]}]}
  }})";

class DisplayHintViewTest : public ::testing::Test {
 protected:
  DisplayHintViewTest() {
    auto read = readProfile(kProfile, "level.yaml");
    EXPECT_TRUE(read.errors.empty()) << (read.errors.empty() ? "" : read.errors.front().text());
    profile_ = std::move(read.profile);
    data_ = std::make_unique<Data>(profile_.data);
    data_->useRecord(record_);
    library_.loadText(kScenes, "test");
    InventoryRules inventoryRules;
    inventoryRules.iconCount = 1;
    inventory_ = std::make_unique<Inventory>(*data_, scheduler_, lock_, inventoryRules);
    inventory_->rebuild();
    ControllerServices services;
    services.scheduler = &scheduler_;
    controller_ = std::make_unique<LevelController>(profile_, rules_, library_, *data_, *inventory_,
                                                    services);
    strip_ = std::make_unique<InventoryView>(*inventory_, *controller_, rules_, library_, tweener_);
    stage_.addChild(controller_->takeClip());
    view_ = std::make_unique<DisplayHintView>(*controller_, *strip_, &rules_);
  }

  // The names of the elements the view glows on now.
  std::vector<std::string> pointedAt() const {
    std::vector<std::string> names;
    for (const display::Node* node : view_->pointedAt()) names.push_back(node->name());
    return names;
  }

  storage::Map record_;
  LevelProfile profile_;
  rules::LevelRules rules_;
  std::unique_ptr<Data> data_;
  display::ClipLibrary library_;
  time::ManualClock clock_;
  time::Scheduler scheduler_{clock_};
  display::Tweener tweener_{clock_};
  clips::InputLock lock_;
  std::unique_ptr<Inventory> inventory_;
  std::unique_ptr<LevelController> controller_;
  std::unique_ptr<InventoryView> strip_;
  display::Stage stage_;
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

}  // namespace
}  // namespace pelverine::framework::hints
