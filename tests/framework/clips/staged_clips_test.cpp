// Clips that open in two stages, sockets that each show a collectable, an
// animation that starts by itself and marks itself played only at its end,
// covers that close again on every visit, openers that spring back until a
// drop opens them, a holder that completes its mission, and a socket group
// that waits filled for a further flag.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "clip_fixture.h"

namespace pelverine::framework::clips::testing {
namespace {

// The steps carry the meaning. The gate stops at step 4 after its first press and at 7 after its
// second, and zoom30 exists only from step 7. The reliquary moves on when both sockets are filled
// and both collectables are taken. The owl names no condition, only the flag that marks it played.
constexpr const char* kPack = R"({
  "symbols": {
    "room": { "children": [
      { "name": "gate", "symbol": "gate", "kind": "OpenableClip",
        "params": { "flag": "open3", "second": { "step": 4, "flag": "open4" }, "hideHints": true,
                    "hotspot": { "element": "zoom30", "flag": "obj_taken4" } } },
      { "name": "zm18", "symbol": "reliquary", "kind": "RevealTarget",
        "params": { "sockets": [ { "element": "s1", "flag": "obj_hit18", "object": 26 },
                                 { "element": "s2", "flag": "obj_hit19", "object": 27 } ],
                    "needs": ["obj_taken26", "obj_taken27"] } },
      { "name": "owl", "symbol": "owl", "kind": "OneShotAnimation",
        "params": { "played": "puzzlesolved21" } }
    ] },
    "gate": { "steps": 7, "children": [ { "name": "mc", "rect": [0, 0, 40, 40] },
                                        { "name": "zoom30", "rect": [0, 0, 9, 9], "from": 7 } ] },
    "reliquary": { "steps": 3, "children": [ { "name": "s1", "symbol": "socket1" },
                                             { "name": "s2", "symbol": "socket2" } ] },
    "socket1": { "steps": 4, "children": [ { "name": "object26", "rect": [0, 0, 9, 9] } ] },
    "socket2": { "steps": 4, "children": [ { "name": "object27", "rect": [0, 0, 9, 9] } ] },
    "owl": { "steps": 5 }
  } })";

class StagedClips : public ClipFixture {
 protected:
  StagedClips() : ClipFixture(kPack) {}
};

TEST_F(StagedClips, TwoStageOpenerStopsHalfOpenAndRestoresEachStage) {
  enter();
  press(node("gate/mc"));
  EXPECT_TRUE(recorded("open3"));
  EXPECT_FALSE(data.flag("open4"));
  // Step 4 is at most three steps from the closed step 1, so the fourth tick proves that the clip
  // stops there and does not merely pass through.
  tick(4);
  EXPECT_EQ(clip("gate")->currentStep(), 4);
  EXPECT_FALSE(clip("gate")->isPlaying()) << "the first stage stops half open";

  // Left half open, it comes back half open and waits for the second press.
  reenter();
  EXPECT_EQ(clip("gate")->currentStep(), 4);
  // Cleared so that the exact lists below hold what the second press alone causes.
  host.sounds.clear();
  host.calls.clear();
  press(node("gate/mc"));
  EXPECT_EQ(host.sounds, std::vector<std::string>{"draw"});
  EXPECT_EQ(host.calls, std::vector<std::string>{"hide hints"});
  EXPECT_TRUE(recorded("open4"));
  // The second stage starts one step past the half-open step, at once and without a tick.
  EXPECT_EQ(clip("gate")->currentStep(), 5);
  press(node("gate/mc"));
  EXPECT_EQ(host.sounds.size(), 1U) << "a press while it opens does nothing";
  // Steps 5 to 7 need two ticks; the third shows that the clip stays at its end.
  tick(3);
  EXPECT_EQ(clip("gate")->currentStep(), 7);
  EXPECT_TRUE(node("gate/zoom30")->visible());

  // Open for good, and its hotspot goes once spent.
  ASSERT_TRUE(data.setFlag("obj_taken4"));
  reenter();
  EXPECT_EQ(clip("gate")->currentStep(), 7);
  EXPECT_FALSE(node("gate/zoom30")->visible());
}

TEST_F(StagedClips, EachFilledSocketShowsItsOwnCollectableAndTheGroupWaitsForThemTaken) {
  enter();
  EXPECT_FALSE(node("zm18/s1/object26")->inputEnabled())
      << "an empty socket's bone is out of reach";
  // Stands in for the drop: the flag is set first, then the socket plays from step 2 to its end at
  // 4, where its collectable can be reached.
  ASSERT_TRUE(data.setFlag("obj_hit18"));
  clip("zm18/s1")->gotoAndPlay(2);
  tick(2);
  EXPECT_EQ(clip("zm18/s1")->currentStep(), 4);
  EXPECT_TRUE(node("zm18/s1/object26")->inputEnabled());
  EXPECT_TRUE(node("zm18/s1/object26")->visible());

  // Both sockets filled but a bone still lying there: the group stays closed.
  ASSERT_TRUE(data.setFlag("obj_hit19"));
  // Only one of the two flags in `needs` is set, which is what holds the group at step 1 although
  // both sockets are filled.
  ASSERT_TRUE(data.setFlag("obj_taken26"));
  reenter();
  EXPECT_EQ(clip("zm18")->currentStep(), 1);
  // This socket was not played in the test; its flag alone puts it at its last step on arrival.
  EXPECT_EQ(clip("zm18/s2")->currentStep(), 4);
  EXPECT_FALSE(node("zm18/s1/object26")->visible()) << "a taken bone never comes back";
  EXPECT_TRUE(node("zm18/s2/object27")->visible());

  ASSERT_TRUE(data.setFlag("obj_taken27"));
  reenter();
  EXPECT_EQ(clip("zm18")->currentStep(), 3);
}

TEST_F(StagedClips, SelfStartingAnimationIsMarkedPlayedOnlyAtItsEnd) {
  enter();
  EXPECT_TRUE(clip("owl")->isPlaying());
  tick(2);
  EXPECT_FALSE(data.flag("puzzlesolved21")) << "cut short, it plays again next time";
  reenter();
  EXPECT_TRUE(clip("owl")->isPlaying());
  // Four ticks cover all five steps even from step 1, so the restarted animation is sure to reach
  // its end and set its flag.
  tick(4);
  EXPECT_EQ(clip("owl")->currentStep(), 5);
  EXPECT_TRUE(recorded("puzzlesolved21"));
  reenter();
  EXPECT_EQ(clip("owl")->currentStep(), 5);
  EXPECT_FALSE(clip("owl")->isPlaying());
}

// Both springing clips close at step 4 and are entered at 5 by a drop, past the closing step. zm1
// learns from openedFlag that its drop has landed, zm11 from its sockets. zm1 has a second stage
// at step 7 of 9, while zm11 simply ends at 7. The copy group has a filledStep, which the
// reliquary above lacks.
constexpr const char* kClosingPack = R"({
  "symbols": {
    "room": { "children": [
      { "name": "z1", "symbol": "lid", "kind": "OpenableClip",
        "params": { "flag": "open5", "remembered": false } },
      { "name": "zm1", "symbol": "basket", "kind": "OpenableClip",
        "params": { "flag": "open25", "remembered": false,
                    "relock": { "closingStep": 4, "openedFlag": "obj_hit1", "dropEntryStep": 5 },
                    "second": { "step": 7, "flag": "open10" } } },
      { "name": "zm11", "symbol": "panel", "kind": "OpenableClip",
        "params": { "flag": "open23", "relock": { "closingStep": 4, "dropEntryStep": 5 },
                    "sockets": [ { "element": "s1", "flag": "obj_hit11" },
                                 { "element": "s2", "flag": "obj_hit12" } ] } },
      { "name": "holder", "symbol": "holder", "kind": "ItemHolder",
        "params": { "object": 8, "mission": "task1" } },
      { "name": "copy", "symbol": "copy", "kind": "RevealTarget",
        "params": { "sockets": [ { "element": "s1", "flag": "obj_hit6" },
                                 { "element": "s2", "flag": "obj_hit7" } ],
                    "needs": ["puzzlesolved14"], "filledStep": 2 } }
    ] },
    "lid": { "steps": 2, "children": [ { "name": "mc", "rect": [0, 0, 40, 40] } ] },
    "basket": { "steps": 9, "children": [ { "name": "mc", "rect": [0, 0, 40, 40] } ] },
    "panel": { "steps": 7, "children": [ { "name": "mc", "rect": [0, 0, 40, 40] },
                                         { "name": "s1", "symbol": "socket" },
                                         { "name": "s2", "symbol": "socket" } ] },
    "copy": { "steps": 3, "children": [ { "name": "s1", "symbol": "socket" },
                                        { "name": "s2", "symbol": "socket" } ] },
    "socket": { "steps": 3 },
    "holder": { "children": [ { "name": "object8", "rect": [0, 0, 9, 9] } ] }
  } })";

class ClosingClips : public ClipFixture {
 protected:
  ClosingClips() : ClipFixture(kClosingPack) {}
};

TEST_F(ClosingClips, ACoverNotRememberedIsClosedOnEveryVisit) {
  enter();
  press(node("z1/mc"));
  EXPECT_TRUE(recorded("open5"));
  EXPECT_EQ(clip("z1")->currentStep(), 2);
  reenter();
  EXPECT_EQ(clip("z1")->currentStep(), 1) << "its flag is saved but never read";
  // The flag is already set by now, so this shows that a repeated press still opens the cover and
  // sounds.
  host.sounds.clear();
  press(node("z1/mc"));
  EXPECT_EQ(host.sounds, std::vector<std::string>{"draw"});
  EXPECT_EQ(clip("z1")->currentStep(), 2);
}

TEST_F(ClosingClips, AnOpenerSpringsBackUntilItsDropThenOpensOnFromItsSecondStage) {
  enter();
  press(node("zm1/mc"));
  EXPECT_TRUE(recorded("open25"));
  // The press leaves the clip at step 2; the first tick brings 3, the second reaches closing step
  // 4, which sends it back to 1.
  tick(2);
  EXPECT_EQ(clip("zm1")->currentStep(), 1) << "the closing step sends it back";
  EXPECT_FALSE(clip("zm1")->isPlaying());

  // The drop lands while it springs back, and plays it to its second stage.
  press(node("zm1/mc"));
  // One tick leaves the clip at step 3, still short of the closing step, so the drop interrupts a
  // run under way.
  tick(1);
  ASSERT_TRUE(data.setFlag("obj_hit1"));
  // The flag is set before the jump, as a drop would do it. Starting at step 5 skips the closing
  // step, and two ticks reach the second stage at 7.
  clip("zm1")->gotoAndPlay(5);
  tick(2);
  EXPECT_EQ(clip("zm1")->currentStep(), 7);
  EXPECT_FALSE(clip("zm1")->isPlaying());
  press(node("zm1/mc"));
  EXPECT_TRUE(recorded("open10"));
  tick(2);
  EXPECT_EQ(clip("zm1")->currentStep(), 9);

  // A later visit finds it at the second stage again, the second flag kept.
  reenter();
  // Two rules meet here: obj_hit1 keeps the clip from closing to step 1, and `remembered` being
  // false keeps open10 from bringing it back at step 9.
  EXPECT_EQ(clip("zm1")->currentStep(), 7);
  EXPECT_TRUE(data.flag("open10"));
  press(node("zm1/mc"));
  EXPECT_EQ(clip("zm1")->currentStep(), 8);
}

TEST_F(ClosingClips, SocketsOfASpringingOpenerOpenItOnceAllAreFilled) {
  enter();
  press(node("zm11/mc"));
  tick(2);
  EXPECT_EQ(clip("zm11")->currentStep(), 1);
  // One of two sockets is not enough: the opener stays at step 1, the filled socket shows its last
  // step, and the empty one rests at its first without playing.
  ASSERT_TRUE(data.setFlag("obj_hit11"));
  reenter();
  EXPECT_EQ(clip("zm11")->currentStep(), 1);
  EXPECT_EQ(clip("zm11/s1")->currentStep(), 3);
  EXPECT_EQ(clip("zm11/s2")->currentStep(), 1);
  EXPECT_FALSE(clip("zm11/s2")->isPlaying());
  ASSERT_TRUE(data.setFlag("obj_hit12"));
  reenter();
  // With no second stage to wait at, the opener goes straight to its last step.
  EXPECT_EQ(clip("zm11")->currentStep(), 7);
}

TEST_F(ClosingClips, AHolderCompletesItsMissionOnceWhenShownWithItsItemTaken) {
  enter();
  EXPECT_TRUE(host.calls.empty());
  ASSERT_TRUE(data.setFlag("obj_taken8"));
  reenter();
  EXPECT_FALSE(node("holder/object8")->visible());
  EXPECT_EQ(host.calls, std::vector<std::string>{"missions panel"});
  EXPECT_TRUE(recorded("task1"));
  reenter();
  // The list was not cleared, so a size of 1 means that this visit added no call: task1 was
  // already recorded.
  EXPECT_EQ(host.calls.size(), 1U);
}

// The group takes three states in turn: step 1 with one socket filled, its filledStep 2 with both
// filled but puzzlesolved14 still unset, and its last step 3 once that flag is set. Each is read
// on a fresh visit, from the flags alone.
TEST_F(ClosingClips, AFilledGroupWaitsAtItsOwnStepForWhatItStillNeeds) {
  ASSERT_TRUE(data.setFlag("obj_hit6"));
  enter();
  EXPECT_EQ(clip("copy")->currentStep(), 1);
  EXPECT_EQ(clip("copy/s1")->currentStep(), 3);
  ASSERT_TRUE(data.setFlag("obj_hit7"));
  reenter();
  EXPECT_EQ(clip("copy")->currentStep(), 2);
  ASSERT_TRUE(data.setFlag("puzzlesolved14"));
  reenter();
  EXPECT_EQ(clip("copy")->currentStep(), 3);
}

}  // namespace
}  // namespace pelverine::framework::clips::testing
