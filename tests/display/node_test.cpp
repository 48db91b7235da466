/*
 * Checks a tree of display nodes that hang below a stage: lookup by name and path, child order,
 * redraw marking, the two ways a node leaves the tree, and the maths from a node's own coordinates
 * to the stage's. The parent owns its children, and addChild returns a plain reference into that
 * ownership. Such a reference stays good until the node is freed, either through the pointer
 * removeFromParent returns or by the stage's collectGarbage after destroy.
 */
#include "platform/display/node.h"

#include <gtest/gtest.h>

#include "platform/display/shape.h"
#include "platform/display/stage.h"

namespace pelverine::display {
namespace {

std::unique_ptr<Node> named(std::string name) { return std::make_unique<Node>(std::move(name)); }

TEST(NodeTest, NamesAreScopedToTheParentAndPathsWalkThem) {
  Stage stage;
  Node& room = stage.addChild(named("room"));
  Node& door = room.addChild(named("door"));
  Node& lid = door.addChild(named("lid"));
  Node& otherLid = stage.addChild(named("lid"));  // same name, other parent

  EXPECT_EQ(stage.child("lid"), &otherLid);
  EXPECT_EQ(stage.child("door"), nullptr) << "child() looks one level only";
  EXPECT_EQ(stage.find("room/door/lid"), &lid);
  EXPECT_EQ(room.find("door/lid"), &lid);
  EXPECT_EQ(stage.find("room/lid"), nullptr);
  // A path that runs on below a childless node gives null, not the deepest node reached.
  EXPECT_EQ(stage.find("room/door/lid/deeper"), nullptr);
  EXPECT_EQ(lid.stage(), &stage);
  EXPECT_EQ(lid.parent(), &door);
  EXPECT_TRUE(room.contains(lid));
  EXPECT_FALSE(door.contains(room));
}

TEST(NodeTest, ChildOrderFollowsAddAndReorder) {
  Node parent;
  Node& a = parent.addChild(named("a"));
  Node& c = parent.addChild(named("c"));
  // Inserting at 1 pushes c from 1 to 2, so later siblings shift up instead of being replaced.
  Node& b = parent.addChildAt(named("b"), 1);
  Node& front = parent.addChildAt(named("front"), 99);  // past the end: on top
  EXPECT_EQ(parent.childAt(0), &a);
  EXPECT_EQ(parent.childAt(1), &b);
  EXPECT_EQ(parent.childAt(2), &c);
  EXPECT_EQ(parent.childAt(3), &front);
  // The index is the final place: a, b, c, front becomes b, c, front, a, so 3 is the last slot of
  // four.
  parent.setChildIndex(a, 3);
  EXPECT_EQ(parent.indexOf(a), 3u);
  EXPECT_EQ(parent.indexOf(b), 0u);
}

TEST(NodeTest, SettersMarkTheStageDirtyOnlyWhenAValueChanges) {
  Stage stage;
  Node& node = stage.addChild(named("n"));
  // Building the tree may itself raise the flag, so it is lowered before the setters are judged.
  stage.clearRedraw();
  // These three are the values a new node already has, so no redraw is asked for.
  node.setX(0);
  node.setAlpha(1);
  node.setVisible(true);
  EXPECT_FALSE(stage.needsRedraw());
  node.setX(5);
  EXPECT_TRUE(stage.needsRedraw());
  stage.clearRedraw();
  node.setRotation(10);
  EXPECT_TRUE(stage.needsRedraw());
  stage.clearRedraw();
  // The returned pointer is dropped at once, which frees the node; the reference must not be used
  // after this.
  node.removeFromParent().reset();
  EXPECT_TRUE(stage.needsRedraw());
}

TEST(NodeTest, DestroyDetachesAtOnceAndFreesOnCollect) {
  Stage stage;
  Node& parent = stage.addChild(named("parent"));
  Node& doomed = parent.addChild(named("doomed"));
  doomed.addChild(named("inner"));
  const NodeRef ref = doomed.ref();

  doomed.destroy();
  EXPECT_EQ(parent.child("doomed"), nullptr);
  EXPECT_EQ(doomed.parent(), nullptr);
  ASSERT_TRUE(ref) << "memory is kept until the running handler returns";
  // The child inside goes along with its parent, so the subtree counts as one piece of garbage.
  EXPECT_EQ(stage.garbageCount(), 1u);
  stage.collectGarbage();
  EXPECT_FALSE(ref);
  EXPECT_EQ(stage.garbageCount(), 0u);

  // removeFromParent hands ownership back instead.
  Node& kept = parent.addChild(named("kept"));
  std::unique_ptr<Node> owned = kept.removeFromParent();
  EXPECT_EQ(owned.get(), &kept);
  EXPECT_EQ(parent.childCount(), 0u);
}

TEST(NodeTest, StageTransformComposesTranslateRotateScaleDownTheTree) {
  Stage stage;
  Node& outer = stage.addChild(named("outer"));
  outer.setPosition(100, 50);
  outer.setRotation(90);  // local +x points down the screen
  Node& inner = outer.addChild(named("inner"));
  inner.setPosition(10, 0);
  inner.setScale(2);

  double x = 0, y = 0;
  inner.stageTransform().apply(5, 0, x, y);
  // (5,0) scaled to (10,0), moved to (20,0), rotated to (0,20), moved to (100,70).
  EXPECT_NEAR(x, 100, 1e-9);
  EXPECT_NEAR(y, 70, 1e-9);

  // The way back undoes the steps in reverse: (100,70) less (100,50) is (0,20), turned back
  // (20,0), less 10 is (10,0), halved (5,0).
  const auto local = inner.stageToLocal(100, 70);
  ASSERT_TRUE(local);
  EXPECT_NEAR(local->first, 5, 1e-9);
  EXPECT_NEAR(local->second, 0, 1e-9);

  inner.addChild(std::make_unique<Shape>(render::Rect{0, 0, 10, 5}, render::Color{}));
  // In outer's space the box spans x 10..30 and y 0..10. The quarter turn makes that x -10..0 and
  // y 10..30, and outer's position then gives x 90..100 and y 60..80.
  const render::Rect box = inner.stageBounds();  // 20x10 after scale, turned upright
  EXPECT_NEAR(box.x, 90, 1e-9);
  EXPECT_NEAR(box.y, 60, 1e-9);
  EXPECT_NEAR(box.width, 10, 1e-9);
  EXPECT_NEAR(box.height, 20, 1e-9);
}

TEST(NodeBounds, HitBoundsAddHitAreasToWhatIsDrawn) {
  Node group("group");
  group.setPosition(100, 50);
  group.addChild(std::make_unique<Shape>(render::Rect{0, 0, 10, 40}, render::Color{}));
  auto& area = group.addChild(std::make_unique<Node>("area"));
  area.setHitArea(render::Rect{-20, 0, 40, 30});
  auto& hidden = group.addChild(std::make_unique<Node>("hidden"));
  hidden.setHitArea(render::Rect{0, 0, 500, 500});
  hidden.setVisible(false);

  const render::Rect drawn = group.stageBounds();
  EXPECT_NEAR(drawn.width, 10, 1e-9) << "a hit area draws nothing";
  // The shape spans x 0..10 and y 0..40, the area x -20..20 and y 0..30. Their union is x -20..20
  // and y 0..40, moved by (100,50).
  const render::Rect hit = group.stageHitBounds();
  EXPECT_NEAR(hit.x, 80, 1e-9);
  EXPECT_NEAR(hit.y, 50, 1e-9);
  EXPECT_NEAR(hit.width, 40, 1e-9) << "the hidden area counts not";
  EXPECT_NEAR(hit.height, 40, 1e-9) << "the shape reaches below the area";
}

}  // namespace
}  // namespace pelverine::display
