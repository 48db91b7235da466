// The pack checker for clip parameters: every fault names the symbol, the
// child and the parameter, and a sound pack passes.

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/clips/clip_kind_registry.h"
#include "framework/state/data.h"
#include "platform/display/clip_library.h"

#include "clip_fixture.h"

namespace pelverine::framework::clips::testing {
namespace {

// A room whose children each carry one fault, beside clips the faults refer to.
nlohmann::json packWith(const nlohmann::json& child) {
  // The room already holds zm21, so the child under test lands second and its faults call it #2.
  // zm21 is also the sibling that a sound passing.play can name. The other symbols supply the
  // steps, labels and elements that the parameters are checked against.
  auto pack = nlohmann::json::parse(R"({
    "symbols": {
      "lid": { "steps": 5, "children": [ { "name": "mc", "rect": [0, 0, 4, 4] },
                                         { "name": "object8", "rect": [0, 0, 4, 4] } ] },
      "group": { "steps": 5, "children": [ { "name": "s1", "symbol": "lid" } ] },
      "text": { "steps": 2, "labels": { "en": 1, "de": 2 } },
      "plain": { "steps": 4 },
      "room": { "children": [ { "name": "zm21", "symbol": "plain" } ] }
    } })");
  pack["symbols"]["room"]["children"].push_back(child);
  return pack;
}

class ClipParams : public ::testing::Test {
 protected:
  // The flag names come from testLayout(), where open1 is a flag and open99 is not. The body runs
  // once both members are built, so the registry is ready to be filled.
  ClipParams() : data(testLayout()) { addSceneKinds(registry); }

  // Builds a pack and a library of its own for each call, so one child's faults cannot reach the
  // next, while the registry and the flag names are shared within a test. The faults come back as
  // strings by value and outlive the local library.
  std::vector<std::string> check(const nlohmann::json& child) {
    const nlohmann::json pack = packWith(child);
    display::ClipLibrary library;
    library.load(pack, "level9");
    return registry.check("level9", library,
                          [this](std::string_view name) { return data.isFlag(name); });
  }

  Data data;
  ClipKindRegistry registry;
};

TEST_F(ClipParams, EachFaultNamesTheSymbolChildAndParameter) {
  // `child` is the JSON added to the room. `message` is only a part of the expected fault, so a
  // case can leave out the prefix that the loop checks for all of them.
  struct Case {
    const char* child;
    const char* message;
  };
  // Each child is sound but for one fault, as the loop wants exactly one error. The limits follow
  // from the symbols: closingStep 9 fails against 3..5, where 5 is lid's last step, and idle.last
  // 3 fails against 4..4, as plain ends at step 4. Object 9 is looked up as the element object9,
  // and sockets count from 1, so sockets[2] is s2. passing.play is sought in the room around the
  // child, not in the child's own symbol. A child that states no kind can still get one: zom4 is
  // checked as a GlitterMarker.
  const std::vector<Case> cases = {
      {R"({ "name": "a", "symbol": "lid", "kind": "OpenableClip" })",
       "child 'a' (#2), kind OpenableClip: parameter 'flag': is missing"},
      {R"({ "name": "b", "symbol": "lid", "kind": "OpenableClip", "params": { "flag": "open99" } })",
       "parameter 'flag': 'open99' is not a flag of the level"},
      {R"({ "name": "c", "symbol": "lid", "kind": "OpenableClip",
            "params": { "flag": "open1", "relock": { "lockFlag": "obj_hit3", "closingStep": 9,
                        "openedFlag": "obj_hit1", "dropEntryStep": 5 } } })",
       "parameter 'relock.closingStep': step 9 is outside 3..5 of lid"},
      {R"({ "name": "d", "symbol": "lid", "kind": "OpenableClip",
            "params": { "flag": "open1", "hideHint": true } })",
       "parameter 'hideHint': is not a parameter of this kind"},
      {R"({ "name": "e", "symbol": "lid", "kind": "OpenableClip",
            "params": { "flag": "open1", "object": 9 } })",
       "parameter 'object': lid holds no element 'object9'"},
      {R"({ "name": "f", "symbol": "plain", "kind": "OpenableClip", "params": { "flag": "open1" } })",
       "kind OpenableClip: plain holds no element 'mc'"},
      {R"({ "name": "g", "symbol": "group", "kind": "RevealTarget",
            "params": { "sockets": [ { "element": "s1", "flag": "obj_hit6" },
                                     { "element": "s2", "flag": "obj_hit7" } ] } })",
       "parameter 'sockets[2].element': group holds no element 's2'"},
      {R"({ "name": "h", "symbol": "plain", "kind": "RevealTarget",
            "params": { "trigger": "obj_hit2", "passing": { "step": 2, "play": "zm99" } } })",
       "parameter 'passing.play': room holds no element 'zm99'"},
      {R"({ "name": "i", "symbol": "plain", "kind": "MissionClip",
            "params": { "trigger": "obj_hit2", "mission": "task3" } })",
       "parameter 'mission': must be task1 or task2"},
      {R"({ "name": "o", "symbol": "group", "kind": "MissionClip",
            "params": { "trigger": "obj_hit2", "mission": "task2",
                        "sockets": [ { "element": "s1", "flag": "obj_hit6" } ] } })",
       "parameter 'trigger': give either a trigger flag or a list of sockets"},
      {R"({ "name": "j", "symbol": "plain", "kind": "MissionClip",
            "params": { "trigger": "obj_hit2", "mission": "task1",
                        "idle": { "when": ["obj_hit6"], "first": 2, "last": 3 } } })",
       "parameter 'idle.last': step 3 is outside 4..4 of plain"},
      {R"({ "name": "k", "symbol": "plain", "kind": "OneShotAnimation",
            "params": { "condition": "obj_hit11" } })",
       "parameter 'played': the flag-triggered form needs both"},
      {R"({ "name": "l", "symbol": "plain", "kind": "LocalizedTextClip" })",
       "kind LocalizedTextClip: plain has no step labelled 'en'"},
      {R"({ "name": "m", "symbol": "plain", "kind": "Drawer" })",
       "child 'm' (#2), kind Drawer: unknown clip kind"},
      {R"({ "name": "zom4", "symbol": "plain" })",
       "child 'zom4' (#2), kind GlitterMarker: plain holds no element 'gliter'"},
      {R"({ "name": "n", "rect": [0, 0, 4, 4], "kind": "ItemHolder", "params": { "object": 8 } })",
       "kind ItemHolder: the child is not a clip"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.child);
    const auto errors = check(nlohmann::json::parse(c.child));
    // Guards front() below, which must not be called on an empty vector. A wrong count ends the
    // whole test here, so the cases after it do not run.
    ASSERT_EQ(errors.size(), 1U);
    // The prefix stops at the opening quote because the child's name differs from case to case.
    EXPECT_THAT(errors.front(), ::testing::StartsWith("pack level9: symbol room, child '"));
    EXPECT_THAT(errors.front(), ::testing::HasSubstr(c.message));
  }
}

// Several values sit right at what the faults above turn on: closingStep 3 is the lowest step that
// 3..5 allows, object 8 finds lid's object8, hideHints is the accepted form of the rejected
// hideHint, and the text symbol has the 'en' label that plain lacks.
TEST_F(ClipParams, SoundParametersPass) {
  const std::vector<const char*> children = {
      R"({ "name": "a", "symbol": "lid", "kind": "OpenableClip",
           "params": { "flag": "open1", "object": 8, "hideHints": true,
                       "relock": { "lockFlag": "obj_hit3", "closingStep": 3,
                                   "openedFlag": "obj_hit1", "dropEntryStep": 4,
                                   "hotspot": { "element": "object8", "flag": "obj_taken8" } } } })",
      R"({ "name": "b", "symbol": "lid", "kind": "RevealTarget",
           "params": { "trigger": "obj_hit13", "take": { "step": 3, "flag": "obj_hit45", "icon": 26 },
                       "passing": { "step": 2, "play": "zm21" } } })",
      R"({ "name": "c", "symbol": "plain", "kind": "MissionClip",
           "params": { "trigger": "obj_hit2", "mission": "task1", "dropEntryStep": 2 } })",
      R"({ "name": "d", "symbol": "text", "kind": "LocalizedTextClip" })",
      R"({ "name": "e", "symbol": "plain", "kind": "HomeButtonClip" })",
  };
  for (const char* child : children) {
    SCOPED_TRACE(child);
    // EXPECT lets the remaining children run after a failure, and IsEmpty prints the faults it
    // found.
    EXPECT_THAT(check(nlohmann::json::parse(child)), ::testing::IsEmpty());
  }
}

}  // namespace
}  // namespace pelverine::framework::clips::testing
