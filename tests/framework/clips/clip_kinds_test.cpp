// Content clip kinds on a small room: rebuilt from the state store whenever
// the room is shown, writing every change through, and never outliving it.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "clip_fixture.h"
#include "platform/display/text_field.h"

namespace pelverine::framework::clips::testing {
namespace {

// Every kind once, with step counts small enough to tick through.
constexpr const char* kPack = R"({
  "symbols": {
    "room": { "children": [
      { "name": "lid", "symbol": "lid", "kind": "OpenableClip",
        "params": { "flag": "open2", "object": 8, "hideHints": true, "locksInput": true } },
      { "name": "zm1", "symbol": "box", "kind": "OpenableClip",
        "params": { "flag": "open15", "relock": { "lockFlag": "obj_hit3", "closingStep": 6,
                    "openedFlag": "obj_hit1", "dropEntryStep": 7,
                    "hotspot": { "element": "zoom30", "flag": "obj_taken3" } } } },
      { "name": "holder", "symbol": "holder", "kind": "ItemHolder", "params": { "object": 3 } },
      { "name": "zm4", "symbol": "target", "kind": "RevealTarget",
        "params": { "trigger": "obj_hit4", "object": 1 } },
      { "name": "zm13", "symbol": "pot", "kind": "RevealTarget",
        "params": { "trigger": "obj_hit13",
                    "take": { "step": 4, "flag": "obj_hit45", "icon": 26 } } },
      { "name": "zm6", "symbol": "sockets", "kind": "RevealTarget",
        "params": { "sockets": [ { "element": "s1", "flag": "obj_hit6" },
                                 { "element": "s2", "flag": "obj_hit7" } ],
                    "passing": { "step": 3, "play": "zm21" },
                    "hotspot": { "element": "zoom19", "flag": "puzzlesolved9" } } },
      { "name": "zm21", "symbol": "mission", "kind": "MissionClip",
        "params": { "trigger": "obj_hit21", "mission": "task2",
                    "idle": { "when": ["obj_hit6", "obj_hit7"], "first": 3, "last": 6 } } },
      { "name": "zm11", "symbol": "leaver", "kind": "RevealTarget",
        "params": { "trigger": "obj_hit11", "passing": { "step": 3, "scene": "main2" } } },
      { "name": "once", "symbol": "oneshot", "kind": "OneShotAnimation",
        "params": { "condition": "obj_hit11", "played": "puzzlesolved23" } },
      { "name": "prompt", "symbol": "prompt", "kind": "MissionsPrompt" },
      { "name": "tag", "symbol": "tag", "kind": "MissionsPrompt" },
      { "name": "home", "symbol": "home", "kind": "HomeButtonClip",
        "keys": [ { "step": 1, "x": 1000, "y": 600 } ] },
      { "name": "zom2", "symbol": "marker", "kind": "GlitterMarker" },
      { "name": "zom7", "symbol": "marker" },
      { "name": "zomhit6", "symbol": "marker" },
      { "name": "zomp1", "symbol": "marker" },
      { "name": "zombie", "symbol": "marker" },
      { "name": "plain", "symbol": "plain" }
    ] },
    "lid": { "steps": 5, "children": [ { "name": "mc", "rect": [0, 0, 40, 40] },
                                       { "name": "object8", "rect": [0, 0, 9, 9], "from": 5 } ] },
    "box": { "steps": 12, "children": [ { "name": "mc", "rect": [0, 0, 40, 40] },
                                        { "name": "zoom30", "rect": [0, 0, 9, 9], "from": 11 } ] },
    "holder": { "children": [ { "name": "object3", "rect": [0, 0, 9, 9] } ] },
    "target": { "steps": 10, "children": [ { "name": "object1", "rect": [0, 0, 9, 9] },
                                          { "name": "object2", "rect": [0, 0, 9, 9] } ] },
    "pot": { "steps": 8, "children": [ { "name": "mc", "rect": [0, 0, 40, 40], "from": 4 } ] },
    "sockets": { "steps": 5, "children": [ { "name": "s1", "symbol": "socket" },
                                           { "name": "s2", "symbol": "socket" },
                                           { "name": "zoom19", "rect": [0, 0, 9, 9], "from": 5 } ] },
    "socket": { "steps": 3 },
    "mission": { "steps": 12 },
    "leaver": { "steps": 6 },
    "oneshot": { "steps": 4 },
    "prompt": { "children": [ { "name": "btn2", "rect": [0, 0, 40, 40] },
                              { "name": "txt", "symbol": "text", "kind": "LocalizedTextClip" } ] },
    "text": { "steps": 3, "labels": { "en": 1, "de": 2, "fr": 3 } },
    "tag": { "children": [ { "name": "btn2", "rect": [0, 0, 120, 60] } ] },
    "home": { "children": [ { "name": "face", "rect": [0, 0, 50, 50] } ] },
    "marker": { "children": [ { "name": "gliter", "symbol": "sparkle" } ] },
    "sparkle": { "steps": 4 },
    "plain": { "steps": 3, "children": [ { "name": "object5", "rect": [0, 0, 9, 9] } ] }
  } })";

class ClipKinds : public ClipFixture {
 protected:
  ClipKinds() : ClipFixture(kPack) {}

  // A refused flag ends only this helper, not the calling test, which goes on with the later flags
  // unset.
  void set(const std::vector<std::string>& flags) {
    for (const auto& name : flags) ASSERT_TRUE(data.setFlag(name)) << name;
  }
  // Counts over the host's whole call list, which leaving a scene does not clear, so the total
  // spans all visits of a test.
  int missionPanels() const {
    return static_cast<int>(std::count(host.calls.begin(), host.calls.end(), "missions panel"));
  }
};

// Each case sets flags first and builds the room afterwards, then expects the clip to stand at its
// step with no tick run. A clip must therefore work out its resting step from the store while it
// is being attached. Example: zm13 with obj_hit13 alone waits at its take step 4, and with
// obj_hit45 as well it stands at its last step, 8.
TEST_F(ClipKinds, ReentryShowsEachClipsStateAtOnceWithoutSound) {
  struct Case {
    std::vector<std::string> flags;
    std::string clip;
    int step;
  };
  const std::vector<Case> cases = {
      {{}, "lid", 1},
      {{"open2"}, "lid", 5},
      {{"obj_hit1"}, "zm1", 12},
      // The lock flag is read only at step 2: a new visit stands closed.
      {{"obj_hit3", "open15"}, "zm1", 1},
      {{"obj_hit4"}, "zm4", 10},
      {{"obj_hit13"}, "zm13", 4},
      {{"obj_hit13", "obj_hit45"}, "zm13", 8},
      {{"obj_hit6"}, "zm6", 1},
      {{"obj_hit6"}, "zm6/s1", 3},
      {{"obj_hit6"}, "zm6/s2", 1},
      {{"obj_hit6", "obj_hit7"}, "zm6", 5},
      {{"obj_hit6", "obj_hit7", "obj_hit21"}, "zm21", 12},
      {{"obj_hit11", "puzzlesolved23"}, "once", 4},
      {{}, "once", 1},
      {{"open31"}, "prompt", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip);
    // Clears the flags of the case before. Sounds are cleared too, but host.calls is not, so the
    // panel count after the loop covers all the cases; just one of them sets obj_hit21, the
    // trigger of task2.
    data.resets();
    set(c.flags);
    host.sounds.clear();
    // The first round has no room yet; leave() copes with that, so no separate enter() is needed.
    reenter();
    display::Clip* shown = clip(c.clip);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->currentStep(), c.step);
    EXPECT_FALSE(shown->isPlaying());
    EXPECT_TRUE(host.sounds.empty());
  }
  EXPECT_EQ(missionPanels(), 1) << "only the first finish of task2 opens the panel";
}

// The flag is written at the press, not at the end of the animation. That is why a lid left at
// step 3 of 5 is found at step 5 on the next visit.
TEST_F(ClipKinds, OpenableOpensOncePerPressAndACutShortOpeningIsOpenNextVisit) {
  enter();
  press(node("lid/mc"));
  EXPECT_EQ(host.sounds, std::vector<std::string>{"draw"});
  EXPECT_EQ(host.calls, std::vector<std::string>{"hide hints"});
  EXPECT_TRUE(data.flag("open2"));
  EXPECT_TRUE(recorded("open2"));
  // The press itself moves the lid from step 1 to 2; no tick has run yet.
  EXPECT_EQ(clip("lid")->currentStep(), 2);
  EXPECT_TRUE(host.lock.locked());
  press(node("lid/mc"));
  EXPECT_EQ(host.sounds.size(), 1U) << "a press while it opens does nothing";

  tick(1);
  reenter();
  EXPECT_FALSE(host.lock.locked()) << "the destroyed clip's lock went with it";
  EXPECT_EQ(clip("lid")->currentStep(), 5);
  // object8 exists only from step 5 of the lid, so finding it also depends on the lid having been
  // rebuilt at its end.
  EXPECT_TRUE(node("lid/object8")->visible());

  // Taken from the open lid, it stays gone on every later visit.
  ASSERT_TRUE(data.setFlag("obj_taken8"));
  reenter();
  EXPECT_FALSE(node("lid/object8")->visible());
}

// The input lock counts its holds. The lid must give back the one it took and must not clear the
// lock as a whole, or input would return while another holder still needs it blocked.
TEST_F(ClipKinds, FinalStepReleasesOnlyItsOwnLock) {
  enter();
  InputLock::Hold flight = host.lock.hold();  // an item still flying to the inventory
  press(node("lid/mc"));
  EXPECT_EQ(host.lock.holdCount(), 2U);
  // The press put the lid at step 2, so three ticks pass 3 and 4 and reach the final step 5, where
  // its hold ends.
  tick(3);
  EXPECT_EQ(clip("lid")->currentStep(), 5);
  EXPECT_EQ(host.lock.holdCount(), 1U);
  EXPECT_TRUE(host.lock.locked()) << "the lid's end must not lift the flight's lock";
  flight.release();
  EXPECT_FALSE(host.lock.locked());
}

// One press has two outcomes, chosen at step 2 by obj_hit3. While that flag is unset the clip
// plays on to closing step 6 and returns to 1; once it is set the clip jumps to its last step, 12.
// open15 is recorded by the press in the first case too, so it does not mean that the clip stands
// open.
TEST_F(ClipKinds, ReLockingOpenableClosesUntilItsLockFlagIsSet) {
  enter();
  press(node("zm1/mc"));
  EXPECT_TRUE(recorded("open15"));
  tick(3);  // steps 3..5
  EXPECT_EQ(clip("zm1")->currentStep(), 5);
  tick(1);  // the closing step sends it back
  EXPECT_EQ(clip("zm1")->currentStep(), 1);
  EXPECT_FALSE(clip("zm1")->isPlaying());

  ASSERT_TRUE(data.setFlag("obj_hit3"));
  press(node("zm1/mc"));
  // No tick runs between the press and this check, so the press has to carry the clip through step
  // 2 to step 12 by itself.
  EXPECT_EQ(clip("zm1")->currentStep(), 12) << "opens for good at step 2";
  EXPECT_TRUE(node("zm1/zoom30")->visible());

  // The item that opens it plays from the entry step; a taken box hides the hotspot.
  reenter();
  // obj_hit3 is still set, yet the clip is closed again: a new visit opens it from obj_hit1, not
  // from the lock flag.
  EXPECT_EQ(clip("zm1")->currentStep(), 1);
  ASSERT_TRUE(data.setFlag("obj_hit1"));
  ASSERT_TRUE(data.setFlag("obj_taken3"));
  // Starting at entry step 7 skips both the lock check at step 2 and the closing step 6; five
  // ticks then go from 7 to 12.
  clip("zm1")->gotoAndPlay(7);
  tick(5);
  EXPECT_EQ(clip("zm1")->currentStep(), 12);
  EXPECT_FALSE(clip("zm1")->isPlaying());
  // zoom30 exists from step 11, so at step 12 it is there but hidden, because its flag obj_taken3
  // is set.
  EXPECT_FALSE(node("zm1/zoom30")->visible());
}

// object1 is a child of zm4 from step 1, so visibility alone would not keep it from being taken
// early. The kind switches its input off until the last step is reached.
TEST_F(ClipKinds, ARevealTargetsItemCannotBeTakenBeforeItIsRevealed) {
  enter();
  const display::Node* object = node("zm4/object1");
  ASSERT_NE(object, nullptr);
  EXPECT_FALSE(object->inputEnabled()) << "drawn at rest behind what hides it, yet out of reach";
  data.setFlag("obj_hit4");
  // The flag is set before the clip plays, the order these tests use for an item put to use. Step
  // 10 is reached after eight ticks; the two left over show that the clip stops there.
  clip("zm4")->gotoAndPlay(2);
  tick(10);
  EXPECT_EQ(clip("zm4")->currentStep(), 10);
  EXPECT_TRUE(node("zm4/object1")->inputEnabled()) << "the final step hands it over";
}

// The taken flag is found from the child's own name, objectN with obj_takenN. It therefore works
// for object2, which zm4's parameters leave out, and for object5 in a clip that has no kind.
TEST_F(ClipKinds, TakenCollectablesNeverReappear) {
  set({"obj_taken3", "obj_taken1", "obj_taken2", "obj_hit4", "obj_taken5"});
  enter();
  EXPECT_FALSE(node("holder/object3")->visible());
  EXPECT_FALSE(node("zm4/object1")->visible());
  EXPECT_FALSE(node("zm4/object2")->visible()) << "a second item the parameters do not name";
  EXPECT_FALSE(node("plain/object5")->visible()) << "also in a clip of no kind";
  // A move to another step must not bring the hidden child back.
  clip("plain")->gotoAndStop(3);
  EXPECT_FALSE(node("plain/object5")->visible());
}

TEST_F(ClipKinds, OnePressAtTheTakeStepTakesTheItemAndPlaysOn) {
  enter();
  ASSERT_TRUE(data.setFlag("obj_hit13"));
  clip("zm13")->gotoAndPlay(2);
  // Two ticks go from step 2 to take step 4, where the clip waits for a press instead of playing
  // on to 8.
  tick(2);
  EXPECT_EQ(clip("zm13")->currentStep(), 4);
  EXPECT_FALSE(clip("zm13")->isPlaying());
  ASSERT_NE(node("zm13/mc"), nullptr);
  EXPECT_TRUE(node("zm13/mc")->handCursor());

  press(node("zm13/mc"));
  EXPECT_EQ(host.sounds, (std::vector<std::string>{"draw", "itemcollect"}));
  // Two flags come from one press: obj_taken26, formed from the icon number 26 and set through the
  // host, and obj_hit45, named in the parameters, which tells later visits that the take is done.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"hide hints", "take 26 obj_taken26"}));
  EXPECT_TRUE(recorded("obj_hit45"));
  EXPECT_FALSE(node("zm13/mc")->visible());
  // press() reaches the node although it is hidden now, so the clip itself has to ignore the
  // second press.
  press(node("zm13/mc"));
  EXPECT_EQ(host.calls.size(), 2U) << "the item is taken once";
  tick(4);
  EXPECT_EQ(clip("zm13")->currentStep(), 8);

  reenter();
  EXPECT_EQ(clip("zm13")->currentStep(), 8);
  // mc exists from step 4 on, so at step 8 it would show again if the rebuild did not hide it.
  EXPECT_FALSE(node("zm13/mc")->visible()) << "nothing left to take";
}

// Follows one chain across clips: filled sockets let zm6 play, its passing step 3 starts zm21, and
// zm21 loops until obj_hit21 is set and it is sent on past the loop. Finishing at step 12
// completes task2 in both store and record and opens the missions panel.
TEST_F(ClipKinds, FullSocketGroupStartsTheMissionClipWhichIdlesUntilItsItemArrives) {
  enter();
  EXPECT_FALSE(clip("zm6/s1")->isPlaying()) << "sockets rest until filled";
  set({"obj_hit6"});
  clip("zm6/s1")->gotoAndPlay(2);
  // One tick reaches the socket's last step, 3; the other two show that it does not wrap round to
  // 1.
  tick(3);
  EXPECT_EQ(clip("zm6/s1")->currentStep(), 3);
  EXPECT_FALSE(clip("zm6/s1")->isPlaying());

  set({"obj_hit7"});
  clip("zm6")->gotoAndPlay(2);
  tick(1);  // the passing step 3 starts zm21
  EXPECT_EQ(clip("zm21")->currentStep(), 2);
  EXPECT_TRUE(clip("zm21")->isPlaying());
  std::vector<int> seen;
  for (int i = 0; i < 12; ++i) {
    tick(1);
    seen.push_back(clip("zm21")->currentStep());
  }
  // The first sample is left out because from step 2 that tick arrives at 3. After it the loop
  // must stay within 4 to 6, and twelve ticks are enough to go round more than once.
  EXPECT_TRUE(std::all_of(seen.begin() + 1, seen.end(), [](int s) { return s >= 4 && s <= 6; }))
      << "it loops inside its idle steps";
  EXPECT_EQ(clip("zm6")->currentStep(), 5);
  EXPECT_TRUE(node("zm6/zoom19")->visible());

  set({"obj_hit21"});
  // Step 7 lies just past the idle range of 3 to 6, so the clip no longer loops, and five ticks
  // take it to its end at 12.
  clip("zm21")->gotoAndPlay(7);
  tick(5);
  EXPECT_EQ(clip("zm21")->currentStep(), 12);
  EXPECT_TRUE(data.mission("task2"));
  EXPECT_TRUE(recorded("task2"));
  EXPECT_EQ(missionPanels(), 1);

  reenter();
  EXPECT_EQ(clip("zm21")->currentStep(), 12);
  EXPECT_EQ(missionPanels(), 1) << "a mission clip reached again does not reopen the panel";
  set({"puzzlesolved9"});
  reenter();
  EXPECT_FALSE(node("zm6/zoom19")->visible());
}

// The trigger flag is saved before the animation ends, the mission only at its end. Leaving at
// step 9 of 12 therefore leaves obj_hit21 set without task2, and the next visit has to make up the
// completion, including the panel, or the mission could never finish.
TEST_F(ClipKinds, MissionLeftMidAnimationCompletesOnTheNextVisit) {
  set({"obj_hit6", "obj_hit7"});
  enter();
  // Nothing started zm21 here: with both idle flags set when the room is built, it begins its loop
  // on its own.
  EXPECT_TRUE(clip("zm21")->isPlaying()) << "idling in its loop";
  set({"obj_hit21"});
  clip("zm21")->gotoAndPlay(7);
  tick(2);
  leave();
  EXPECT_FALSE(data.mission("task2"));
  enter();
  EXPECT_TRUE(data.mission("task2"));
  EXPECT_EQ(missionPanels(), 1);
}

// A mission clip that is its own socket group: four sockets filled in any
// order, the board finished only once all four are.
constexpr const char* kBoardPack = R"({
  "symbols": {
    "room": { "children": [
      { "name": "zm6", "symbol": "board", "kind": "MissionClip",
        "params": { "mission": "task2",
                    "sockets": [ { "element": "s1", "flag": "obj_hit6" },
                                 { "element": "s2", "flag": "obj_hit7" },
                                 { "element": "s3", "flag": "obj_hit8" },
                                 { "element": "s4", "flag": "obj_hit9" } ] } }
    ] },
    "board": { "steps": 6, "children": [ { "name": "s1", "symbol": "socket" },
                                         { "name": "s2", "symbol": "socket" },
                                         { "name": "s3", "symbol": "socket" },
                                         { "name": "s4", "symbol": "socket" } ] },
    "socket": { "steps": 3 }
  } })";

// Uses its own pack, in which zm6 is a MissionClip that has sockets and no trigger flag, so its
// sockets alone decide when it is finished.
class MissionBoard : public ClipFixture {
 protected:
  MissionBoard() : ClipFixture(kBoardPack) {}
  int missionPanels() const {
    return static_cast<int>(std::count(host.calls.begin(), host.calls.end(), "missions panel"));
  }
};

// Socket clips rest by their own flags, while the board looks at all four. With only obj_hit9 set,
// s4 stands filled at step 3 and the board stays at step 1; two of four is still not enough for
// task2.
TEST_F(MissionBoard, FilledSocketsRestFilledAndOnlyTheFullBoardCompletesTheMission) {
  // The last socket filled first: the board still waits for the other three.
  ASSERT_TRUE(data.setFlag("obj_hit9"));
  enter();
  EXPECT_EQ(clip("zm6")->currentStep(), 1);
  EXPECT_EQ(clip("zm6/s4")->currentStep(), 3);
  EXPECT_EQ(clip("zm6/s1")->currentStep(), 1);
  EXPECT_FALSE(clip("zm6/s1")->isPlaying()) << "sockets rest until filled";
  ASSERT_TRUE(data.setFlag("obj_hit6"));
  clip("zm6/s1")->gotoAndPlay(2);
  tick(3);
  EXPECT_EQ(clip("zm6/s1")->currentStep(), 3);
  EXPECT_FALSE(clip("zm6/s1")->isPlaying());
  EXPECT_FALSE(data.mission("task2"));

  ASSERT_TRUE(data.setFlag("obj_hit7"));
  ASSERT_TRUE(data.setFlag("obj_hit8"));
  // Four ticks take the board from step 2 to its last step, 6, where the mission completes; the
  // fifth shows that it stays there.
  clip("zm6")->gotoAndPlay(2);
  tick(5);
  EXPECT_EQ(clip("zm6")->currentStep(), 6);
  EXPECT_TRUE(data.mission("task2"));
  EXPECT_EQ(missionPanels(), 1);

  reenter();
  EXPECT_EQ(clip("zm6")->currentStep(), 6);
  for (const char* socket : {"zm6/s1", "zm6/s2", "zm6/s3", "zm6/s4"}) {
    EXPECT_EQ(clip(socket)->currentStep(), 3) << socket;
  }
  EXPECT_EQ(missionPanels(), 1) << "a board reached again does not reopen the panel";
}

TEST_F(ClipKinds, PassingStepThatShowsAScenePlaysTheOneShotThereOnce) {
  // Makes the scene go away while zm11's step handler is still running, so the clip must not touch
  // itself after asking for the scene.
  host.onShowScene = [this] { leave(); };
  enter();
  set({"obj_hit11"});
  // The passing step acts only when playback arrives at it. Without this difference, placing a
  // clip at step 3 would change the scene by itself.
  clip("zm11")->gotoAndStop(3);
  EXPECT_TRUE(host.calls.empty()) << "a jump to the passing step does not act";
  clip("zm11")->gotoAndPlay(2);
  tick(1);
  EXPECT_EQ(host.calls, std::vector<std::string>{"scene main2"});
  // The reference empties itself once the room is destroyed, so no test has to reset it.
  EXPECT_FALSE(room) << "the close-up was left before its final step";

  // Shown for the first time with its condition set, the one-shot plays once.
  enter();
  // The played flag is recorded when the animation starts, so a one-shot cut short by leaving
  // would not start again.
  EXPECT_TRUE(recorded("puzzlesolved23"));
  EXPECT_TRUE(clip("once")->isPlaying());
  EXPECT_EQ(clip("zm11")->currentStep(), 6) << "the target's end runs on a later visit";
  // Two ticks are enough for the four steps, since the clip already stands at step 2 once it has
  // been built.
  tick(2);
  EXPECT_EQ(clip("once")->currentStep(), 4);
  EXPECT_FALSE(clip("once")->isPlaying());
  reenter();
  EXPECT_EQ(clip("once")->currentStep(), 4);
}

// The tag symbol has no txt child, so the prompt adds a text field of that name and fills it from
// the host's text for prompt.missions. The other prompt has its own txt clip, which must stay a
// clip.
TEST_F(ClipKinds, AMissionsPromptWithoutTextArtIsWrittenWithTheLevelsWords) {
  host.texts["prompt.missions"] = "Tap to see your tasks.";
  enter();
  const auto* words = dynamic_cast<const display::TextField*>(node("tag/txt"));
  ASSERT_NE(words, nullptr);
  EXPECT_EQ(words->text(), "Tap to see your tasks.");
  EXPECT_FALSE(words->inputEnabled()) << "a press on the words reaches the tag";
  EXPECT_EQ(dynamic_cast<const display::TextField*>(node("prompt/txt")), nullptr)
      << "a prompt with text art keeps it and is not written over";
  leave();
}

TEST_F(ClipKinds, DismissedMissionsPromptStaysHiddenAfterResume) {
  host.languageKey = "de";
  enter();
  EXPECT_EQ(clip("prompt/txt")->currentStep(), 2) << "its text follows the language";
  EXPECT_TRUE(clip("prompt")->visible());
  press(node("prompt/btn2"));
  EXPECT_FALSE(clip("prompt")->visible());
  EXPECT_EQ(missionPanels(), 1);
  EXPECT_TRUE(host.sounds.empty());
  EXPECT_TRUE(recorded("open31"));
  leave();

  // A second store reads the same record, as a new session would. restore() has to come after
  // useRecord(), which gives it the record to read open31 from.
  Data resumed(testLayout());
  resumed.useRecord(record);
  resumed.restore();
  FakeHost resumedHost(resumed);
  library.setInstanceHook(registry.hook(resumedHost));
  enter();
  EXPECT_FALSE(clip("prompt")->visible());
  // resumedHost and its store are locals and die before the fixture's stage does. The hook must be
  // dropped and the room left here, or clips and library would still refer to a host that is gone.
  library.setInstanceHook({});
  leave();
}

// No label matches xx, so the text stands at step 1, which is also the step of the en label.
TEST_F(ClipKinds, TextOfAnUnknownLanguageFallsBack) {
  host.languageKey = "xx";
  enter();
  EXPECT_EQ(clip("prompt/txt")->currentStep(), 1);
  EXPECT_FALSE(clip("prompt/txt")->isPlaying());
}

TEST_F(ClipKinds, HomeButtonLeavesOnPointerDownOnce) {
  enter();
  // Uses the stage's pointer input, not press(), so position matters: the button's key puts it at
  // 1000, 600 and its face is 50 by 50, which makes 1010, 610 a hit.
  stage.pointerDown(1010, 610, 0);
  EXPECT_EQ(host.calls, std::vector<std::string>{"leave"});
  stage.pointerUp(10, 700, 0);
  // A full second click on the same spot must add nothing, although the first press was let go
  // outside the button.
  stage.pointerDown(1010, 610, 0);
  stage.pointerUp(1010, 610, 0);
  EXPECT_EQ(host.calls, std::vector<std::string>{"leave"});
  EXPECT_TRUE(host.sounds.empty());
}

// The room is built once with glitter on and once with it off, and each time the setting is
// flipped afterwards. A marker that is on has its sparkle already at step 2 without a tick; one
// that is off hides it at step 1 but still shows the hand cursor.
TEST_F(ClipKinds, EveryMarkerHonoursGlitterAsItWasWhenBuilt) {
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on);
    host.glitter = on;
    reenter();
    // Markers named zomN, or zom, a word and a number, sparkle without a kind.
    for (const char* marker : {"zom2", "zom7", "zomhit6", "zomp1"}) {
      SCOPED_TRACE(marker);
      display::Clip* sparkle = clip(std::string(marker) + "/gliter");
      ASSERT_NE(sparkle, nullptr);
      EXPECT_EQ(sparkle->visible(), on);
      EXPECT_EQ(sparkle->isPlaying(), on);
      EXPECT_EQ(sparkle->currentStep(), on ? 2 : 1);
      EXPECT_FALSE(sparkle->inputEnabled());
      EXPECT_TRUE(clip(marker)->handCursor());
    }
    EXPECT_FALSE(clip("zombie")->handCursor()) << "a name without a number is no marker";
    host.glitter = !on;
    EXPECT_EQ(clip("zom2/gliter")->visible(), on) << "read only when built";
  }
}

TEST_F(ClipKinds, AttachingTwiceAttachesOnce) {
  enter();
  display::Clip* lid = clip("lid");
  // Takes the first child of the room symbol, which has to remain lid in the pack for the
  // definition to match the clip.
  const display::ChildDef& def = library.symbol("room")->children.front();
  // The library's hook already attached this clip when the room was built, so a second attach is
  // refused. The single sound after one press shows that no second handler was added.
  EXPECT_FALSE(registry.attach(*lid, def, host));
  press(node("lid/mc"));
  EXPECT_EQ(host.sounds.size(), 1U);
}

}  // namespace
}  // namespace pelverine::framework::clips::testing
