#pragma once
// The names a level's rules may use, and the check of rules against them.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "framework/rules/error.h"
#include "framework/rules/level_rules.h"

namespace pelverine::framework::rules {

// What one baked clip offers: its step count and its step labels.
struct ClipInfo {
  int steps = 1;
  std::set<std::string, std::less<>> labels;
};

// Everything a level has, gathered from its state layout, its baked scenes
// and its profile: the names against which every rule is checked.
struct LevelVocabulary {
  using Names = std::set<std::string, std::less<>>;

  Names flags;  // every flag of the level's layout
  // Flags that something outside the rule tables sets: pick-ups, puzzles,
  // clips and scene scripts. The flags that rules set are added to these.
  Names settableFlags;
  Names scenes;                                        // scene labels
  std::map<std::string, ClipInfo, std::less<>> clips;  // by path, "zm8/s1"
  Names elements;                                      // elements that may show or hide
  // Every element and clip path of each scene, by scene label: a drop's hit
  // and gate must be in the scene the drop is made in.
  std::map<std::string, Names, std::less<>> sceneElements;
  int iconCount = 0;  // icons are 1..iconCount
  // The markers each scene offers a scene hint, by scene label: marker N is
  // an element `zoomN` or `zomN` anywhere in that scene.
  std::map<std::string, std::set<int>, std::less<>> sceneMarkers;
  // The navigation markers each view offers, by scene label, and the views
  // with a way out for a leave hint to glow: a hint is checked against the
  // view it shows in, its list's scene or the one it goes to first.
  std::map<std::string, std::set<int>, std::less<>> navMarkers;
  Names leaveViews;
  std::set<int> pathSteps;  // drag paths, by number
  std::set<int> cards;
  std::set<int> puzzles;
  std::set<int> objects;  // collectables, by object number
  Names sounds;
};

// Checks loaded rules against a level's names. Every reference to something
// the level lacks is an error naming file, line and the name, and so is a
// hint or drop condition on a flag that nothing ever sets. All errors come at
// once, sorted by file and line.
std::vector<RuleError> validateRules(const LevelRules& rules, const LevelVocabulary& vocabulary);

}  // namespace pelverine::framework::rules
