// Running rules: actions in order, delayed actions and their owners, drops,
// hint choice and drag paths.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "fake_host.h"
#include "framework/rules/loader.h"
#include "framework/rules/runner.h"

namespace pelverine::framework::rules {
namespace {

using Log = std::vector<std::string>;

// Builds the expected hint from the common fields and leaves the others at their defaults. Tests
// that expect a path, a move or a mark set it on the result before comparing.
Hint hintOf(Hint::Kind kind, int number, std::string scene = {}) {
  Hint hint;
  hint.kind = kind;
  hint.number = number;
  hint.scene = std::move(scene);
  return hint;
}

// Holds rules loaded from inline text and a host driven by hand. A test loads its text, makes a
// runner over the rules and host, calls one of the runner's entry points and reads the log or the
// chosen result.
class RunnerTest : public ::testing::Test {
 protected:
  // A fatal assert in a helper leaves only the helper, so the test body still goes on, with the
  // rules it had before. The message is built only on failure, so front() is not called on an
  // empty list.
  void load(const std::string& text) {
    LoadResult loaded = loadRules({{"rules.yaml", text}});
    ASSERT_EQ(loaded.errors.size(), 0u) << loaded.errors.front().text();
    rules = std::move(loaded.rules);
  }
  void advance(std::int64_t ms) {
    clock.advance(ms);
    scheduler.runDue(clock.nowMs());
  }

  // Declaration order matters: the host holds references to the scheduler and the log, and the
  // scheduler is built on the clock.
  time::ManualClock clock;
  time::Scheduler scheduler{clock};
  Log log;
  testing::FakeHost host{scheduler, log};
  LevelRules rules;
};

TEST_F(RunnerTest, ActionsRunInOrderAndGuardsDecide) {
  load(R"(start:
  - lock
  - if t1: give 3
  - if not t1: [set t1, play zm1 from open, stop zm14 at 2]
  - if t1:
      - show zoom30
      - hide zom3
  - remove 21
  - scene main2
  - sound fit
  - refresh
  - missions
  - removel
  - run tail
runs:
  tail: [unlock]
)");
  // The same guard gives two answers in one run: "if t1" skips the give at first, then holds after
  // "set t1" has logged obj_taken1. Guards are therefore tested as each action is reached, not
  // once at the start.
  RuleRunner(rules, host).gameStart();
  EXPECT_EQ(log, (Log{"lock", "set obj_taken1", "play zm1 open", "stop zm14 2", "show zoom30",
                      "hide zom3", "remove 21", "scene main2", "sound fit", "refresh", "missions",
                      "removel", "unlock"}));
}

TEST_F(RunnerTest, DelayedActionsWaitAndTestTheirGuardWhenTheyRun) {
  load(R"(start:
  - after 1000:
      - if h8: play zm8 from 2
  - after 500: set h8
)");
  // The runner is a temporary that is gone at the end of this statement, before either timer is
  // due. Delayed actions have to work from the rules and the host, which outlive it.
  RuleRunner(rules, host).gameStart();
  advance(499);
  EXPECT_TRUE(log.empty());
  advance(1);
  EXPECT_EQ(log, Log{"set obj_hit8"});
  // The guard on h8 was false when the 1000 ms action was scheduled. The 500 ms action has set the
  // flag since, so zm8 plays only because the guard is tested at 1000 ms.
  advance(500);
  EXPECT_EQ(log, (Log{"set obj_hit8", "play zm8 2"}));
}

TEST_F(RunnerTest, DelayedActionsDieWithTheirOwner) {
  load(R"(start:
  - after 100: set h1
clips:
  zm6:
    4: ["after 100: set h2"]
)");
  // This test makes its own host on the heap so that it can be destroyed while the scheduler and
  // the log live on.
  auto level = std::make_unique<testing::FakeHost>(scheduler, log);
  RuleRunner(rules, *level).clipStep("zm6", 4);
  RuleRunner(rules, *level).gameStart();
  // The clip goes with a scene change; the level's own timer outlives it.
  level->destroyClip("zm6");
  // changeScene clears the clips but leaves the timers alone, so destroyClip has to be called
  // separately to drop those owned by zm6.
  level->changeScene("main2");
  advance(100);
  EXPECT_EQ(log, Log{"set obj_hit1"});

  RuleRunner(rules, *level).gameStart();
  // Destroying the host destroys the timer handles it keeps, and that cancels what is pending. The
  // log then gains no second line and the scheduler's pending count falls to 0.
  level.reset();  // the level unloads before its timer is due
  advance(100);
  EXPECT_EQ(log, Log{"set obj_hit1"});
  EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(RunnerTest, HooksRunByCreationStepNumberAndLabel) {
  load(R"(clips:
  zm6:
    created: [set h1]
    4: [set h2]
    open: [set h3]
solved:
  3: [set p3]
released:
  28: [set h9]
pickups:
  7:
    before: [lock]
    after: [set c7]
    landing: [unlock]
)");
  RuleRunner runner(rules, host);
  runner.clipCreated("zm6");
  // Step 4 also carries the label "open", so both hooks run, the numbered one first: h2, then h3.
  // Step 5, clip zm9 and puzzle 4 have no entry and must add nothing to the log.
  runner.clipStep("zm6", 4, "open");
  runner.clipStep("zm6", 5);
  runner.clipStep("zm9", 4);
  runner.puzzleSolved(3);
  runner.puzzleSolved(4);
  runner.pickup(7, "before");
  runner.pickup(7, "after");
  runner.pickup(7, "landing");
  EXPECT_EQ(log, (Log{"set obj_hit1", "set obj_hit2", "set obj_hit3", "set puzzlesolved3", "lock",
                      "set Clue7_saw", "unlock"}));
}

TEST_F(RunnerTest, DropsApplyByIconSceneFlagGateAndTouch) {
  load(R"(drops:
  - drop 28 in main4 first of:
      - on zm6/s1 gate zm6/s1 sets h6: play zm6/s1 from 2
      - on zm6/s2 gate zm6/s2 sets h7: play zm6/s2 from 2
  - drop 5 in main4 on zm1 sets h1 keeps: play zm1 from 29
  - drop 5 in main4 on zm9 sets h9: play zm9 from 2
  - drop 3 in main4 on zm2 sets h2 if t4: play zm2 from 2
)");
  RuleRunner runner(rules, host);
  host.scene = "main4";
  host.clips = {{"zm6/s1", 1}, {"zm6/s2", 1}};

  // Over neither socket: nothing happens at all.
  EXPECT_EQ(runner.release(28), 0);
  EXPECT_TRUE(log.empty());

  // Over both sockets: only the first alternative applies.
  host.touched = {"zm6/s1", "zm6/s2"};
  EXPECT_EQ(runner.release(28), 1);
  EXPECT_EQ(log, (Log{"sound fit", "set obj_hit6", "drop used", "play zm6/s1 2"}));

  // The first socket's flag is set now, and the second's gate must show step 1.
  log.clear();
  // Moving the second gate to step 3 closes it, so neither alternative is left and the release
  // applies 0 rules. Back at step 1, the same release fills the second socket.
  host.clips["zm6/s2"] = 3;
  EXPECT_EQ(runner.release(28), 0);
  host.clips["zm6/s2"] = 1;
  EXPECT_EQ(runner.release(28), 1);
  EXPECT_EQ(log, (Log{"sound fit", "set obj_hit7", "drop used", "play zm6/s2 2"}));

  // Two rules on one release; the first keeps the item.
  log.clear();
  host.touched = {"zm1", "zm9"};
  // A second rule in one release needs the icon still in a slot. The first rule keeps the item,
  // and since units is empty here, no drop takes the slot away.
  host.slots = {{5, 2}};
  EXPECT_EQ(runner.release(5), 2);
  EXPECT_EQ(log, (Log{"sound fit", "set obj_hit1", "drop kept", "play zm1 29", "sound fit",
                      "set obj_hit9", "drop used", "play zm9 2"}));

  // A further condition, and the wrong scene.
  log.clear();
  host.touched = {"zm2"};
  EXPECT_EQ(runner.release(3), 0);
  // The two conditions are tried one at a time: first the right scene without obj_taken4, then the
  // flag in the wrong scene, and last both together.
  host.flags.insert("obj_taken4");
  host.scene = "main3";
  EXPECT_EQ(runner.release(3), 0);
  host.scene = "main4";
  EXPECT_EQ(runner.release(3), 1);
}

TEST_F(RunnerTest, ADropOnTheWholeTargetFillsTheSocketItsGateNames) {
  load(R"(runs:
  opened:
    - if scene is main3 and h11 and h12: play zm11 from 27
drops:
  - drop 20 in main3 on zm11 gate zm11/s1 sets h11: [play zm11/s1 from 2, after 100: run opened]
  - drop 21 in main3 on zm11 gate zm11/s2 sets h12: [play zm11/s2 from 2, after 100: run opened]
)");
  RuleRunner runner(rules, host);
  host.scene = "main3";
  host.clips = {{"zm11", 1}, {"zm11/s1", 1}, {"zm11/s2", 1}};
  host.touched = {"zm11"};  // the drop hits the panel, not its socket
  EXPECT_EQ(runner.release(20), 1);
  EXPECT_EQ(log, (Log{"sound fit", "set obj_hit11", "drop used", "play zm11/s1 2"}));
  // The follow-up runs at 100 ms, but only h11 is set, so its guard fails and the log keeps the
  // four lines of the drop.
  advance(100);
  EXPECT_EQ(log.size(), 4u) << "one socket of two opens nothing";

  // The last socket's follow-up acts only while its room is shown.
  log.clear();
  EXPECT_EQ(runner.release(21), 1);
  // The host's changeScene drops no timers, so the follow-up still comes due. What holds it back
  // is its own "scene is main3" guard.
  host.changeScene("main1");
  advance(100);
  EXPECT_EQ(log, (Log{"sound fit", "set obj_hit12", "drop used", "play zm11/s2 2"}));
  host.scene = "main3";
  log.clear();
  // Running the same actions by hand with the scene restored shows that h11 and h12 were both set
  // and that the scene alone had stopped them. The clips map is empty by now, which playClip in
  // the fake host doesn't check.
  runner.run(rules.runs.at("opened").actions);
  EXPECT_EQ(log, Log{"play zm11 27"});
}

TEST_F(RunnerTest, ALaterRuleOfOneReleaseNeedsAUnitStillHeld) {
  load(R"(drops:
  - drop 14 in main1 on zm1 gate zm1 sets h1: play zm1 from 2
  - drop 14 in main1 on zm2 gate zm2 sets h2: play zm2 from 2
released:
  14: sound chime
)");
  RuleRunner runner(rules, host);
  host.clips = {{"zm1", 1}, {"zm2", 1}};
  host.touched = {"zm1", "zm2"};
  // acceptDrop takes units from the icon named here. Left at 0, it would never count down icon 14,
  // and the slot would stay filled in both cases.
  host.dragged = 14;
  struct Case {
    int units;
    int applied;
    Log log;
  };
  // With 2 units the first drop leaves 1 and the slot stays, so the second rule applies and takes
  // the last. With 1 unit the first drop reaches 0 and erases the slot, so the second rule is
  // passed over.
  const std::vector<Case> cases = {
      {2,
       2,
       {"sound fit", "set obj_hit1", "drop used", "play zm1 2", "sound fit", "set obj_hit2",
        "drop used", "play zm2 2", "sound chime"}},
      // The one stone fills the first owl; the release hook still runs.
      {1, 1, {"sound fit", "set obj_hit1", "drop used", "play zm1 2", "sound chime"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.units);
    // A drop whose flag is already set doesn't apply again, so flags left from the previous case
    // would block both rules. The clips need no reset, since playing one here only logs a line.
    host.flags.clear();
    log.clear();
    host.slots = {{14, 3}};
    host.units = {{14, c.units}};
    EXPECT_EQ(runner.release(14), c.applied);
    EXPECT_EQ(log, c.log);
  }
}

TEST_F(RunnerTest, HintsFireTheFirstHoldingRuleThroughSharedRuns) {
  load(R"(shared:
  held:
    - t8 and not c35 -> item 8
    - include inner
  inner:
    - t7 and not c11 -> close, item 7
hints:
  main1:
    - not c1 -> scene main1/1
    - include held
    - not t3 -> go main2, item 5 path 11
    - else nav 1 marked
  zoom6:
    - t3 -> card 3
)");
  // A const runner is enough, as choosing a hint only reads the flags, slots and scene.
  const RuleRunner runner(rules, host);
  const auto chosen = [&]() -> std::optional<Hint> {
    const std::optional<ChosenHint> fired = runner.chooseHint();
    if (!fired) return std::nullopt;
    return fired->hint;
  };
  EXPECT_EQ(chosen(), hintOf(Hint::Kind::Scene, 1, "main1"));
  host.flags.insert("Clue1_saw");

  // Item hints skip items the inventory does not hold.
  host.flags.insert("obj_taken8");
  host.flags.insert("obj_taken7");
  // The flags now satisfy both rules of the shared runs, but neither icon 8 nor icon 7 has a slot.
  // Choice falls through the include to "not t3", whose item 5 is held.
  host.slots = {{5, 1}};
  Hint goItem = hintOf(Hint::Kind::Item, 5);
  goItem.path = 11;
  goItem.move = Hint::Move::Go;
  goItem.moveTo = "main2";
  EXPECT_EQ(chosen(), goItem);
  host.slots = {{5, 1}, {7, 2}};
  Hint closeItem = hintOf(Hint::Kind::Item, 7);
  closeItem.move = Hint::Move::Close;
  EXPECT_EQ(chosen(), closeItem);
  // With 8 and 7 both held, item 8 wins because its rule stands before the nested include. Order
  // in the list decides, not slot numbers.
  host.slots[8] = 3;
  EXPECT_EQ(chosen(), hintOf(Hint::Kind::Item, 8));

  host.slots.clear();
  // Setting t3 shuts the "not t3" rule, and the empty slots rule out the items, so only the else
  // line remains.
  host.flags.insert("obj_taken3");
  Hint nav = hintOf(Hint::Kind::Nav, 1);
  nav.marked = true;
  EXPECT_EQ(chosen(), nav);

  // A list whose rules all fail gives nothing; a scene without a list too.
  host.scene = "zoom6";
  // The only rule of zoom6 needs t3, so erasing the flag leaves a list in which nothing holds.
  host.flags.erase("obj_taken3");
  EXPECT_EQ(chosen(), std::nullopt);
  host.scene = "zoom29";
  EXPECT_EQ(chosen(), std::nullopt);
}

TEST_F(RunnerTest, AnIncludeTakesARangeOfItsRunAndOnlyWhileItsGuardHolds) {
  load(R"(shared:
  road:
    - not c1 -> scene main1/1
    - not c2 -> scene main1/2
    - not c3 -> scene main1/3
    - not c4 -> scene main1/4
hints:
  zoom1:
    - include road 2-3
    - include road 1 if h5
    - else leave
  zoom2:
    - include road 4
    - else leave
)");
  const RuleRunner runner(rules, host);
  // Folds the answer to one number: the scene hint's marker, or 0 for another kind of hint and for
  // no hint at all.
  const auto marker = [&]() -> int {
    const std::optional<ChosenHint> fired = runner.chooseHint();
    return fired && fired->hint.kind == Hint::Kind::Scene ? fired->hint.number : 0;
  };
  struct Case {
    const char* scene;
    std::vector<std::string> flags;
    int marker;  // 0: the leave hint
  };
  // Ranges count from 1 and include both ends. In zoom1, "road 2-3" gives marker 2, then 3 once c2
  // is set, then nothing. Rule 1 is tried only with h5, so the same two clues give 0 without it
  // and 1 with it.
  const std::vector<Case> cases = {
      {"zoom1", {}, 2},
      {"zoom1", {"Clue2_saw"}, 3},
      {"zoom1", {"Clue2_saw", "Clue3_saw"}, 0},
      {"zoom1", {"Clue2_saw", "Clue3_saw", "obj_hit5"}, 1},
      {"zoom2", {}, 4},
      {"zoom2", {"Clue4_saw"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " after " + std::to_string(c.flags.size()) + " flags");
    host.scene = c.scene;
    host.flags = {c.flags.begin(), c.flags.end()};
    EXPECT_EQ(marker(), c.marker);
  }

  // A range past the run's end, and a range that runs backwards, are faults.
  const LoadResult wide = loadRules({{"hints.yaml",
                                      "shared:\n  road:\n    - else leave\nhints:\n  zoom1:\n"
                                      "    - include road 1-2\n"}});
  ASSERT_EQ(wide.errors.size(), 1u);
  EXPECT_EQ(wide.errors[0].text(), "hints.yaml:6: shared run 'road' has only 1 rules");
  const LoadResult backwards =
      loadRules({{"hints.yaml", "hints:\n  zoom1:\n    - include road 3-2\n"}});
  ASSERT_FALSE(backwards.errors.empty());
  EXPECT_NE(backwards.errors[0].text().find("a range of rules runs from a first rule"),
            std::string::npos);
}

TEST_F(RunnerTest, LoadingPutsNestedRunsInPlaceAndCountsTheirRules) {
  load(R"(shared:
  bones:
    - not t32 -> scene main1/1
    - not h11 and t32 -> go main3, item 20
  book:
    - not t8 -> scene main4/30
    - not t10 and t8 -> item 8
  road:
    - not o5 -> scene main1/3
    - include bones if h1
    - include book
    - not o24 and t7 -> item 7
hints:
  zoom1:
    - include road without 1
  iner1:
    - include road 2-5 back 5
  iner2:
    - include road 4-6 back 5, 6
)");
  // Each rule as its hint's kind, number and move, and its condition's shape.
  const auto shape = [&](const std::string& scene) {
    // Flattens each loaded rule to a short string so that whole lists compare at once. An include
    // left unexpanded fails here.
    std::vector<std::string> out;
    for (const HintRule& rule : rules.hints.at(scene)) {
      EXPECT_TRUE(rule.include.empty());
      const Hint& hint = rule.hint;
      std::string text = hint.kind == Hint::Kind::Scene ? "scene " + std::to_string(hint.number)
                                                        : "item " + std::to_string(hint.number);
      if (hint.move == Hint::Move::Go) text = fmt::format("go {}, {}", hint.moveTo, text);
      if (hint.move == Hint::Move::Back) text.insert(0, "back, ");
      // An include's guard is joined in front of the rule's own condition as the first part of an
      // And. Rules with an And of their own start with a "not" part, so they don't get the " if
      // h1" mark.
      if (rule.condition.kind == Condition::Kind::And &&
          rule.condition.parts.front().kind == Condition::Kind::Flag &&
          rule.condition.parts.front().name == "obj_hit1") {
        text += " if h1";
      }
      out.push_back(text);
    }
    return out;
  };
  // Nested includes count by the rules they bring: 1, then 2 from bones, 2 from book and 1 last
  // make 6.
  EXPECT_EQ(rules.hintRuns.at("road").size(), 6u);
  EXPECT_EQ(shape("zoom1"),
            (Log{"scene 1 if h1", "go main3, item 20 if h1", "scene 30", "item 8", "item 7"}));
  // Numbers after "back" are places in the whole run, not in the chosen range. Range 2-5 ends with
  // rule 5, item 8, which gets the back move; in iner2 the same rule 5 is second of three.
  EXPECT_EQ(shape("iner1"),
            (Log{"scene 1 if h1", "go main3, item 20 if h1", "scene 30", "back, item 8"}));
  EXPECT_EQ(shape("iner2"), (Log{"scene 30", "back, item 8", "back, item 7"}));

  // The guard holds the included rules back; the rest of the run is tried.
  host.scene = "zoom1";
  const RuleRunner runner(rules, host);
  EXPECT_EQ(runner.chooseHint()->hint, hintOf(Hint::Kind::Scene, 30, "main4"));
  host.flags.insert("obj_hit1");
  EXPECT_EQ(runner.chooseHint()->hint, hintOf(Hint::Kind::Scene, 1, "main1"));
}

TEST_F(RunnerTest, AKeptItemIsRemovedByTheDropThatCompletesItsUses) {
  load(R"(drops:
  - drop 4 in iner4 on zm24 gate zm24 sets h24 keeps:
      - if h24 and h25: remove 4
      - play zm24 from 2
  - drop 4 in iner6 on zm25 gate zm25 sets h25 keeps:
      - if h24 and h25: remove 4
      - play zm25 from 2
)");
  RuleRunner runner(rules, host);
  // Both orders are tried because either drop may be the one that completes the pair, and both
  // rules carry the removal.
  for (const char* first : {"iner4", "iner6"}) {
    SCOPED_TRACE(first);
    host.flags.clear();
    host.slots = {{4, 1}};
    host.clips = {{"zm24", 1}, {"zm25", 1}};
    // Both targets are touched throughout, so the scene alone decides which rule applies.
    host.touched = {"zm24", "zm25"};
    const std::string second = first == std::string("iner4") ? "iner6" : "iner4";
    host.scene = first;
    log.clear();
    // The drop sets its own flag before its actions run, so the guard sees h24 or h25 from this
    // very release. After the first drop the other flag is still missing and item 4 stays in its
    // slot.
    EXPECT_EQ(runner.release(4), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "remove 4"), 0) << "kept after the first cut";
    EXPECT_TRUE(host.slots.contains(4));
    host.scene = second;
    // The log isn't cleared between the two releases, so the count of 1 below covers both of them.
    EXPECT_EQ(runner.release(4), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "remove 4"), 1) << "gone after the second";
  }
}

TEST_F(RunnerTest, DragPathsMatchSceneIconAndCondition) {
  load(R"(paths:
  - item 6 in iner7, iner8 if not h21 -> path 12
  - item 6 in iner7 -> path 13 end
  - item 27 in zoom4 -> path 14
)");
  const RuleRunner runner(rules, host);
  host.scene = "iner8";
  EXPECT_EQ(runner.dragPath(6), 12);
  EXPECT_FALSE(runner.dragPathRow(6)->end) << "a path shows hand and beads only";
  // With h21 set the first row fails, and iner8 has no other row for item 6. In iner7 the same
  // flag lets the search go on to the second row, path 13.
  host.flags.insert("obj_hit21");
  EXPECT_EQ(runner.dragPath(6), std::nullopt);
  host.scene = "iner7";
  EXPECT_EQ(runner.dragPath(6), 13);
  EXPECT_TRUE(runner.dragPathRow(6)->end);
  EXPECT_EQ(runner.dragPath(27), std::nullopt);
}

}  // namespace
}  // namespace pelverine::framework::rules
