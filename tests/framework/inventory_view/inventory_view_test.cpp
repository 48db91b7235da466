// The inventory strip on a tiny level, driven through the stage's pointer:
// the slots follow the model through pick-ups, compaction and paging, and a
// drag ends in an applied drop, a refused one or a cancel.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../tiny_level.h"
#include "framework/inventory_view/inventory_view.h"

namespace pelverine::framework {
namespace {

constexpr const char* kProfile = R"(number: 9
scenes: {rooms: 2, closeups: 0, inspects: 1}
icons: 8
families:
  - {name: "obj_taken{}", last: 8}
  - {name: "obj_hit{}", last: 4}
inspectViews:
  3: {view: iner1}
)";

// A room with two collectables and a drop target, an empty room, and the
// inspect view of item 3 with its close button. The strip lies over the
// bottom right, clear of all of them.
constexpr const char* kScenes = R"({
  "symbols": {
    "main1": {"children": [
      {"name": "object1", "rect": [100, 100, 100, 100]},
      {"name": "object2", "rect": [300, 100, 100, 100]},
      {"name": "zm1", "rect": [100, 400, 150, 150]}]},
    "main2": {"children": []},
    "iner1": {"children": [{"name": "closeBtn1", "rect": [1100, 40, 100, 100]}]}
  }})";

constexpr const char* kDrops = R"(drops:
  - drop 2 in main1 on zm1 sets h1: play zm1 from 2
  - drop 6 in main1 on zm1 sets h2: play zm1 from 2
)";

constexpr double kTargetX = 175;  // the middle of zm1
constexpr double kTargetY = 475;

class InventoryViewTest : public testing::TinyLevel {
 protected:
  InventoryViewTest() {
    // Item icons the size of a window, centred on their origin.
    nlohmann::json icons = {{"sprites", nlohmann::json::object()}};
    for (int icon = 1; icon <= 8; ++icon) {
      icons["sprites"]["items/icon" + std::to_string(icon)] = {
          {"file", "icon.webp"}, {"ox", -40}, {"oy", -40}, {"width", 80}, {"height", 80}};
    }
    library_.load(icons, "icons");
    build(kProfile, kScenes, {{"drops.yaml", kDrops}});
    view_ = std::make_unique<InventoryView>(*inventory_, *controller_, rules_, library_, tweener_);
    controller_->show("main1");
  }
  void tapNode(const display::Node& node) {
    const render::Rect box = node.stageBounds();
    tapAt(box.x + box.width / 2, box.y + box.height / 2);
  }
  // Gives items by the rules' own action, each landing before the next.
  void give(std::initializer_list<int> icons) {
    for (int icon : icons) {
      controller_->giveItem(icon);
      advance(kFlightMs);
    }
  }
  // Presses the item shown at window 1..5 and drags it to (x, y).
  void pressWindow(int position) {
    const auto [x, y] = view_->windowCentre(position);
    stage_.pointerDown(x, y, 0);
  }
  void dragTo(double x, double y) {
    stage_.pointerMove(x, y, 0);
    stage_.pointerUp(x, y, 0);
    stage_.collectGarbage();
  }

  // What slot N shows: its icon's picture (empty for the empty look), its
  // count text and, when on the page, its window.
  std::string iconShown(int slot) const {
    const auto* icon = dynamic_cast<const display::Sprite*>(view_->slotNode(slot)->child("icon"));
    return icon->visible() ? icon->spriteName() : std::string();
  }
  std::string countShown(int slot) const {
    return dynamic_cast<const display::TextField*>(view_->slotNode(slot)->child("txt"))->text();
  }
  bool onPage(int slot) const { return view_->slotNode(slot)->visible(); }
  // The slot node the pointer would reach at window 1..5.
  std::string slotAtWindow(int position) const {
    const auto [x, y] = view_->windowCentre(position);
    const display::Node* hit = stage_.hitTest(x, y);
    return hit != nullptr ? hit->name() : std::string();
  }

  std::unique_ptr<InventoryView> view_;
};

TEST_F(InventoryViewTest, APickedItemFliesFromTheTapIntoItsSlotAndShowsOnLanding) {
  tapAt(150, 150);  // object1
  ASSERT_EQ(view_->flyingIcons(), 1u);
  EXPECT_EQ(iconShown(1), "") << "the reserved slot looks empty until the landing";
  const display::Node* flying = view_->root()->child("inventory_flights")->childAt(0);
  const auto [slotX, slotY] = view_->windowCentre(1);
  EXPECT_DOUBLE_EQ(flying->x(), 150);
  EXPECT_DOUBLE_EQ(flying->y(), 150);

  advance(kFlightMs / 2);
  EXPECT_GT(flying->x(), 150);
  EXPECT_LT(flying->x(), slotX);
  EXPECT_GT(flying->y(), 150);
  EXPECT_LT(flying->y(), slotY);

  advance(kFlightMs / 2);
  EXPECT_EQ(view_->flyingIcons(), 0u);
  EXPECT_EQ(iconShown(1), "items/icon1");
  EXPECT_EQ(countShown(1), "") << "one unit shows no count";
  EXPECT_EQ(slotAtWindow(1), "pos1");
}

TEST_F(InventoryViewTest, SlotsFollowCompactionAndPaging) {
  give({1, 2, 4, 5, 6, 7});
  for (int slot = 1; slot <= 5; ++slot) EXPECT_TRUE(onPage(slot)) << slot;
  EXPECT_FALSE(onPage(6));
  EXPECT_EQ(iconShown(6), "items/icon7");

  // Forward shows slots 6 to 10 at the five windows.
  tapNode(*view_->root()->child(InventoryView::kNextPage));
  EXPECT_EQ(inventory_->page(), 1);
  EXPECT_EQ(slotAtWindow(1), "pos6");
  EXPECT_FALSE(onPage(1));
  // The next page's first slot is empty, so forward stays; both taps click.
  tapNode(*view_->root()->child(InventoryView::kNextPage));
  EXPECT_EQ(inventory_->page(), 1);
  EXPECT_EQ(sounds_, (std::vector<std::string>{"but1", "but1"}));

  // Using up slot 2's item moves every later item down one slot; the page
  // stays, now showing only empty slots.
  inventory_->useOne(2);
  EXPECT_EQ(iconShown(2), "items/icon4");
  EXPECT_EQ(iconShown(5), "items/icon7");
  EXPECT_EQ(iconShown(6), "");
  EXPECT_EQ(inventory_->page(), 1);

  tapNode(*view_->root()->child(InventoryView::kPreviousPage));
  EXPECT_EQ(inventory_->page(), 0);
  EXPECT_EQ(slotAtWindow(5), "pos5");
  EXPECT_EQ(iconShown(5), "items/icon7");
}

TEST_F(InventoryViewTest, AStackShowsItsCount) {
  give({4});
  data_->setFlag("obj_taken4");  // a second unit of icon 4 through another object
  inventory_->pickUp(4, "obj_taken5", 0, 0);
  advance(kFlightMs);
  EXPECT_EQ(countShown(1), "2");
  inventory_->useOne(4);
  EXPECT_EQ(countShown(1), "");
  EXPECT_EQ(iconShown(1), "items/icon4");
}

// Drags of the item in window 2 (icon 2) or window 1 (icon 1): released on
// the target that takes it, on the target with the wrong item, and beside it.
TEST_F(InventoryViewTest, ADropAppliesOnlyWhereTheRulesSay) {
  struct Case {
    const char* what;
    int window;
    double x, y;
    bool applies;
  };
  const Case cases[] = {
      {"icon 2 on zm1", 2, kTargetX, kTargetY, true},
      {"icon 1 on zm1", 1, kTargetX, kTargetY, false},
      {"icon 2 beside zm1", 2, 640, 300, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    view_.reset();
    data_->resets();
    data_->useRecord(storage::Map{});
    inventory_->rebuild();
    view_ = std::make_unique<InventoryView>(*inventory_, *controller_, rules_, library_, tweener_);
    give({1, 2});
    const int icon = c.window;

    pressWindow(c.window);
    ASSERT_NE(view_->dragIcon(), nullptr);
    EXPECT_EQ(iconShown(c.window), "") << "the dragged slot is shown out";
    dragTo(c.x, c.y);

    EXPECT_EQ(view_->dragIcon(), nullptr);
    EXPECT_EQ(data_->flag("obj_hit1"), c.applies);
    EXPECT_EQ(inventory_->contains(icon), !c.applies);
    if (!c.applies) {
      EXPECT_EQ(iconShown(c.window), "items/icon" + std::to_string(icon));
    }
  }
}

TEST_F(InventoryViewTest, LeavingTheStageCancelsTheDrag) {
  give({2});
  pressWindow(1);
  stage_.pointerMove(kTargetX, kTargetY, 0);
  stage_.pointerLeave();
  EXPECT_EQ(view_->dragIcon(), nullptr);
  EXPECT_EQ(iconShown(1), "items/icon2");
  stage_.pointerUp(kTargetX, kTargetY, 0);
  EXPECT_FALSE(data_->flag("obj_hit1")) << "the release after a cancel drops nothing";
  EXPECT_TRUE(inventory_->contains(2));
}

TEST_F(InventoryViewTest, PointingAtAnItemNamesItAndParkingStopsTheStripsInput) {
  std::vector<std::optional<int>> pointed;
  view_->setPointedItem([&](std::optional<int> icon) { pointed.push_back(icon); });
  give({1, 2, 4, 5, 6, 7});
  const auto [firstX, firstY] = view_->windowCentre(1);
  const auto [fifthX, fifthY] = view_->windowCentre(5);
  stage_.pointerMove(firstX, firstY, 0);
  stage_.pointerMove(kTargetX, kTargetY, 0);
  EXPECT_EQ(pointed, (std::vector<std::optional<int>>{1, std::nullopt}));

  view_->setParked(true);
  pointed.clear();
  stage_.pointerMove(fifthX, fifthY, 0);
  EXPECT_EQ(pointed, (std::vector<std::optional<int>>{})) << "a parked strip names nothing";
  stage_.pointerMove(kTargetX, kTargetY, 0);
  pressWindow(1);
  EXPECT_EQ(view_->dragIcon(), nullptr) << "a parked slot starts no drag";
  stage_.pointerUp(firstX, firstY, 0);
  tapNode(*view_->root()->child(InventoryView::kNextPage));
  EXPECT_EQ(inventory_->page(), 0) << "a parked arrow turns no page";

  // Back in front, the strip takes input again, and a drag begun then
  // survives a park: its release still ends it.
  view_->setParked(false);
  pressWindow(1);
  ASSERT_NE(view_->dragIcon(), nullptr);
  view_->setParked(true);
  stage_.pointerLeave();
  EXPECT_NE(view_->dragIcon(), nullptr) << "leaving the display cancels no parked drag";
  dragTo(kTargetX, kTargetY);
  EXPECT_EQ(view_->dragIcon(), nullptr);
  EXPECT_TRUE(inventory_->contains(1));
}

TEST_F(InventoryViewTest, ADragSurvivesACompactionThatMovesItsItem) {
  give({1, 4, 6});
  pressWindow(3);  // icon 6
  stage_.pointerMove(kTargetX, kTargetY, 0);
  inventory_->useOne(1);  // a timer uses up slot 1's item mid-drag
  ASSERT_NE(view_->dragIcon(), nullptr);
  EXPECT_EQ(iconShown(2), "") << "the dragged item, now in slot 2, stays shown out";
  dragTo(kTargetX, kTargetY);
  EXPECT_TRUE(data_->flag("obj_hit2"));
  EXPECT_FALSE(inventory_->contains(6));
  EXPECT_EQ(iconShown(1), "items/icon4");
  EXPECT_EQ(iconShown(2), "");
}

TEST_F(InventoryViewTest, AnInspectableItemOpensItsViewAndTheCloseButtonReturns) {
  give({3});
  pressWindow(1);
  stage_.pointerUp(view_->windowCentre(1).first, view_->windowCentre(1).second, 0);
  EXPECT_EQ(view_->dragIcon(), nullptr) << "an inspectable item is not dragged";
  EXPECT_EQ(controller_->currentLabel(), "iner1");
  EXPECT_EQ(controller_->lastFrame(), "main1");
  EXPECT_EQ(iconShown(1), "") << "shown out while inspected";

  tapAt(1150, 90);  // closeBtn1
  EXPECT_EQ(controller_->currentLabel(), "main1");
  EXPECT_EQ(iconShown(1), "items/icon3");
}

TEST_F(InventoryViewTest, AnInspectViewLeftForAnotherSceneGivesItsItemBack) {
  give({3});
  const auto [x, y] = view_->windowCentre(1);
  for (int visit = 0; visit < 2; ++visit) {
    stage_.pointerDown(x, y, 0);
    stage_.pointerUp(x, y, 0);
    ASSERT_EQ(controller_->currentLabel(), "iner1") << "visit " << visit;
    // A hint shows a room straight from the view, past its close button.
    controller_->show("main2");
    EXPECT_FALSE(inventory_->inspectView()) << "visit " << visit;
    EXPECT_EQ(iconShown(1), "items/icon3") << "visit " << visit;
  }
}

}  // namespace
}  // namespace pelverine::framework
