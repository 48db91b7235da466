// The level controller on a tiny level: scenes by step, entry scripts, the
// tap dispatch, room hiding rules and the profile's faults.

#include <gtest/gtest.h>

#include "../tiny_level.h"

namespace pelverine::framework {
namespace {

// Builds a two-room level with one close-up from the texts below and drives the controller through
// it with show calls and taps at scene coordinates. Outcomes are read back from the flag store,
// the save record, the inventory, the recorded sounds and the nodes of the scene on show. A tap
// reaches only what lies under it in the current scene, so each test shows a room before tapping.
// The last test needs no level: it hands faulty texts straight to the profile reader.
constexpr const char* kProfile = R"(number: 9
scenes: {rooms: 2, closeups: 1, inspects: 0}
icons: 5
families:
  - {name: "obj_taken{}", last: 5}
  - {name: "puzzlesolved{}", last: 2}
  - {name: "Clue{}_saw", last: 2}
closeups:
  zoom1: {room: main1, clue: Clue1_saw}
rooms:
  main1:
    - p1 -> zoom1 zom1
    - t3 and not p2 -> main2
)";

// Rooms with a hotspot, a marker, a room button and a collectable; a
// close-up with its back button.
constexpr const char* kScenes = R"({
  "symbols": {
    "main1": {"children": [
      {"name": "zoom1", "rect": [100, 100, 120, 120]},
      {"name": "zom1", "rect": [100, 300, 100, 100]},
      {"name": "main2", "rect": [400, 100, 120, 120]},
      {"name": "object3", "rect": [700, 100, 100, 100]}]},
    "main2": {"children": [{"name": "main1", "rect": [0, 0, 100, 100]}]},
    "zoom1": {"children": [{"name": "backbtn", "rect": [0, 600, 120, 120]},
                           {"name": "s2", "rect": [500, 500, 100, 100]}]}
  }})";

class LevelControllerTest : public testing::TinyLevel {
 protected:
  LevelControllerTest() { build(kProfile, kScenes); }

  // A name missing from the current scene gives false just as a hidden node does, because the
  // search starts at the scene on show.
  bool shown(std::string_view name) {
    display::Node* node = controller_->sceneNode()->find(name);
    return node != nullptr && node->visible();
  }
  // Asks for visibility and input both, so a hotspot that is still drawn but switched off gives
  // true from shown and false here.
  bool tappable(std::string_view name) {
    display::Node* node = controller_->sceneNode()->find(name);
    return node != nullptr && node->visible() && node->inputEnabled();
  }
};

TEST_F(LevelControllerTest, TapsMoveBetweenScenesAndEntryScriptsRecordThem) {
  ASSERT_TRUE(controller_->show("main1"));
  EXPECT_EQ(data_->currentlabel(), "main1");

  tapAt(150, 150);  // the hotspot zoom1
  EXPECT_EQ(controller_->currentLabel(), "zoom1");
  EXPECT_EQ(controller_->backstr(), "main1");
  // The flag comes from the clue entry of zoom1 in the profile; nothing in this test sets it
  // directly.
  EXPECT_TRUE(data_->flag("Clue1_saw")) << "a close-up marks its clue as seen";
  EXPECT_EQ(record_.get("currentlabel").textOr(""), "zoom1");

  tapAt(50, 650);  // backbtn
  EXPECT_EQ(controller_->currentLabel(), "main1");
  tapAt(450, 150);  // the room button main2
  EXPECT_EQ(controller_->currentLabel(), "main2");
  EXPECT_EQ(data_->currentlabel(), "main2");
  EXPECT_FALSE(controller_->show("zoom7")) << "a label the level lacks is refused";
}

TEST_F(LevelControllerTest, ATapOnAnElementNoRuleRoutesDoesNothing) {
  int hides = 0;
  controller_->setHintHider([&] { ++hides; });
  controller_->show("main1");
  tapAt(150, 150);  // into zoom1
  ASSERT_EQ(controller_->currentLabel(), "zoom1");
  // The count starts again here, so that only calls caused by the tap on s2 are seen, not those
  // from showing main1 or entering zoom1.
  hides = 0;
  // Entering zoom1 set this flag. With it cleared, a second entry would set it again, which the
  // label alone could not reveal because it would read zoom1 either way.
  data_->setFlag("Clue1_saw", false);
  tapAt(550, 550);  // the empty socket s2
  EXPECT_EQ(controller_->currentLabel(), "zoom1");
  EXPECT_EQ(hides, 0) << "the hint markers stay";
  EXPECT_FALSE(data_->flag("Clue1_saw")) << "the close-up was not entered again";
}

TEST_F(LevelControllerTest, RoomsHideSpentHotspotsAtEveryEntry) {
  controller_->show("main1");
  EXPECT_TRUE(tappable("zoom1"));
  // The rules are looked at on entry, so the flags set here take effect only after leaving main1
  // and coming back. In the rules p1 reads puzzlesolved1 and t3 reads obj_taken3.
  data_->setFlag("puzzlesolved1");
  data_->setFlag("obj_taken3");
  controller_->show("main2");
  controller_->show("main1");
  // The spent hotspot stays in the picture but takes no taps; its marker goes.
  EXPECT_TRUE(shown("zoom1"));
  EXPECT_FALSE(tappable("zoom1"));
  EXPECT_FALSE(shown("zom1"));
  tapAt(150, 150);
  EXPECT_EQ(controller_->currentLabel(), "main1");
  EXPECT_FALSE(tappable("main2")) << "t3 and not p2 holds";
  // With p2 set, "t3 and not p2" no longer holds, and the next entry gives main2 its taps back:
  // hiding is worked out afresh and is not permanent.
  data_->setFlag("puzzlesolved2");
  controller_->show("main2");
  controller_->show("main1");
  EXPECT_TRUE(tappable("main2"));
}

TEST_F(LevelControllerTest, TappingACollectableStartsItsPickUp) {
  controller_->show("main1");
  tapAt(750, 150);  // object3
  EXPECT_FALSE(shown("object3"));
  EXPECT_EQ(sounds_, (std::vector<std::string>{"itemcollect"}));
  // The flag and the slot are written at the tap, so a save now keeps the item.
  EXPECT_TRUE(data_->flag("obj_taken3"));
  EXPECT_TRUE(inventory_->contains(3));
  EXPECT_TRUE(lock_.locked()) << "input stays locked while the item flies";
}

TEST(LevelProfile, FaultsNameTheirLines) {
  struct Case {
    const char* text;
    int line;
    const char* reason;
  };
  const Case cases[] = {
      {"number: 1\nscenes: {rooms: 1, closeups: 1, inspects: 0}\nfamilies: []\n"
       "closeups:\n  zoom1: {room: main7}\n",
       5, "needs the room"},
      {"number: 1\nscenes: {rooms: 1, closeups: 0, inspects: 0}\nfamilies: []\n"
       "rooms:\n  main1:\n    - p4 -> zoom1\n",
       6, "no flag 'puzzlesolved4'"},
      {"number: 1\nscenes: {rooms: 1, closeups: 0, inspects: 0}\n"
       "families: [{name: \"obj_taken{}\", last: 2}]\nrooms:\n  main1:\n    - holds 2 -> zoom1\n",
       6, "reads flags only"},
      {"number: 1\nscenes: {rooms: 1, closeups: 1, inspects: 0}\nfamilies: []\n", 1,
       "'zoom1' has no entry"},
  };
  for (const Case& testCase : cases) {
    const auto read = readProfile(testCase.text, "level.yaml");
    // The failure message further down takes the first error, so the list must not be empty by
    // then.
    ASSERT_FALSE(read.errors.empty()) << testCase.text;
    bool found = false;
    for (const auto& error : read.errors) {
      found = found || (error.line == testCase.line &&
                        error.message.find(testCase.reason) != std::string::npos);
    }
    EXPECT_TRUE(found) << testCase.text << "gave: " << read.errors.front().text();
  }
}

}  // namespace
}  // namespace pelverine::framework
