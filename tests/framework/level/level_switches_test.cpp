// A level's switches in its profile, read and run on a whole level: mission 1
// done by a landing once its flag is set, the progress counting an item at
// its tap, and the pointer leaving the play area hiding the hint markers.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "framework/level_root.h"
#include "platform/display/stage.h"
#include "platform/time/clock.h"

namespace pelverine::framework {
namespace {

// Opens whole levels from profile, scene, progress, rule and puzzle texts, plays them with pointer
// events, and checks flags, milestones and the order of the callbacks noted in calls. Nothing
// moves by itself: advance runs scheduled work and tweens, while tickClips on the stage steps the
// clips, so a test has to use the one its effect depends on. The clock, library and stage belong
// to the fixture and outlast a level, which lets one test open several levels in turn.
constexpr const char* kProfile = R"(number: 9
scenes: {rooms: 1, closeups: 0, inspects: 0}
icons: 3
families:
  - {name: "obj_taken{}", last: 3}
  - {name: "puzzlesolved{}", last: 12}
switches: {continueNeedsSaveCheck: false, endCheckAtStart: false, navHintFree: true,
           leaveHidesHints: true}
missionOne: {flag: t2, at: landing}
)";

constexpr const char* kScenes = R"({
  "symbols": {
    "main1": {"children": [
      {"name": "object1", "rect": [100, 100, 100, 100]},
      {"name": "object2", "rect": [400, 100, 100, 100]}]}
  }})";

// Each item's flag is a milestone of its own, so the number reached tells how many of the two
// items have been counted.
constexpr const char* kProgress = R"(refresh: {afterFlag: true, onLandAndUse: false}
milestones:
  1: t1
  2: t2
)";

class LevelSwitches : public ::testing::Test {
 protected:
  // Loads the scenes before creating the level, puts its clip on the stage so that pointer events
  // can reach it, connects the callbacks and only then starts play. The progress table is the same
  // for every test; the profile, scenes, rule tables and puzzles can vary.
  void open(const std::string& profile, const char* scenes = kScenes,
            std::vector<rules::RuleSource> tables = {},
            std::optional<rules::RuleSource> puzzles = std::nullopt) {
    library.loadText(scenes, "test");
    LevelSources sources;
    sources.profile = {"level.yaml", profile};
    sources.progress = rules::RuleSource{"progress.yaml", kProgress};
    sources.rules = std::move(tables);
    sources.puzzles = std::move(puzzles);
    std::vector<std::string> errors;
    level = LevelRoot::create(sources, library, scheduler, tweener, {}, {}, errors);
    // A level that cannot be built comes back as null, with the reasons in errors; the first of
    // them is printed.
    ASSERT_NE(level, nullptr) << (errors.empty() ? "" : errors.front());
    stage.addChild(level->takeControllerClip());
    level->gameMc().setMissionsOpener([this] { calls.emplace_back("missions"); });
    level->gameMc().setHintHider([this] { calls.emplace_back("hide hints"); });
    level->startPlay();
    // Drops whatever the start of play called, so a test sees only the callbacks its own actions
    // cause.
    calls.clear();
  }
  void tapAt(double x, double y) {
    stage.pointerDown(x, y, 0);
    stage.pointerUp(x, y, 0);
    stage.collectGarbage();
  }
  // The clock moves first because the scheduler and the tweener are both given the new time. The
  // whole span is one jump, not a run of frames: advance(500) updates the tweens once, at the end.
  // Clips are not stepped here.
  void advance(std::int64_t ms) {
    clock.advance(ms);
    scheduler.runDue(clock.nowMs());
    tweener.update(clock.nowMs());
  }

  // The clock is declared first because the scheduler and tweener are built on it. Members are
  // destroyed in reverse order, so the level goes before the stage, library, tweener and scheduler
  // it was opened with.
  time::ManualClock clock;
  time::Scheduler scheduler{clock};
  display::Tweener tweener{clock};
  display::ClipLibrary library;
  display::Stage stage;
  std::unique_ptr<LevelRoot> level;
  std::vector<std::string> calls;
};

// The profile sets each switch to the opposite of its default, so a switch that was not read would
// show up as the value checked on the plain profile further down.
TEST_F(LevelSwitches, TheProfileReadsEverySwitchAndMissionOne) {
  open(kProfile);
  const LevelProfile& profile = level->profile();
  EXPECT_FALSE(profile.switches.continueNeedsSaveCheck);
  EXPECT_FALSE(profile.switches.endCheckAtStart);
  EXPECT_TRUE(profile.switches.navHintFree);
  EXPECT_TRUE(profile.switches.leaveHidesHints);
  // The short form t2 is stored as the full flag name, and a single word after "at" turns on that
  // moment alone.
  EXPECT_EQ(profile.missionOne.flag, "obj_taken2");
  EXPECT_TRUE(profile.missionOne.atLanding);
  EXPECT_FALSE(profile.missionOne.atStart);

  const LevelProfile plain =
      readProfile("number: 1\nscenes: {rooms: 1, closeups: 0, inspects: 0}\nfamilies: []\n",
                  "level.yaml")
          .profile;
  EXPECT_TRUE(plain.switches.continueNeedsSaveCheck) << "the framework's own behaviour";
  EXPECT_TRUE(plain.switches.endCheckAtStart);
  EXPECT_FALSE(plain.switches.navHintFree);
  EXPECT_FALSE(plain.switches.leaveHidesHints);
  EXPECT_TRUE(plain.missionOne.flag.empty());
  EXPECT_EQ(plain.data.savedGameKey, "saved");

  struct Case {
    const char* extra;
    const char* reason;
  };
  // Each extra line becomes the fifth line of an otherwise valid profile, after number, scenes,
  // icons and families. The family ends at 2, so t9 is out of range while t1 is valid, which
  // leaves "at" as the only fault in the cases that use t1.
  const Case cases[] = {
      {"switches: {glitterFree: true}\n", "unknown switch 'glitterFree'"},
      {"switches: {navHintFree: maybe}\n", "a switch has the wrong type"},
      {"missionOne: {flag: t9, at: landing}\n", "no flag 'obj_taken9'"},
      {"missionOne: {flag: t1, at: [landing, menu]}\n", "not 'menu'"},
      {"missionOne: {flag: t1}\n", "'missionOne' is {flag: FLAG, at: [landing, start]}"},
      {"savedGameKey: started\n", "'savedGameKey' is 'saved' or 'saveCheck'"},
      {"sharedIcon: []\n", "unknown key 'sharedIcon'"},
  };
  for (const Case& c : cases) {
    const auto read = readProfile(
        std::string("number: 1\nscenes: {rooms: 1, closeups: 0, inspects: 0}\nicons: 2\n"
                    "families: [{name: \"obj_taken{}\", last: 2}]\n") +
            c.extra,
        "level.yaml");
    // Exactly one error is wanted, so a fault must not cause others to be reported after it.
    ASSERT_EQ(read.errors.size(), 1u) << c.extra;
    EXPECT_EQ(read.errors[0].line, 5) << c.extra;
    EXPECT_NE(read.errors[0].message.find(c.reason), std::string::npos) << read.errors[0].message;
  }
}

// Takes two items in turn. The first is counted as progress but its landing leaves mission 1 open,
// since the mission's flag is t2; the second completes it, and the missions callback comes after
// the one that hides the hints.
TEST_F(LevelSwitches, ALandingCompletesMissionOneOnceItsFlagIsSetAndTheTapCountsTheItem) {
  open(kProfile);
  tapAt(150, 150);  // object1
  EXPECT_EQ(level->progress().reached(), 1) << "counted at the tap, before it lands";
  advance(500);
  EXPECT_FALSE(level->data().mission("task1"));
  EXPECT_EQ(calls, (std::vector<std::string>{"hide hints"}));

  // Cleared so that the list compared below covers the second pick-up only.
  calls.clear();
  tapAt(450, 150);  // object2, mission 1's item
  EXPECT_FALSE(level->data().mission("task1")) << "mission 1 waits for the landing";
  advance(500);
  EXPECT_TRUE(level->data().mission("task1"));
  EXPECT_TRUE(level->data().record().get("task1").boolOr(false));
  EXPECT_EQ(calls, (std::vector<std::string>{"hide hints", "missions"}));
}

TEST_F(LevelSwitches, PointerLeavingThePlayAreaHidesTheHintsOnlyWhereTheLevelSaysSo) {
  open(kProfile);
  stage.pointerLeave();
  EXPECT_EQ(calls, (std::vector<std::string>{"hide hints"}));

  // The next level opened on the stage before this one is gone keeps its own.
  std::unique_ptr<LevelRoot> first = std::move(level);
  // Two levels now share the stage, and opening this one has emptied calls. Once the first is
  // destroyed, a single entry shows that its handler went with it and that the second level's
  // handler stayed: two entries would mean a leftover, none a handler lost.
  open(kProfile);
  first.reset();
  stage.pointerLeave();
  EXPECT_EQ(calls, (std::vector<std::string>{"hide hints"}));

  level.reset();
  calls.clear();
  std::string plain = kProfile;
  // 21 is the length of "leaveHidesHints: true", so exactly that text is swapped.
  plain.replace(plain.find("leaveHidesHints: true"), 21, "leaveHidesHints: false");
  open(plain);
  stage.pointerLeave();
  EXPECT_TRUE(calls.empty());
}

// A lid whose press hides the hint markers: the ring a hint put on it goes
// with the press that opens it.
TEST_F(LevelSwitches, AnOpeningThatHidesHintsHidesTheLevelsMarkers) {
  constexpr const char* kLidScenes = R"({
    "symbols": {
      "main1/Lid": {"steps": 3, "children": [{"name": "mc", "rect": [100, 100, 100, 100]}]},
      "main1": {"children": [{"name": "Lid", "symbol": "main1/Lid", "kind": "OpenableClip",
                              "params": {"flag": "open1", "hideHints": true}}]}
    }})";
  std::string profile = kProfile;
  // The shared profile has no family for open1, so one is added at the head of the list; 10 is the
  // length of the replaced "families:" line with its line break.
  profile.replace(profile.find("families:\n"), 10, "families:\n  - {name: \"open{}\", last: 1}\n");
  open(profile, kLidScenes);
  tapAt(150, 150);
  EXPECT_TRUE(level->data().flag("open1"));
  EXPECT_EQ(calls, std::vector<std::string>{"hide hints"});
}

// A lock whose opening, at its step 4, lets the room's water run.
constexpr const char* kSluiceScenes = R"({
  "symbols": {
    "main1/Sluice": {"steps": 5, "children": [{"name": "s1", "rect": [100, 100, 100, 100]}]},
    "main1/water": {"steps": 3},
    "main1": {"children": [
      {"name": "Sluice", "symbol": "main1/Sluice", "kind": "PuzzleClip"},
      {"name": "water", "symbol": "main1/water"}]}
  }})";

TEST_F(LevelSwitches, APuzzlesOpeningStepCanPlayAnotherClipOfTheRoom) {
  // The clip table hooks steps 4 and 5 of the lock. Step 5 is also the lock's last step, so its
  // own work and the level's hook meet there, and both must run.
  open(kProfile, kSluiceScenes,
       {{"clips.yaml", "clips:\n  Sluice:\n    4: play water from 2\n    5: set t3\n"}},
       rules::RuleSource{"puzzles.yaml",
                         "Sluice:\n  kind: DialLock\n  form: direct\n  flag: 12\n  steps: 5\n"
                         "  dials: 3\n  target: [2]\n"});
  // Steps exist on clips only, so the found nodes are cast; a missing name or another node type
  // gives null and stops the test below.
  auto* sluice = dynamic_cast<display::Clip*>(level->gameMc().sceneNode()->find("Sluice"));
  auto* water = dynamic_cast<display::Clip*>(level->gameMc().sceneNode()->find("water"));
  ASSERT_NE(sluice, nullptr);
  ASSERT_NE(water, nullptr);
  // Stopped so that ticks leave it at step 1; any later movement must come from the lock's hook.
  water->stop();
  tapAt(150, 150);
  EXPECT_TRUE(level->data().flag("puzzlesolved12"));
  EXPECT_TRUE(level->inputLocked()) << "direct dials lock input while the lock opens";
  // The first move of the opening comes from the clock, the later ones from ticks. The lock goes
  // 2, 3, 4, 5, and on reaching 4 it sends the water from 1 to 2 and sets it playing.
  advance(200);
  EXPECT_EQ(sluice->currentStep(), 2);
  stage.tickClips();
  EXPECT_EQ(sluice->currentStep(), 3);
  EXPECT_EQ(water->currentStep(), 1);
  stage.tickClips();
  EXPECT_EQ(sluice->currentStep(), 4);
  EXPECT_EQ(water->currentStep(), 2);
  EXPECT_TRUE(water->isPlaying());
  stage.tickClips();
  EXPECT_EQ(sluice->currentStep(), 5);
  EXPECT_FALSE(level->inputLocked()) << "the lock's own final step still runs";
  EXPECT_TRUE(level->data().flag("obj_taken3")) << "and the level's hook after it";
}

// The level's own hooks: the start of play, a pick-up's tap and landing, and
// a puzzle's success.
TEST_F(LevelSwitches, TheLevelsHooksRunAtTheStartAPickUpAndAPuzzlesSuccess) {
  constexpr const char* kScenesWithItem = R"({
    "symbols": {
      "main1/Sluice": {"steps": 5, "children": [{"name": "s1", "rect": [100, 100, 100, 100]}]},
      "main1": {"children": [
        {"name": "Sluice", "symbol": "main1/Sluice", "kind": "PuzzleClip"},
        {"name": "object1", "rect": [400, 100, 100, 100]}]}
    }})";
  // Every hook sets a different puzzle flag, so each can be seen to run by itself. The "before"
  // and "after" hooks both ask for t1: p2 stays unset because the item is not yet taken, and p3 is
  // set because it is.
  open(kProfile, kScenesWithItem,
       {{"hooks.yaml",
         "start: [set p1]\n"
         "pickups:\n  1: {before: [if t1: set p2], after: [if t1: set p3], landing: [set p4]}\n"
         "solved:\n  12: [set p5]\n"}},
       rules::RuleSource{"puzzles.yaml",
                         "Sluice:\n  kind: DialLock\n  form: direct\n  flag: 12\n  steps: 5\n"
                         "  dials: 3\n  target: [2]\n"});
  const Data& data = level->data();
  EXPECT_TRUE(data.flag("puzzlesolved1")) << "the start of play";

  tapAt(450, 150);  // object1
  EXPECT_FALSE(data.flag("puzzlesolved2")) << "before the item is taken";
  EXPECT_TRUE(data.flag("puzzlesolved3")) << "after it is taken";
  EXPECT_FALSE(data.flag("puzzlesolved4"));
  advance(500);
  EXPECT_TRUE(data.flag("puzzlesolved4")) << "at its landing";

  tapAt(150, 150);  // the lock's one dial onto its target
  EXPECT_TRUE(data.flag("puzzlesolved12"));
  // The puzzle's own flag is there right after the tap; its hook is checked only once the clock
  // has moved.
  advance(1);
  EXPECT_TRUE(data.flag("puzzlesolved5")) << "after the puzzle's success";
}

}  // namespace
}  // namespace pelverine::framework
