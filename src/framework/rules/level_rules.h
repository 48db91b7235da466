#pragma once
// A level's rule tables after loading: every hook, drop, hint list and drag
// path, parsed once into value types.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/rules/action.h"
#include "framework/rules/condition.h"
#include "framework/rules/drop.h"
#include "framework/rules/hint.h"

namespace pelverine::framework::rules {

// A list of actions hung on one hook, with the place it was written.
struct ActionHook {
  ActionList actions;
  std::string file;
  int line = 0;
};

// The hooks of one clip: its creation and any of its steps.
struct ClipHooks {
  ActionHook created;
  std::map<int, ActionHook> steps;
  std::map<std::string, ActionHook, std::less<>> labels;
};

// The three moments of a pick-up: before its flag is set, right after, and
// when the flying icon lands.
struct PickupHooks {
  ActionHook before;
  ActionHook after;
  ActionHook landing;
};

struct NamedCondition {
  Condition condition;
  std::string file;
  int line = 0;
};

struct PathPoint {
  double x = 0;
  double y = 0;
  std::string file;
  int line = 0;
};

// Everything a level's rule files say, merged across files.
struct LevelRules {
  std::map<std::string, NamedCondition, std::less<>> conditions;
  std::map<std::string, ActionHook, std::less<>> runs;    // named runs of actions
  ActionHook start;                                       // game start
  std::map<std::string, ClipHooks, std::less<>> clips;    // by clip path
  std::map<int, ActionHook> solved;                       // by puzzle number
  std::map<int, ActionHook> released;                     // by icon, after its drops
  std::map<int, PickupHooks> pickups;                     // by object number
  std::vector<DropRule> drops;                            // in test order
  std::map<std::string, HintList, std::less<>> hints;     // by scene label
  std::map<std::string, HintList, std::less<>> hintRuns;  // shared runs
  std::vector<DragPath> paths;                            // in search order
  // Where each drag path's hand ends, in stage units, by path step; a path
  // without a point ends at the middle of the element its item is dropped on.
  std::map<int, PathPoint> pathPoints;
  // What a navigation or scene hint's marker N glows: the first of these
  // elements the shown view has. Without an entry, a navigation marker is
  // the element `hintN` and a scene marker `zoomN` or `zomN`.
  std::map<int, std::vector<std::string>> navMarkers;
  std::map<int, std::vector<std::string>> sceneMarkers;
};

}  // namespace pelverine::framework::rules
