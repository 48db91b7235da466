/*
 * Sends pointer calls to a Stage and checks which node receives which event, in what order, and
 * how locks, masks, hover and dragging change that. record() attaches a handler that writes
 * "word:current<target" to the fixture's log, so comparing the log checks both the dispatch order
 * and the bubbling path. Two lookups are compared: hitTest() finds the node that would receive
 * input, while topmostAt() finds what is seen on top whatever the input switches say. Destroyed
 * nodes stay alive until collectGarbage(), but a node dropped by its owner is freed at once.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/display/shape.h"
#include "platform/display/sprite.h"
#include "platform/display/stage.h"

namespace pelverine::display {
namespace {

constexpr int kMouse = 0;

// A stage with a log of which handler saw which event.
class InputTest : public ::testing::Test {
 protected:
  Stage stage;
  std::vector<std::string> log;

  // The rectangle starts at the node's own origin and x, y become its position, so rotation and
  // scale work from the top left corner. The shape belongs to the caller until it is passed to
  // addChild().
  static std::unique_ptr<Shape> box(std::string name, double x, double y, double w, double h) {
    auto shape = std::make_unique<Shape>(render::Rect{0, 0, w, h}, render::Color{1, 1, 1, 1});
    shape->setName(std::move(name));
    shape->setPosition(x, y);
    return shape;
  }

  // The key is always "log", and a node takes a key only once per event type. Recording the same
  // type twice on one node would therefore keep just the first word.
  void record(Node& node, EventType type, const std::string& word) {
    node.on(type, "log", [this, word](Event& event) {
      log.push_back(word + ":" + event.currentTarget()->name() + "<" + event.target()->name());
    });
  }

  // No move comes first, so pressing has to find the target by itself.
  void click(double x, double y) {
    stage.pointerDown(x, y, kMouse);
    stage.pointerUp(x, y, kMouse);
  }
};

TEST_F(InputTest, EventsBubbleFromTargetToStageUntilStopped) {
  stage.setName("stage");
  Node& room = stage.addChild(std::make_unique<Node>("room"));
  Node& button = room.addChild(box("button", 10, 10, 50, 50));
  // The cast gives all three entries one type, without which the list's type could not be deduced.
  for (Node* node : {static_cast<Node*>(&stage), &room, &button}) {
    record(*node, EventType::Click, "click");
  }
  click(20, 20);
  EXPECT_EQ(log, (std::vector<std::string>{"click:button<button", "click:room<button",
                                           "click:stage<button"}));

  log.clear();
  // The key differs from "log", so this handler joins the recording one on room instead of being
  // refused.
  room.on(EventType::Click, "stop", [](Event& event) { event.stopPropagation(); });
  click(20, 20);
  EXPECT_EQ(log, (std::vector<std::string>{"click:button<button", "click:room<button"}))
      << "the stopping node's other handlers still run, the stage's do not";
}

TEST_F(InputTest, ClickNeedsDownAndUpOnTheSameNode) {
  Node& a = stage.addChild(box("a", 0, 0, 100, 100));
  Node& b = stage.addChild(box("b", 200, 0, 100, 100));
  for (Node* node : {&a, &b}) {
    record(*node, EventType::Press, "press");
    record(*node, EventType::Release, "release");
    record(*node, EventType::Click, "click");
    record(*node, EventType::ReleaseOutside, "outside");
  }
  stage.pointerDown(50, 50, kMouse);
  // Press went to a and release lands on b: b gets the release, then a hears that it was let go
  // outside, and neither gets a click.
  stage.pointerUp(250, 50, kMouse);
  EXPECT_EQ(log, (std::vector<std::string>{"press:a<a", "release:b<b", "outside:a<a"}));

  log.clear();
  stage.pointerDown(50, 50, kMouse);
  // Leaving the pressed node and coming back while held does not cancel the click; only the nodes
  // at press and release count.
  stage.pointerMove(250, 50, kMouse);
  stage.pointerMove(60, 60, kMouse);
  stage.pointerUp(60, 60, kMouse);
  EXPECT_EQ(log, (std::vector<std::string>{"press:a<a", "release:a<a", "click:a<a"}));

  log.clear();
  // With no node pressed, the release on a makes neither a click nor a ReleaseOutside.
  stage.pointerDown(500, 500, kMouse);  // on nothing
  stage.pointerUp(50, 50, kMouse);
  EXPECT_EQ(log, (std::vector<std::string>{"release:a<a"}));
}

TEST_F(InputTest, ExtraTouchesAreIgnoredWhileThePrimaryIsDown) {
  Node& a = stage.addChild(box("a", 0, 0, 100, 100));
  Node& b = stage.addChild(box("b", 200, 0, 100, 100));
  record(a, EventType::Click, "click");
  record(b, EventType::Press, "press");
  stage.pointerDown(50, 50, 1);
  // Pointer 1 is already down, so pointer 2 gives b no press, and lifting pointer 2 must not end
  // the press that pointer 1 holds on a.
  stage.pointerDown(250, 50, 2);
  stage.pointerMove(250, 50, 2);
  stage.pointerUp(250, 50, 2);
  stage.pointerUp(50, 50, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"click:a<a"}));
}

TEST_F(InputTest, AttachingTheSameKeyTwiceKeepsTheFirstHandler) {
  Node& a = stage.addChild(box("a", 0, 0, 100, 100));
  int first = 0;
  int second = 0;
  EXPECT_TRUE(a.on(EventType::Click, "zoomfun", [&](Event&) { ++first; }));
  EXPECT_FALSE(a.on(EventType::Click, "zoomfun", [&](Event&) { ++second; }));
  EXPECT_TRUE(a.on(EventType::Press, "zoomfun", [&](Event&) { ++second; }))
      << "keys are per event type";
  click(10, 10);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  // Handlers run in the order they were attached, so this one detaches "late" just before its
  // turn.
  a.on(EventType::Click, "remover", [&](Event&) { a.off(EventType::Click, "late"); });
  a.on(EventType::Click, "late", [&](Event&) { ++second; });
  // Both counters go from 1 to 2: first through the click handler, second through the press
  // handler alone. Had "late" run, second would be 3.
  click(10, 10);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 2) << "a handler detached by an earlier one does not run";
  EXPECT_TRUE(a.off(EventType::Click, "zoomfun"));
  EXPECT_FALSE(a.hasHandler(EventType::Click, "zoomfun"));
  EXPECT_TRUE(a.hasHandler(EventType::Press, "zoomfun"));
  click(10, 10);
  EXPECT_EQ(first, 2);
}

TEST_F(InputTest, InputSwitchesDecideTheTarget) {
  // group (0..200) holds back (0..200) and front (50..100, on top).
  struct Case {
    const char* what;
    // Without mouseChildren a hit on a child counts for the group; without mouseEnabled only that
    // node is left out as a target; without input the whole subtree is closed.
    bool groupMouseChildren, groupMouseEnabled, frontMouseEnabled, groupInput;
    const char* hitAt75;  // expected target name, "" for none
    const char* topmostAt75;
  };
  const Case cases[] = {
      {"all on", true, true, true, true, "front", "front"},
      {"front not a target: hit passes to back", true, true, false, true, "back", "front"},
      {"group takes its children's hits", false, true, true, true, "group", "front"},
      {"group takes nothing itself either", false, false, true, true, "", "front"},
      {"locked subtree", true, true, true, false, "", "front"},
  };
  for (const Case& c : cases) {
    // A new stage for each row keeps the groups and switches of earlier rows out of the lookup.
    Stage local;
    Node& group = local.addChild(std::make_unique<Node>("group"));
    group.addChild(box("back", 0, 0, 200, 200));
    Node& front = group.addChild(box("front", 50, 50, 50, 50));
    group.setMouseChildren(c.groupMouseChildren);
    group.setMouseEnabled(c.groupMouseEnabled);
    front.setMouseEnabled(c.frontMouseEnabled);
    group.setInputEnabled(c.groupInput);
    const Node* hit = local.hitTest(75, 75);
    EXPECT_EQ(hit ? hit->name() : "", c.hitAt75) << c.what;
    const Node* top = local.topmostAt(75, 75);
    EXPECT_EQ(top ? top->name() : "", c.topmostAt75) << c.what;
  }
}

TEST_F(InputTest, LockedSubtreeGetsNoEventsUntilUnlocked) {
  Node& level = stage.addChild(std::make_unique<Node>("level"));
  Node& door = level.addChild(box("door", 0, 0, 100, 100));
  record(door, EventType::Click, "click");
  // The lock is set on the parent, yet it also silences the door's own handler.
  level.setInputEnabled(false);
  click(10, 10);
  EXPECT_TRUE(log.empty());
  level.setInputEnabled(true);
  click(10, 10);
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(InputTest, HitTestFollowsTransformsVisibilityAlphaAndMasks) {
  Node& turned = stage.addChild(box("turned", 100, 100, 100, 20));
  turned.setRotation(90);  // now covers x 80..100, y 100..200
  EXPECT_EQ(stage.hitTest(90, 150), &turned);
  // This point lies inside the box as it was before turning (x 100..200, y 100..120), so a test
  // that ignored the rotation would hit it.
  EXPECT_EQ(stage.hitTest(150, 110), nullptr);

  Node& sprite = stage.addChild(std::make_unique<Sprite>(
      "door", SpriteInfo{"door.webp", -50, -100, 100, 200, render::Rect{-20, -100, 40, 200}}));
  sprite.setPosition(600, 400);
  EXPECT_EQ(stage.hitTest(600, 350), &sprite);
  // At x 600 the picture covers 550..650 but its hit rectangle only 580..620, so 640 is on the
  // picture and still misses. The hit area set next replaces that rectangle and widens it to
  // 550..650.
  EXPECT_EQ(stage.hitTest(640, 350), nullptr) << "outside the picture's hit rectangle";
  sprite.setHitArea(render::Rect{-50, -100, 100, 200});
  EXPECT_EQ(stage.hitTest(640, 350), &sprite);

  Node& panel = stage.addChild(box("panel", 0, 0, 1280, 720));
  EXPECT_EQ(stage.hitTest(600, 350), &panel);
  panel.setVisible(false);
  EXPECT_EQ(stage.hitTest(600, 350), &sprite);
  panel.setVisible(true);
  // A node with alpha 0 is passed over like a hidden one, by both lookups.
  panel.setAlpha(0);
  EXPECT_EQ(stage.hitTest(600, 350), &sprite);
  EXPECT_EQ(stage.topmostAt(600, 350), &sprite);

  Node& window = stage.addChild(box("window", 0, 0, 10, 10));
  window.setPosition(590, 340);
  window.setScale(2);  // mask box 590..610
  sprite.setMask(&window);
  // The window was added last and also covers this point, yet the sprite is hit: a node that
  // serves as a mask is not a target itself.
  EXPECT_EQ(stage.hitTest(600, 350), &sprite);
  EXPECT_EQ(stage.hitTest(620, 350), nullptr) << "masked away";
  EXPECT_EQ(stage.topmostAt(620, 350), nullptr);
}

TEST_F(InputTest, HandlerMayDestroyOrDropItsOwnTarget) {
  Node& holder = stage.addChild(std::make_unique<Node>("holder"));
  Node& a = holder.addChild(box("a", 0, 0, 100, 100));
  Node& b = holder.addChild(box("b", 200, 0, 100, 100));
  // destroy() defers the freeing, so the node's remaining handlers still run and the event goes on
  // to the holder.
  a.on(EventType::Click, "destroy", [](Event& event) { event.target()->destroy(); });
  a.on(EventType::Click, "after", [this](Event&) { log.emplace_back("after"); });
  holder.on(EventType::Click, "bubble", [this](Event&) { log.emplace_back("bubbled"); });
  // removeFromParent() hands over ownership and reset() frees the node at once, unlike destroy().
  // Its later handler must then be skipped, while the event still has to reach the holder without
  // going through the freed node.
  b.on(EventType::Click, "drop", [](Event& event) { event.target()->removeFromParent().reset(); });
  b.on(EventType::Click, "after", [this](Event&) { log.emplace_back("never"); });

  const NodeRef aRef = a.ref();
  click(10, 10);
  EXPECT_EQ(holder.child("a"), nullptr);
  EXPECT_TRUE(aRef) << "kept until collected";
  EXPECT_EQ(log, (std::vector<std::string>{"after", "bubbled"}));
  stage.collectGarbage();
  EXPECT_FALSE(aRef);

  log.clear();
  click(210, 10);  // b is freed inside its own handler
  EXPECT_EQ(holder.childCount(), 0u);
  EXPECT_EQ(log, (std::vector<std::string>{"bubbled"}));
}

TEST_F(InputTest, OverAndOutFollowThePointerAndLeaveReachesTheStage) {
  stage.setName("stage");
  Node& a = stage.addChild(box("a", 0, 0, 100, 100));
  a.setHandCursor(true);
  Node& b = stage.addChild(box("b", 200, 0, 100, 100));
  for (Node* node : {&a, &b}) {
    record(*node, EventType::Over, "over");
    record(*node, EventType::Out, "out");
  }
  record(stage, EventType::Leave, "leave");
  stage.pointerMove(10, 10, kMouse);
  EXPECT_TRUE(stage.wantsHandCursor());
  // A move inside the same node adds nothing to the log; over and out are sent only when the node
  // under the pointer changes, with out before over.
  stage.pointerMove(20, 20, kMouse);
  stage.pointerMove(210, 10, kMouse);
  EXPECT_FALSE(stage.wantsHandCursor());
  // Leaving the stage first sends out to the node under the pointer, then leave to the stage.
  stage.pointerLeave();
  EXPECT_EQ(log, (std::vector<std::string>{"over:a<a", "out:a<a", "over:b<b", "out:b<b",
                                           "leave:stage<stage"}));
}

TEST_F(InputTest, HandCursorComesFromAnAncestorOfTheTarget) {
  Node& button = stage.addChild(std::make_unique<Node>("button"));
  button.addChild(box("face", 0, 0, 100, 100));
  stage.pointerMove(50, 50, kMouse);
  EXPECT_FALSE(stage.wantsHandCursor());
  button.setHandCursor(true);
  // The pointer has not moved since the flag was set, so the answer follows the ancestor's present
  // state.
  EXPECT_TRUE(stage.wantsHandCursor());
}

TEST_F(InputTest, DraggedNodeFollowsWithinBounds) {
  Node& tray = stage.addChild(std::make_unique<Node>("tray"));
  tray.setPosition(0, 200);
  Node& item = tray.addChild(box("item", 10, 10, 20, 20));

  stage.pointerDown(15, 215, kMouse);
  // The bounds are in the tray's units: x 0..1000 and y -200..200. The pointer is at 15, 215 and
  // the item's origin at 10, 210 on the stage, so the drag keeps an offset of 5, 5.
  stage.startDrag(item, false, render::Rect{0, -200, 1000, 400});
  // Taking off the offset gives 440, 40 on the stage; the tray sits 200 lower, so the item's y is
  // 40 - 200 = -160.
  stage.pointerMove(445, 45, kMouse);
  EXPECT_DOUBLE_EQ(item.x(), 440);  // kept its offset, in the tray's units
  EXPECT_DOUBLE_EQ(item.y(), -160);

  stage.pointerMove(2000, -500, kMouse);
  EXPECT_DOUBLE_EQ(item.x(), 1000) << "clamped to the bounds";
  EXPECT_DOUBLE_EQ(item.y(), -200);

  stage.stopDrag();
  // After stopDrag() this move leaves the item alone, but the stage still remembers the position,
  // which the next startDrag() uses.
  stage.pointerMove(100, 100, kMouse);
  EXPECT_DOUBLE_EQ(item.x(), 1000);

  // With true there is no offset to keep: the item jumps to the last pointer position, 100, 100,
  // without waiting for a move. In the tray's units that is 100, -100.
  stage.startDrag(item, true);
  EXPECT_DOUBLE_EQ(item.x(), 100);  // origin snaps to the pointer
  EXPECT_DOUBLE_EQ(item.y(), -100);
  // The item goes away while still being dragged, so the next move must notice that it is gone and
  // end the drag.
  item.destroy();
  stage.collectGarbage();
  stage.pointerMove(300, 300, kMouse);  // a freed drag node is dropped quietly
  EXPECT_EQ(stage.dragged(), nullptr);
}

}  // namespace
}  // namespace pelverine::display
