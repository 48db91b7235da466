// Clips that open in two stages, sockets that each show a collectable, and
// an animation that starts by itself and marks itself played only at its end.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "clip_fixture.h"

namespace pelverine::framework::clips::testing {
namespace {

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
  tick(4);
  EXPECT_EQ(clip("gate")->currentStep(), 4);
  EXPECT_FALSE(clip("gate")->isPlaying()) << "the first stage stops half open";

  // Left half open, it comes back half open and waits for the second press.
  reenter();
  EXPECT_EQ(clip("gate")->currentStep(), 4);
  host.sounds.clear();
  host.calls.clear();
  press(node("gate/mc"));
  EXPECT_EQ(host.sounds, std::vector<std::string>{"draw"});
  EXPECT_EQ(host.calls, std::vector<std::string>{"hide hints"});
  EXPECT_TRUE(recorded("open4"));
  EXPECT_EQ(clip("gate")->currentStep(), 5);
  press(node("gate/mc"));
  EXPECT_EQ(host.sounds.size(), 1U) << "a press while it opens does nothing";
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
  ASSERT_TRUE(data.setFlag("obj_hit18"));
  clip("zm18/s1")->gotoAndPlay(2);
  tick(2);
  EXPECT_EQ(clip("zm18/s1")->currentStep(), 4);
  EXPECT_TRUE(node("zm18/s1/object26")->inputEnabled());
  EXPECT_TRUE(node("zm18/s1/object26")->visible());

  // Both sockets filled but a bone still lying there: the group stays closed.
  ASSERT_TRUE(data.setFlag("obj_hit19"));
  ASSERT_TRUE(data.setFlag("obj_taken26"));
  reenter();
  EXPECT_EQ(clip("zm18")->currentStep(), 1);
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
  tick(4);
  EXPECT_EQ(clip("owl")->currentStep(), 5);
  EXPECT_TRUE(recorded("puzzlesolved21"));
  reenter();
  EXPECT_EQ(clip("owl")->currentStep(), 5);
  EXPECT_FALSE(clip("owl")->isPlaying());
}

}  // namespace
}  // namespace pelverine::framework::clips::testing
