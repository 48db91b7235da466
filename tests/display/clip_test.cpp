/*
 * Moves clips through their steps and checks which children exist, what values they have and which
 * scripts run. A clip moves in two ways: by a goto call, or by stage.tickClips(), which advances
 * playing clips that are on the stage. Most tests share a fixture that loads one pack, puts its
 * "scene" on a stage and logs every step script, so the log shows the order of steps entered.
 * Nodes removed from the stage live on until collectGarbage(), which is why tests call it before
 * expecting a NodeRef to be empty.
 */
#include "platform/display/clip.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/display/clip_library.h"
#include "platform/display/stage.h"

namespace pelverine::display {
namespace {

// The children differ in lifetime: bg and knob live through all 4 steps, lid on 3..4 and door on
// step 2 only. The knob's first key has "show": 2, which parks it on that step, while door has no
// "show" and plays by itself.
constexpr const char* kPack = R"({
  "sprites": { "lid": { "file": "lid.webp", "width": 10, "height": 10 } },
  "symbols": {
    "scene": { "steps": 4, "labels": { "start": 1, "open": 3 },
      "children": [
        { "name": "bg", "rect": [0, 0, 100, 100] },
        { "name": "lid", "sprite": "lid", "from": 3, "to": 4 },
        { "name": "knob", "symbol": "knob",
          "keys": [ { "step": 1, "y": 10, "show": 2 },
                    { "step": 2, "x": 30, "tween": true },
                    { "step": 4, "x": 90, "alpha": 0.5 } ] },
        { "name": "door", "symbol": "knob", "from": 2, "to": 2, "kind": "Openable",
          "params": { "flag": "open3" }, "keys": [ { "step": 2, "x": 7 } ] }
      ] },
    "knob": { "steps": 3, "children": [ { "name": "face", "rect": [0, 0, 10, 10] } ] }
  } })";

class ClipTest : public ::testing::Test {
 protected:
  ClipTest() { library.loadText(kPack, "test"); }

  // Creates the scene on the stage, logging each step script as it runs.
  Clip& scene() {
    // The callback runs before the new clip shows step 1. Scripts attached here are therefore in
    // place for that first step, and the log already holds 1 when scene() returns.
    auto clip = library.create("scene", [this](Clip& c) {
      for (int step = 1; step <= c.totalSteps(); ++step) {
        c.setStepScript(step, [this, step](Clip&) { log.push_back(step); });
      }
    });
    return static_cast<Clip&>(stage.addChild(std::move(clip)));
  }

  ClipLibrary library;
  Stage stage;
  std::vector<int> log;
};

TEST_F(ClipTest, GoToRunsOnlyTheTargetStepsScriptAndAgainOnTheSameStep) {
  Clip& clip = scene();
  EXPECT_EQ(log, std::vector<int>{1}) << "created clips show step 1 at once";
  EXPECT_TRUE(clip.isPlaying());

  // Jumping from 1 to 4 logs only 4; the scripts of steps 2 and 3 are passed over.
  clip.gotoAndStop(4);
  EXPECT_FALSE(clip.isPlaying());
  EXPECT_EQ(clip.currentLabel(), "open") << "the nearest labelled step before";
  ASSERT_TRUE(clip.gotoAndStop("open"));
  const NodeRef lid = clip.child("lid")->ref();
  clip.gotoAndPlay(3);
  EXPECT_TRUE(clip.isPlaying());
  EXPECT_TRUE(lid.refersTo(clip.child("lid"))) << "the same step rebuilds nothing";
  // The last two entries are both step 3: going to the step the clip is already on runs its script
  // again, although the children are left alone.
  EXPECT_EQ(log, (std::vector<int>{1, 4, 3, 3}));

  // An unknown label returns false and leaves the clip on its step, while a number out of range is
  // clamped: 99 becomes 4.
  EXPECT_FALSE(clip.gotoAndStop("missing"));
  EXPECT_EQ(clip.currentStep(), 3);
  clip.gotoAndStop(99);
  EXPECT_EQ(clip.currentStep(), 4) << "clamped";
  clip.gotoAndStop(3);
  EXPECT_EQ(clip.currentLabel(), "open");
  clip.gotoAndStop(2);
  EXPECT_EQ(clip.currentLabel(), "start");
}

TEST_F(ClipTest, ChildrenAreRebuiltOnEnteringTheirSpanAndCodeChildrenStay) {
  Clip& clip = scene();
  clip.gotoAndStop(1);
  // This child comes from code, not from the pack, so changes of step must neither remove nor
  // rebuild it.
  Node& extra = clip.addChild(std::make_unique<Node>("extra"));
  EXPECT_EQ(clip.child("lid"), nullptr);

  clip.gotoAndStop(3);
  ASSERT_NE(clip.child("lid"), nullptr);
  std::vector<std::string> order;
  for (std::size_t i = 0; i < clip.childCount(); ++i) order.push_back(clip.childAt(i)->name());
  // The lid goes in at its declared place between bg and knob, not at the end, and the code-made
  // child stays on top. Door is absent because it lives on step 2 only.
  EXPECT_EQ(order, (std::vector<std::string>{"bg", "lid", "knob", "extra"}));

  const NodeRef firstLid = clip.child("lid")->ref();
  const NodeRef knob = clip.child("knob")->ref();
  clip.gotoAndStop(4);
  EXPECT_TRUE(firstLid.refersTo(clip.child("lid"))) << "still inside its span";
  clip.gotoAndStop(1);
  EXPECT_EQ(clip.child("lid"), nullptr);
  clip.gotoAndStop(3);
  // Without this call the lid removed on the way to step 1 would still be waiting to be freed, and
  // firstLid would still be set.
  stage.collectGarbage();
  EXPECT_FALSE(firstLid);
  ASSERT_NE(clip.child("lid"), nullptr) << "built fresh";
  EXPECT_TRUE(knob.refersTo(clip.child("knob"))) << "alive all along";
  EXPECT_EQ(clip.child("extra"), &extra);
}

TEST_F(ClipTest, KeyframesHoldTweenAndStartFromNeutralValues) {
  Clip& clip = scene();
  struct Expect {
    int step;
    double x, y, alpha;
  };
  // Key 2 tweens to key 4; alpha is first set at key 4, so it tweens from 1.
  const Expect table[] = {
      {1, 0, 10, 1}, {2, 30, 10, 1}, {3, 60, 10, 0.75}, {4, 90, 10, 0.5}, {1, 0, 10, 1}};
  // Step 3 lies halfway between the keys at 2 and 4: x is 30 + (90 - 30) / 2 = 60 and alpha is 1 +
  // (0.5 - 1) / 2 = 0.75. y is set only in the first key and holds at 10. The last row goes back
  // to step 1 to show that values come from the keys, not from what the node had before.
  for (const Expect& e : table) {
    clip.gotoAndStop(e.step);
    const Node& knob = *clip.child("knob");
    EXPECT_DOUBLE_EQ(knob.x(), e.x) << "step " << e.step;
    EXPECT_DOUBLE_EQ(knob.y(), e.y) << "step " << e.step;
    EXPECT_DOUBLE_EQ(knob.alpha(), e.alpha) << "step " << e.step;
  }
  auto& knob = static_cast<Clip&>(*clip.child("knob"));
  EXPECT_EQ(knob.currentStep(), 2) << "sent to its 'show' step";
  EXPECT_FALSE(knob.isPlaying());
}

TEST_F(ClipTest, PlayingClipsAdvanceOnStageTicksAndLoop) {
  Clip& clip = scene();
  auto offStage = library.create("knob");
  ASSERT_TRUE(offStage);
  for (int i = 0; i < 4; ++i) stage.tickClips();
  // Four ticks go 2, 3, 4 and then wrap to 1. Steps reached by ticking run their scripts just as
  // jumps do.
  EXPECT_EQ(log, (std::vector<int>{1, 2, 3, 4, 1}));
  EXPECT_EQ(offStage->currentStep(), 1) << "clips off the stage do not advance";

  clip.setStepScript(2, [](Clip& self) { self.stop(); });
  // This tick goes from 1 to 2, where the script stops the clip, so the next tick leaves it on 2.
  stage.tickClips();
  EXPECT_FALSE(clip.isPlaying());
  stage.tickClips();
  EXPECT_EQ(clip.currentStep(), 2);
  // The door clip on step 2 (no 'show' key) plays by itself.
  auto* door = static_cast<Clip*>(clip.child("door"));
  ASSERT_NE(door, nullptr);
  // The scene itself is stopped, but a nested clip that plays is enough for the stage to answer
  // true.
  EXPECT_TRUE(stage.anyClipPlaying());
  door->stop();
  EXPECT_FALSE(stage.anyClipPlaying());
}

TEST(ClipSegmentTest, SegmentsStopOrLoopAtTheirEndAndAutoplayOnCreation) {
  // Step 1 rests; "open" (2..4) runs once, "flicker" (5..7) loops.
  ClipLibrary library;
  library.loadText(R"({ "symbols": {
    "door": { "steps": 8, "labels": { "open": 2, "flicker": 5 },
      "segments": [ { "name": "open", "from": 2, "to": 4 },
                    { "name": "flicker", "from": 5, "to": 7, "loop": true } ] },
    "lamp": { "steps": 8,
      "segments": [ { "name": "open", "from": 2, "to": 4 },
                    { "name": "flicker", "from": 5, "to": 7, "loop": true, "autoplay": true } ] },
    "room": { "children": [ { "name": "lamp", "symbol": "lamp" }, { "name": "door", "symbol": "door" } ] }
  } })",
                   "test");
  Stage stage;
  auto& room = static_cast<Clip&>(stage.addChild(library.create("room")));
  auto& door = static_cast<Clip&>(*room.child("door"));
  auto& lamp = static_cast<Clip&>(*room.child("lamp"));
  EXPECT_EQ(door.currentStep(), 1);
  EXPECT_FALSE(door.isPlaying()) << "no autoplay segment: rests at step 1";
  EXPECT_EQ(lamp.currentStep(), 5);
  EXPECT_TRUE(lamp.isPlaying()) << "the autoplay segment plays from its start";

  // The label "open" is step 2, also the start of the segment "open". Two ticks reach its end at
  // 4, where the clip stops; meanwhile the lamp goes from 7 back to 5, the start of its looping
  // segment, and never reaches 8.
  ASSERT_TRUE(door.gotoAndPlay("open"));
  std::vector<int> doorSteps, lampSteps;
  for (int i = 0; i < 5; ++i) {
    stage.tickClips();
    doorSteps.push_back(door.currentStep());
    lampSteps.push_back(lamp.currentStep());
  }
  EXPECT_EQ(doorSteps, (std::vector<int>{3, 4, 4, 4, 4})) << "stops at the segment's end";
  EXPECT_FALSE(door.isPlaying());
  EXPECT_EQ(lampSteps, (std::vector<int>{6, 7, 5, 6, 7})) << "loops within its segment";

  // Outside any segment a clip runs on and wraps as before.
  door.gotoAndPlay(8);
  // Step 8 is the last step and belongs to no segment, so the clip wraps to step 1.
  stage.tickClips();
  EXPECT_EQ(door.currentStep(), 1);
}

TEST_F(ClipTest, InstanceHookAttachesScriptsThatStepOneRuns) {
  std::vector<std::string> seen;
  // The hook is called for children of any kind, so it has to filter by kind before reading
  // params, which only the door has.
  library.setInstanceHook([&](Node& node, const ChildDef& def) {
    if (def.kind != "Openable") return;
    // When the hook runs, the node already has its parent and the position from its key (x 7), but
    // its own step 1 script has not run yet.
    seen.push_back("hook " + def.params.at("flag").get<std::string>() + " at x " +
                   std::to_string(static_cast<int>(node.x())) +
                   (node.parent() != nullptr ? " placed" : " loose"));
    static_cast<Clip&>(node).setStepScript(
        1, [&](Clip& door) { seen.push_back("door step " + std::to_string(door.currentStep())); });
  });
  // The scene starts on step 1, and door is built only on entering step 2, so nothing is seen yet.
  Clip& clip = scene();
  EXPECT_TRUE(seen.empty());
  clip.gotoAndStop(2);
  EXPECT_EQ(seen, (std::vector<std::string>{"hook open3 at x 7 placed", "door step 1"}));
}

TEST_F(ClipTest, ScriptsMayJumpAndDestroyTheirClip) {
  Clip& clip = scene();
  clip.setStepScript(3, [](Clip& self) { self.gotoAndStop(1); });
  // The script of step 3 jumps to step 1 while this call is still under way. The inner jump has
  // the last word: the clip ends on 1 and the lid built for step 3 is gone.
  clip.gotoAndStop(3);
  EXPECT_EQ(clip.currentStep(), 1);
  EXPECT_EQ(clip.child("lid"), nullptr);

  // Off the stage too, where removed children have no deferred list.
  auto loose = library.create(
      "scene", [](Clip& c) { c.setStepScript(3, [](Clip& self) { self.gotoAndStop(2); }); });
  loose->gotoAndStop(3);
  EXPECT_EQ(loose->currentStep(), 2);
  // Door lives on step 2 only, so its presence shows that the children match the step the script
  // jumped to.
  EXPECT_NE(loose->child("door"), nullptr);

  const NodeRef ref = clip.ref();
  clip.setStepScript(4, [](Clip& self) { self.destroy(); });
  // The clip leaves the stage at once but is freed only by collectGarbage(), so the running jump
  // can finish on a living object. After the collection the reference clip must not be used; ref
  // is there to check it.
  clip.gotoAndPlay(4);
  EXPECT_EQ(stage.childCount(), 0u);
  stage.collectGarbage();
  EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace pelverine::display
